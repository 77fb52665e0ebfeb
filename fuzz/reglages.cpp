// The settings file and norimveldra.ini: whatever the bytes, the values read
// are the values found again after saving and reading back.
#include <string>

#include "Commun.h"
#include "platform/Reglages.h"
#include "variables/ProfilPrive.h"

namespace {

struct Valeur {
    const char* cle;
    const char* nom;
};
constexpr Valeur VALEURS[] = {
    {Reglages::CLE_CIBLE, "CARTE"}, {Reglages::CLE_CIBLE, "P_OPERA"}, {Reglages::CLE_VELDRA, "PATH"},
    {"SOFTWARE\\NORIM\\VELDRA\\FENETRE", "GEOMETRIE"}, {"OMBRIX", "Pignon"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string chemin = fuzz::Dossier() + "veldra.ini";
    fuzz::Ecrit(chemin, donnees, taille);
    // The same bytes as the profile the action compiler reads its pinion from.
    LitProfilPrive(chemin, "OMBRIX", "Pignon", "52.7787", 20);

    Reglages r(chemin);
    std::string lu[std::size(VALEURS)];
    bool present[std::size(VALEURS)];
    for (std::size_t i = 0; i < std::size(VALEURS); ++i)
        present[i] = r.Lit(VALEURS[i].cle, VALEURS[i].nom, lu[i]);
    r.Carte();
    r.RepertoireDonnees();
    r.Ecrit(Reglages::CLE_CIBLE, "CARTE", std::string(reinterpret_cast<const char*>(donnees),
                                                      taille < 8 ? taille : 8));
    if (!r.Sauve())
        return 0;
    const Reglages relu(chemin);
    for (std::size_t i = 1; i < std::size(VALEURS); ++i) {
        std::string encore;
        if (relu.Lit(VALEURS[i].cle, VALEURS[i].nom, encore) != present[i] || (present[i] && encore != lu[i]))
            fuzz::Echec("a value read is not the value read back after saving");
    }
    return 0;
}
