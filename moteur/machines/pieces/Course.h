#pragma once

#include <cstdint>

#include "Moteur.h"

namespace moteur {

// A travel between two ends (0, the rear or rest end, and the front or
// working end) at constant speeds, exact to the millisecond: the position is
// an integer on a scale where both speeds are whole units per millisecond.
// With an outward travel time A and a return time R (ms), the scale is A*R,
// the outward speed R units/ms and the return speed A units/ms, so that the
// end is reached after exactly A (or R) milliseconds of motion.
class Course {
public:
    // Travel times in ms (at least 1).
    void Regle(Temps aller, Temps retour);
    // Direction of motion: +1 outward, -1 back, 0 stopped.
    void Sens(int s) { sens = s; }
    int LeSens() const { return sens; }
    // Position as a fraction 0..1 (start state), kept exactly on the scale.
    void PlaceA(std::int64_t numerateur, std::int64_t denominateur);
    std::int64_t Position() const { return position; }
    std::int64_t Longueur() const { return longueur; }
    double Fraction() const { return longueur > 0 ? static_cast<double>(position) / static_cast<double>(longueur) : 0.0; }
    bool AuDebut() const { return position == 0; }
    bool ALaFin() const { return position == longueur; }
    // Moving and not blocked at the end it moves towards.
    bool Bouge() const { return (sens > 0 && position < longueur) || (sens < 0 && position > 0); }
    // Milliseconds until the position reaches `cible` (a point on the scale)
    // moving as now; -1 when it never will.
    Temps JusquA(std::int64_t cible) const;
    // Milliseconds until an end sensor changes: leaving an end, or reaching
    // the end it moves towards; -1 when stopped or blocked.
    Temps ProchainChangement() const;
    void Evolue(Temps dt);

private:
    std::int64_t longueur = 1, vitesseAller = 1, vitesseRetour = 1;
    std::int64_t position = 0;
    int sens = 0;
};

} // namespace moteur
