// generate: the editor's generation command without the editor. The program
// text goes to a file or standard output, the dialog's three lines and the
// error labels to standard error.
#include <iostream>

#include "Commandes.h"
#include "Grafcet.h"
#include "OptionsGeneration.h"
#include "generation/GenereProgramme.h"
#include "io/EcritureSure.h"

namespace {

const char* const USAGE_GENERATE =
    "usage : veldra-cli generate [--data DOSSIER] [--card N] [--pop NOM] [-o FICHIER] FICHIER.gra\n";

} // namespace

int CommandeGenerate(const std::vector<std::string>& args)
{
    OptionsGeneration o;
    std::string sortie;
    const int lu = LitOptionsGeneration(args, {{"-o", &sortie}}, o);
    if (lu != STATUT_OK)
        return lu;
    if (o.diagramme.empty()) {
        std::cerr << USAGE_GENERATE;
        return STATUT_USAGE;
    }
    Grafcet g;
    const int pret = PrepareGeneration(o, g);
    if (pret != STATUT_OK)
        return pret;

    const ResultatGeneration r = Genere(o, g);

    if (sortie.empty() || sortie == "-") {
        std::cout << r.texte;
        std::cout.flush();
    } else {
        std::string erreur;
        const std::string& texte = r.texte;
        if (!EcritureSure(
                sortie,
                [&texte](FILE* f) { return std::fwrite(texte.data(), 1, texte.size(), f) == texte.size(); },
                &erreur)) {
            std::cerr << "veldra-cli: " << erreur << '\n';
            return STATUT_ECRITURE;
        }
    }
    EcritDialogueGeneration(r);
    return r.reussi ? STATUT_OK : STATUT_ECHEC;
}
