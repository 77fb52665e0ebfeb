// An electric motor: "marche" runs it (a logical output: full speed; an
// analog output: speed in proportion to its value over "pleine_échelle").
// Its speed ramps linearly from 0 to "vitesse" (tr/min) in "démarrage"
// seconds, and down the same way. "tourne" (sensor) is true while it turns;
// "couple" (analog sensor, optional) gives "couple_démarrage" while it
// speeds up, "couple_vide" at steady speed, 0 when stopped or slowing down.
#include <algorithm>
#include <memory>

#include "machines/Piece.h"
#include "machines/Texte.h"

namespace moteur {

namespace {

class MoteurElectrique : public Piece {
public:
    MoteurElectrique() : Piece("moteur")
    {
        marche = DeclareSignal("marche", Role::Actionneur, NatureSignal::LogiqueOuAnalogique);
        tourne = DeclareSignal("tourne", Role::Capteur);
        couple = DeclareSignal("couple", Role::Capteur, NatureSignal::Analogique);
        DeclareNombre("vitesse", vitesse, 0, 1, 1'000'000);
        DeclareNombre("démarrage", demarrage, 3, 1, 3'600'000);
        DeclareNombre("pleine_échelle", echelle, 0, 1, 65535);
        DeclareNombre("couple_démarrage", coupleDemarrage, 0, -32768, 32767);
        DeclareNombre("couple_vide", coupleVide, 0, -32768, 32767);
    }

    void Reinitialise() override
    {
        rampe = 0;
        EntreesLues();
        Capteurs();
    }

    void EntreesLues() override
    {
        cible = 0;
        if (Lie(marche)) {
            if (SignalCle("marche")->analogique)
                cible = demarrage * std::clamp<std::int64_t>(Valeur(marche), 0, echelle) / echelle;
            else
                cible = Vrai(marche) ? demarrage : 0;
        }
        Affiche();
    }

    Temps ProchainChangement() const
        override
    {
        if (rampe == cible)
            return -1;
        if (rampe == 0)
            return 1; // "tourne" rises after the first millisecond
        return rampe < cible ? cible - rampe : std::max<Temps>(rampe - cible, 1);
    }

    void Evolue(Temps dt) override
    {
        if (rampe < cible)
            rampe = std::min(cible, rampe + dt);
        else if (rampe > cible)
            rampe = std::max(cible, rampe - dt);
        Capteurs();
    }

private:
    void Capteurs()
    {
        Ecrit(tourne, rampe > 0 ? 1 : 0);
        std::int64_t c = 0;
        if (rampe > 0)
            c = rampe < cible ? coupleDemarrage : rampe == cible ? coupleVide : 0;
        Ecrit(couple, static_cast<std::int32_t>(c));
        Affiche();
    }

    void Affiche()
    {
        const std::int64_t n = vitesse * rampe / demarrage;
        if (!grandeurs.empty() && grandeurs[0].valeur == static_cast<double>(n)
            && grandeurs[1].valeur == static_cast<double>(Valeur(couple)) && positions[0].valeur * demarrage == rampe)
            return; // nothing shown changed
        grandeurs.assign(1, {"vitesse", static_cast<double>(n), "tr/min"});
        grandeurs.push_back({"couple", static_cast<double>(Valeur(couple)), ""});
        positions.assign(1, {"vitesse", static_cast<double>(rampe) / static_cast<double>(demarrage), false});
        enMarche = rampe > 0;
        texte = std::to_string(n) + " tr/min";
    }

    int marche = 0, tourne = 0, couple = 0;
    std::int64_t vitesse = 1500, demarrage = 500, echelle = 255, coupleDemarrage = 200, coupleVide = 40;
    std::int64_t rampe = 0, cible = 0; // ms of ramp
};

const EnregistrementPiece enregistrement("moteur", [] { return std::make_unique<MoteurElectrique>(); });

} // namespace

} // namespace moteur
