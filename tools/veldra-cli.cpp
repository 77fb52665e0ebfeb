// veldra-cli: the diagram library without the editor, for scripts, tests and
// teachers who want to look inside a diagram file.
#include <cerrno>
#include <iostream>
#include <unistd.h>

#include "Commandes.h"
#include "doc/LectureDiagramme.h"
#include "io/EcritureSure.h"

namespace {

const char* const USAGE =
    "usage : veldra-cli dump FICHIER.gra\n"
    "        veldra-cli copy ENTREE.gra SORTIE.gra\n"
    "        veldra-cli generate [--data DOSSIER] [--card N] [--pop NOM] [-o FICHIER] FICHIER.gra\n"
    "        veldra-cli svg [--zoom Z] [-o FICHIER] FICHIER.gra\n"
    "        veldra-cli simulate [--data DOSSIER] [--card N] [--pop NOM] [--scenario FICHIER] [--fugaces]\n"
    "                            [--entrees] [--transitions] [--memoires] [--machine [MACHINE.txt]] FICHIER.gra\n"
    "        veldra-cli simulate --help\n";

} // namespace

int LitDiagramme(const std::string& chemin, Grafcet& g)
{
    LectureDiagramme lecture(chemin);
    if (lecture.Ouvre(true) != LectureDiagramme::Acces::Ouvert) {
        std::cerr << "veldra-cli: " << chemin << " : " << lecture.Raison() << '\n';
        return STATUT_ILLISIBLE;
    }
    const LectureDiagramme::Resultat resultat = lecture.Lit(g);
    // A bar whose link count disagrees with its branches is told, once, and
    // the command goes on: the count is kept as read.
    if (resultat != LectureDiagramme::Resultat::ErreurLecture && !lecture.AvertissementLiaisons().empty())
        std::cerr << "veldra-cli: avertissement : " << chemin << " : " << lecture.AvertissementLiaisons() << '\n';
    switch (resultat) {
    case LectureDiagramme::Resultat::Complet:
        return STATUT_OK;
    case LectureDiagramme::Resultat::Incomplet:
        return STATUT_INCOMPLET;
    case LectureDiagramme::Resultat::ErreurLecture:
        break;
    }
    std::cerr << "veldra-cli: " << chemin << " : " << lecture.Raison() << '\n';
    return STATUT_ILLISIBLE;
}

bool SortieEcrite()
{
    std::cout.flush();
    if (std::cout)
        return true;
    // The stream keeps no reason: the output is asked again, for one byte
    // that cannot matter after a cut text.
    int err = EIO;
    if (::write(STDOUT_FILENO, "\n", 1) < 0 && errno != 0)
        err = errno;
    std::cerr << "veldra-cli: impossible d'écrire la sortie : " << RaisonSysteme(err) << '\n';
    return false;
}

namespace {

int Lance(const std::string& commande, const std::vector<std::string>& args)
{
    if (commande == "dump")
        return CommandeDump(args);
    if (commande == "copy")
        return CommandeCopy(args);
    if (commande == "generate")
        return CommandeGenerate(args);
    if (commande == "svg")
        return CommandeSvg(args);
    if (commande == "simulate")
        return CommandeSimulate(args);
    std::cerr << "veldra-cli: commande inconnue « " << commande << " »\n" << USAGE;
    return STATUT_USAGE;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << USAGE;
        return STATUT_USAGE;
    }
    if (args.front() == "--help" || args.front() == "-h") {
        std::cout << USAGE;
        return STATUT_OK;
    }
    const std::string commande = args.front();
    args.erase(args.begin());
    const int statut = Lance(commande, args);
    // A trace or a text cut by a full disk is never reported as a success.
    if (!SortieEcrite())
        return commande == "simulate" ? STATUT_SORTIE_SIMULATE : STATUT_ECRITURE;
    return statut;
}
