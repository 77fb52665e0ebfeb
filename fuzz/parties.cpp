// The operative-part file (p_opera.lst): each part listed is loaded, then
// the file is changed as the target dialogs change it (a part appended, one
// removed) in a temporary directory. A damaged file is never rewritten.
#include <string>
#include <vector>

#include "Commun.h"
#include "cible/FichierParties.h"
#include "conteneurs/POpera.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string chemin = fuzz::Dossier() + "p_opera.lst";
    fuzz::Ecrit(chemin, donnees, taille);
    std::vector<fichierparties::Partie> parties;
    bool complet = false;
    if (!fichierparties::Liste(chemin, parties, complet))
        return 0;
    for (std::size_t i = 0; i < parties.size() && i < 8; ++i) {
        POpera pop(static_cast<char>(parties[i].carte), parties[i].nom, fuzz::Dossier());
        pop.LitNbEl(-1);
        std::string conf;
        pop.EConf(conf);
    }
    const std::vector<unsigned char> avant = fuzz::Lit(chemin);
    composant c{};
    std::snprintf(c.label, sizeof c.label, "%s", "dcy");
    const auto ajout = fichierparties::Ajoute(chemin, 3, "Essai", {c});
    if (!complet && fuzz::Lit(chemin) != avant)
        fuzz::Echec("a damaged operative-part file was rewritten");
    if (ajout == fichierparties::Resultat::Fait) {
        std::vector<fichierparties::Partie> apres;
        bool entier = false;
        if (!fichierparties::Liste(chemin, apres, entier) || !entier || apres.size() != parties.size() + 1)
            fuzz::Echec("a part appended to a whole file does not read back");
        if (fichierparties::Enleve(chemin, 3, "Essai") != fichierparties::Resultat::Fait)
            fuzz::Echec("the part just appended cannot be removed");
        // An empty file is an empty list: it comes back as its count of 0.
        const std::vector<unsigned char> vide{0, 0};
        if (fuzz::Lit(chemin) != (avant.empty() ? vide : avant))
            fuzz::Echec("appending then removing a part changed the file");
    }
    return 0;
}
