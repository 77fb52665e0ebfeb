#pragma once

#include <string>
#include <vector>

#include "Options.h"
#include "generation/GenereProgramme.h"

class Grafcet;

// What generate and simulate share: the data directory, the card and the
// operative part (defaults from the settings), the diagram, and the checks
// made before the generation passes run.
struct OptionsGeneration {
    std::string donnees; // ends with "/" unless empty
    int carte = 0;
    std::string nom;
    std::string diagramme;
};

// Reads the arguments. STATUT_OK, or STATUT_ILLISIBLE after a one-line
// message on stderr. The diagram is left empty when none was given: the
// caller prints its usage.
// `propres` are the options of one subcommand only, beside --data, --card
// and --pop.
int LitOptionsGeneration(const std::vector<std::string>& args, std::vector<Option> propres,
                         OptionsGeneration& o);

// Reads the diagram and checks that the operative-part file holds the part
// asked for. STATUT_OK or STATUT_ILLISIBLE after a one-line message.
int PrepareGeneration(const OptionsGeneration& o, Grafcet& g);

// The generation passes against a fresh operative part.
ResultatGeneration Genere(const OptionsGeneration& o, Grafcet& g);

// The generation dialog's three lines, then its list: each fault with its
// kind and place, the sentences, the warnings, one a line.
void EcritDialogueGeneration(const ResultatGeneration& r);
// The warnings alone, one a line (a run that generated prints them before it starts).
void EcritAvertissements(const ResultatGeneration& r);
