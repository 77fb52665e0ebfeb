// The card list (LISTE.CAR) of a data directory.
#include "Commun.h"
#include "pop/ListeCartes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    fuzz::Ecrit(fuzz::Dossier() + "LISTE.CAR", donnees, taille);
    const ListeCartes liste = ListeCartes::Lit(fuzz::Dossier());
    if (!liste.lue)
        fuzz::Echec("the card list written was not found");
    // A negative count cannot be right: such a list is damaged.
    if (taille >= 2 && (donnees[1] & 0x80) != 0 && liste.complet)
        fuzz::Echec("a negative card count read as a whole list");
    // Editing is only allowed by a whole list.
    if (liste.edition && !liste.complet)
        fuzz::Echec("a damaged list allows editing");
    if (liste.cartes.size() * 23 + 2 > taille && liste.complet)
        fuzz::Echec("more cards than the bytes hold, and the list called whole");
    return 0;
}
