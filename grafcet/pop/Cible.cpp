/*
 * Decides whether a card and operative-part name can be generated for. It reads the data
 * directory's operative-part file and, only when the pair is not there, its card list. The result
 * marks the pair as found, as an unknown card or as a missing part. A French reason in UTF-8 lists
 * what could be chosen instead.
 */
#include "pop/Cible.h"

#include "io/EcritureSure.h"
#include "platform/Cp1252.h"
#include "pop/FichierPop.h"
#include "pop/ListeCartes.h"

VerificationCible VerifieCible(const std::string& donnees, int carte, const std::string& nom)
{
    VerificationCible v;
    const std::string fichierPop = donnees + "p_opera.lst";
    fichierpop::Contenu contenu;
    int err = 0;
    // An unreadable file leaves all three flags false, with only the reason set.
    if (!fichierpop::Lit(fichierPop, contenu, err)) {
        v.raison = fichierPop + " : " + RaisonSysteme(err);
        return v;
    }
    std::string parties; // of the card asked for, to say what can be asked
    for (const auto& b : contenu.blocs) {
        // Names are compared as exact code-page bytes, so case counts.
        v.trouvee = v.trouvee || (b.carte == carte && b.nom == nom);
        if (b.carte == carte)
            parties += (parties.empty() ? "" : ", ") + Cp1252VersUtf8(b.nom);
    }
    if (v.trouvee)
        return v;
    // A card that the card list does not know is named as such, with the
    // cards it knows, rather than as a missing operative part.
    const ListeCartes liste = ListeCartes::Lit(donnees);
    // An unreadable or empty card list cannot prove a card unknown, so the failure then reads as a
    // missing part.
    bool carteConnue = !liste.lue || liste.cartes.empty();
    std::string cartes;
    for (const CarteListee& c : liste.cartes) {
        carteConnue = carteConnue || c.code == carte;
        cartes += (cartes.empty() ? "" : ", ") + std::to_string(c.code) + " " + Cp1252VersUtf8(c.nom);
    }
    if (!carteConnue) {
        v.carteInconnue = true;
        v.raison = "carte " + std::to_string(carte) + " inconnue ; cartes : " + cartes;
        return v;
    }
    v.partieAbsente = true;
    // An empty name means no part was chosen; the card's parts are listed so that one can be
    // picked.
    if (nom.empty()) {
        v.raison = "aucune partie opérative n'est choisie pour la carte " + std::to_string(carte)
                   + (parties.empty() ? " (cette carte n'a aucune partie opérative)"
                                      : " ; parties de cette carte : " + parties);
        return v;
    }
    v.raison = "partie opérative « " + Cp1252VersUtf8(nom) + " » introuvable pour la carte " + std::to_string(carte)
               + " dans " + fichierPop
               + (parties.empty() ? " (cette carte n'a aucune partie opérative)"
                                  : " ; parties de cette carte : " + parties);
    return v;
}
