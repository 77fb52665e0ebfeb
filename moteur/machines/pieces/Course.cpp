/*
 * Keeps an integer position between 0 and the scale set by Regle, which must come before PlaceA
 * because the position is placed on that scale. Sens chooses the direction, Evolue advances by
 * whole milliseconds, and ProchainChangement tells the coupling when an end sensor will next
 * change.
 */
#include "machines/pieces/Course.h"

#include <algorithm>

namespace moteur {

void Course::Regle(Temps aller, Temps retour)
{
    aller = std::max<Temps>(aller, 1);
    retour = std::max<Temps>(retour, 1);
    // Example: aller 4000 and retour 2000 give a scale of 8 000 000, with 2000 units/ms out (4000
    // ms) and 4000 units/ms back (2000 ms).
    longueur = aller * retour;
    vitesseAller = retour;
    vitesseRetour = aller;
    position = std::clamp<std::int64_t>(position, 0, longueur);
}

void Course::PlaceA(std::int64_t numerateur, std::int64_t denominateur)
{
    if (denominateur <= 0)
        denominateur = 1;
    numerateur = std::clamp<std::int64_t>(numerateur, 0, denominateur);
    // longueur <= 3.6e6^2 and denominators stay small (fractions in
    // hundredths or thousandths): no overflow.
    position = longueur / denominateur * numerateur + longueur % denominateur * numerateur / denominateur;
}

Temps Course::JusquA(std::int64_t cible) const
{
    if (sens > 0 && cible > position)
        return (cible - position + vitesseAller - 1) / vitesseAller;
    if (sens < 0 && cible < position)
        return (position - cible + vitesseRetour - 1) / vitesseRetour;
    return -1;
}

Temps Course::ProchainChangement() const
{
    if (!Bouge())
        return -1;
    if (position == 0 || position == longueur)
        return 1; // the end sensor it leaves falls after the first millisecond
    return JusquA(sens > 0 ? longueur : 0);
}

void Course::Evolue(Temps dt)
{
    if (!Bouge())
        return;
    if (sens > 0)
        position = std::min(longueur, position + vitesseAller * dt);
    else if (sens < 0)
        position = std::max<std::int64_t>(0, position - vitesseRetour * dt);
}

} // namespace moteur
