// svg: the chart as an SVG picture, drawn by the same element drawing the
// editor uses.
#include <iostream>

#include "Commandes.h"
#include "Grafcet.h"
#include "Options.h"
#include "io/EcritureSure.h"
#include "rendu/SurfaceSvg.h"

// Returns the reading status, so a diagram read only in part still gives STATUT_INCOMPLET after
// its picture is written, while a failed write gives STATUT_ECRITURE first.
int CommandeSvg(const std::vector<std::string>& args)
{
    int zoom = 2;
    std::string sortie;
    std::vector<std::string> entrees;
    const int lu = LitOptions(args,
                              {{"-o", &sortie},
                               {"--zoom", nullptr, nullptr,
                                [&zoom](const std::string& v) {
                                    // Only one digit from 1 to 3 passes: "3" sets zoom 3, while
                                    // "0" or "12" is refused and LitOptions returns
                                    // STATUT_ILLISIBLE with this message.
                                    if (v.size() != 1 || v[0] < '1' || v[0] > '3')
                                        return "zoom invalide « " + v + " » (1, 2 ou 3)";
                                    zoom = v[0] - '0';
                                    return std::string();
                                }}},
                              entrees, 1);
    if (lu != STATUT_OK)
        return lu;
    const std::string entree = entrees.empty() ? std::string() : entrees.front();
    if (entree.empty()) {
        std::cerr << "usage : veldra-cli svg [--zoom Z] [-o FICHIER] FICHIER.gra\n";
        return STATUT_USAGE;
    }
    Grafcet g;
    const int statut = LitDiagramme(entree, g);
    // Only an unreadable file stops here; STATUT_INCOMPLET goes on to draw what was read.
    if (statut == STATUT_ILLISIBLE)
        return statut;
    SurfaceSvg svg(zoom);
    g.Dessine(svg);
    const std::string image = svg.Document();
    // No -o, or "-", sends the picture to standard output.
    if (sortie.empty() || sortie == "-") {
        std::cout << image;
    } else {
        std::string erreur;
        if (!EcritureSure(
                sortie,
                [&image](FILE* f) { return std::fwrite(image.data(), 1, image.size(), f) == image.size(); },
                &erreur)) {
            std::cerr << "veldra-cli: " << erreur << '\n';
            return STATUT_ECRITURE;
        }
    }
    // An incomplete file is still drawn (what could be read), and said so.
    if (statut == STATUT_INCOMPLET)
        std::cerr << "incomplete\n";
    return statut;
}
