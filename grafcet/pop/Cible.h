#pragma once

#include <string>

// Whether an operative part of a card can be generated for: the part must be
// in the operative-part file of the data directory, and the card in its card
// list. Generation by the command line and by the editor refuse an unmatched
// pair in the same words.
struct VerificationCible {
    bool trouvee = false;
    // The card list of the data directory does not know the card: choosing
    // a part would not help.
    bool carteInconnue = false;
    // The file was read and the card is known, but the part is not one of
    // its parts: choosing another part helps.
    bool partieAbsente = false;
    // When not found: why, in French, UTF-8 (names of the code page made
    // UTF-8; the file's path as the system gives it), for instance
    // "carte 99 inconnue ; cartes : 0 Simulation, 1 KR40, …" or "partie
    // opérative « X » introuvable pour la carte 6 dans DIR/p_opera.lst ;
    // parties de cette carte : …".
    std::string raison;
};

// `donnees` ends with "/"; `nom` holds code-page bytes.
VerificationCible VerifieCible(const std::string& donnees, int carte, const std::string& nom);
