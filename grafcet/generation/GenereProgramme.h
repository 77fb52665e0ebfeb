#pragma once

#include <string>
#include <vector>

class Grafcet;
class POpera;
class SGrafcet;

// One entry of the generation dialog's list: what it says (code-page
// bytes), the bare label when the entry stands for one of the error labels
// (Grafcet::LErLab), and the elements it is about, the first one first
// (none for a sentence about the whole chart). The pointers are only good
// until the chart is next edited: check them against the chart before use.
struct EntreeGeneration {
    std::string texte;
    std::string libelle;
    std::vector<SGrafcet*> elements;
    // A warning: it does not make the generation fail.
    bool avertissement = false;
};

// One generation run, as the editor's "Generer" command runs it: the
// structure pass, then the receptivity and action passes, the memory sizes,
// the card configuration and the closing "Z", then "\n". The three lines are
// the final texts of the generation dialog: structure, actions, receptivities.
struct ResultatGeneration {
    std::string texte;
    std::string ligneGrafcet;
    std::string ligneAction;
    std::string ligneReceptivite;
    bool reussi = false;
    // Texts that compile but hardly mean what they say, in code-page bytes
    // like the error labels; they do not make the generation fail.
    std::vector<std::string> avertissements;
    // What a failed pass that names nothing means, in words (code-page
    // bytes): no receptivity but "1", no action written, a step without its
    // action block. The structure faults are told here too, in a sentence
    // that says where ("Deux transitions se suivent sous l'\xE9tape 4").
    std::vector<std::string> explications;
    // Everything the dialog lists, the error labels said with their kind and
    // their place ("R\xE9ceptivit\xE9 non d\xE9finie : zz (transition sous
    // l'\xE9tape 3)"), or, for what is refused with a reason, the reason
    // ("Action refus\xE9e : ...", "R\xE9ceptivit\xE9 refus\xE9e : La n\xE9gation
    // d'une comparaison..."), then the explanations, then the warnings.
    std::vector<EntreeGeneration> entrees;
};

// The dialog's labels and texts.
namespace textesgeneration {
inline constexpr const char* LIBELLE_GRAFCET = "Grafcet :";
inline constexpr const char* LIBELLE_ACTION = "Action:";
inline constexpr const char* LIBELLE_RECEPTIVITE = "Réceptivité:";
inline constexpr const char* GENERE = "Généré";
inline constexpr const char* ERREUR_STRUCTURE = "Erreur Structure de Grafcet!";
inline constexpr const char* ERREUR_RECEPTIVITE = "Erreurs! Réceptivité non définie!";
inline constexpr const char* ERREUR_ACTION = "Erreurs! Action non définie!";
// The heading of a pass says what is wrong: the first kind of fault found,
// in this order, when it is not an undefined name.
inline constexpr const char* ERREUR_RECEPTIVITE_REFUSEE = "Erreurs! Réceptivité refusée!";
inline constexpr const char* ERREUR_SANS_RECEPTIVITE = "Erreurs! Aucune réceptivité!";
inline constexpr const char* ERREUR_ACTION_REFUSEE = "Erreurs! Action refusée!";
inline constexpr const char* ERREUR_CONDITION = "Erreurs! Condition non définie!";
inline constexpr const char* ERREUR_CONDITION_REFUSEE = "Erreurs! Condition refusée!";
inline constexpr const char* ERREUR_CONDITION_SEULE = "Erreurs! Condition sans action!";
inline constexpr const char* ERREUR_SANS_BLOC = "Erreurs! Étape sans bloc d'actions!";
inline constexpr const char* ERREUR_SANS_ACTION = "Erreurs! Aucune action!";
// Every heading of a pass, for a dialog that makes room for the longest.
inline constexpr const char* ENTETES[] = {GENERE, ERREUR_STRUCTURE, ERREUR_RECEPTIVITE, ERREUR_ACTION,
                                          ERREUR_RECEPTIVITE_REFUSEE, ERREUR_SANS_RECEPTIVITE,
                                          ERREUR_ACTION_REFUSEE, ERREUR_CONDITION, ERREUR_CONDITION_REFUSEE,
                                          ERREUR_CONDITION_SEULE, ERREUR_SANS_BLOC, ERREUR_SANS_ACTION};
} // namespace textesgeneration

// A receptivity or an action condition that begins with "1" is the condition
// that always holds, whatever follows: "1dcy" never waits for dcy. One
// warning per such text with something after the "1", receptivities first in
// list order, then the conditions of the action blocks step by step.
std::vector<std::string> ConditionsToujoursVraies(Grafcet& g);

// One warning per step number that more than one step carries, in chart
// order: "Numéro d'étape en double : 10 (2 étapes)" (code-page bytes).
std::vector<std::string> NumerosEnDouble(const Grafcet& g);

// How a student names an element on the chart (code-page bytes): a step,
// a macro-step, a macro entry or exit by its number ("\xE9tape 7",
// "macro-\xE9tape M1", "entr\xE9e E1", "sortie S1"), anything else by its kind
// and the steps above it ("transition sous l'\xE9tape 3", "divergence en OU
// sous l'\xE9tape 3", "convergence en ET sous les \xE9tapes 4 et 6"), or below
// it when there is none above ("transition au-dessus de l'\xE9tape 4"). A
// transition at the head of one branch among several also says which
// branch, counted from the left ("transition sous l'\xE9tape 3, branche 2").
std::string NomElement(const Grafcet& g, SGrafcet& e);

// `pop` must be a fresh operative part for the card and name: the passes
// modify it. SetPop and InitVI are done here.
ResultatGeneration GenereProgramme(Grafcet& g, char carte, const std::string& nom, POpera& pop);
