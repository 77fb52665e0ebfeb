#pragma once

#include <cstdint>
#include <string>

#include "machines/Piece.h"
#include "moteur_export.h"

namespace moteur {

// The concrete mixer of the ORBAN card: the water tank and its pump, drain
// valve and proportional valve, the cement hopper with its trap and
// vibrator, the two-speed mixer with its torque sensor and motor breaker,
// the tipping bowl, the receiving skip, the lid and the emergency stop.
// data/machines/malaxeur.txt binds its signals and gives the defaults.
//
// Quantities are whole numbers: water in microlitres, cement and concrete
// in milligrams, the bowl's angle in thousandths of a degree; each flow is a
// whole number of units per millisecond, so the state after any stretch of
// time is the same however it was stepped.
//
// Torque on v (0 to 255), with E and C the water (kg) and cement (kg) in
// the bowl, s the speed (small or large):
//   v = vide[s] + parkg[s] * (E + C) * R,   R = 1 + 2 * max(0, 1 - 2E / C)
// R is the stiffness of a mix short of water (3 for dry cement, 1 from a
// water/cement ratio of 0.5 up). The motor breaker (c3) trips when v stays
// at or above the overload threshold for the overload time, or when both
// speeds are commanded together; it stays tripped, motor stopped, until the
// acknowledgement button (b7) is pressed with both speeds off.
class MOTEUR_EXPORT Malaxeur : public Piece {
public:
    Malaxeur();

    bool Verifie(std::string& erreur) override;
    void Reinitialise() override;
    void EntreesLues() override;
    Temps ProchainChangement() const override;
    void Evolue(Temps dt) override;

    // The torque law above, for a bowl holding `eau` and `ciment` (mg) at
    // speed `vitesse` (0 stopped, 1 small, 2 large).
    std::int32_t Couple(std::int64_t eau, std::int64_t ciment, int vitesse) const;

    // ---- state, for the view and the tests ----
    std::int64_t EauCuve() const { return eauCuve; }       // µL
    std::int64_t CimentTremie() const { return cimentTremie; } // mg
    std::int64_t EauBol() const { return eauBol; }         // mg (1 µL of water = 1 mg)
    std::int64_t CimentBol() const { return cimentBol; }   // mg
    std::int64_t Benne() const { return benne; }           // mg
    std::int64_t Angle() const { return angle; }           // thousandths of a degree
    bool Disjoncte() const { return disjoncte; }
    int Vitesse() const;                                   // what turns now: 0, 1, 2

private:
    void Capteurs();
    bool Alimente() const; // the emergency stop is not pressed

    // signals
    int sPompe = 0, sVidange = 0, sPetite = 0, sGrande = 0, sTrappe = 0, sVibreur = 0;
    int sBasculement = 0, sRetour = 0, sVanne = 0;
    int sNiveauBas = 0, sNiveauHaut = 0, sTremieVide = 0, sTrappeFermee = 0, sBennePleine = 0;
    int sDisjoncteur = 0, sCouple = 0;
    int sUrgence = 0, sAcquit = 0, sCouvercle = 0, sBenne = 0;
    int sCycle = 0, sDefaut = 0, sKlaxon = 0, sEclairage = 0;

    // parameters (litres and kilograms in thousandths, times in ms, flows
    // in thousandths of L/s or kg/s)
    std::int64_t capaciteEau = 60'000, niveauHaut = 52'000, niveauBas = 2'000;
    std::int64_t debitPompe = 10'000, debitVidange = 8'000, debitVanne = 20; // vanne: per unit of V
    std::int64_t doseCiment = 100'000, debitCiment = 10'000, debitVibre = 25'000;
    std::int64_t dureeTrappe = 500, dureeRemplissage = 5'000;
    std::int64_t videPetite = 20, videGrande = 40;   // torque units
    std::int64_t parKgPetite = 400, parKgGrande = 800; // torque per kg, thousandths
    std::int64_t seuilSurcharge = 200, dureeSurcharge = 2'000;
    std::int64_t dureeBascule = 3'000, angleVersement = 60'000, debitVersement = 50'000;
    std::int64_t bennePleine = 120'000, benneCapacite = 200'000;
    std::int64_t capaciteMalaxeur = 200'000; // for the picture only
    bool couvercleDepart = true, benneDepart = false;

    // state
    std::int64_t eauCuve = 0, cimentTremie = 0, eauBol = 0, cimentBol = 0, benne = 0, renverse = 0;
    std::int64_t angle = 0;      // 0 .. 90 000
    std::int64_t trappe = 0;     // opening progress, 0 .. dureeTrappe
    std::int64_t remplissage = 0; // ms the hopper has been refilling
    std::int64_t surcharge = 0;  // ms at or above the threshold
    bool disjoncte = false, bennePresente = false, acquitAvant = false;
    std::string cause;
};

} // namespace moteur
