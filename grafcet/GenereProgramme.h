#pragma once

#include <string>
#include <vector>

class Grafcet;
class POpera;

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
    // action block.
    std::vector<std::string> explications;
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
} // namespace textesgeneration

// A receptivity or an action condition that begins with "1" is the condition
// that always holds, whatever follows: "1dcy" never waits for dcy. One
// warning per such text with something after the "1", receptivities first in
// list order, then the conditions of the action blocks step by step.
std::vector<std::string> ConditionsToujoursVraies(Grafcet& g);

// One warning per step number that more than one step carries, in chart
// order: "Numéro d'étape en double : 10 (2 étapes)" (code-page bytes).
std::vector<std::string> NumerosEnDouble(const Grafcet& g);

// `pop` must be a fresh operative part for the card and name: the passes
// modify it. SetPop and InitVI are done here.
ResultatGeneration GenereProgramme(Grafcet& g, char carte, const std::string& nom, POpera& pop);
