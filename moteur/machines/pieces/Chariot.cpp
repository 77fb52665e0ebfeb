/*
 * Simulates a cart driven along a Course: the constructor declares its actuators, sensors and
 * timing parameters, Verifie pins the two end sensors to the drawing, and Reinitialise builds the
 * travel from the times and the start side. Each time the outputs are read, EntreesLues turns the
 * actuator pair into a direction; Evolue advances the travel, and Capteurs then writes the end
 * sensors, the position and the text from it.
 */
#include "machines/pieces/Chariot.h"

#include <memory>

namespace moteur {

Chariot::Chariot(std::string genre) : Piece(std::move(genre))
{
    avance = DeclareSignal("avance", Role::Actionneur);
    recule = DeclareSignal("recule", Role::Actionneur);
    arriere = DeclareSignal("arrière", Role::Capteur);
    avant = DeclareSignal("avant", Role::Capteur);
    DeclareNombre("durée", duree, 3, 1, 3'600'000);
    DeclareNombre("durée_retour", dureeRetour, 3, 1, 3'600'000);
    DeclareChoix("départ", depart, {"arrière", "avant"});
}

bool Chariot::Verifie(std::string& erreur)
{
    if (!Piece::Verifie(erreur))
        return false;
    const Rectangle& r = Place();
    Place(arriere, {r.x, r.y + r.hauteur});
    Place(avant, {r.x + r.largeur, r.y + r.hauteur});
    return true;
}

void Chariot::Reinitialise()
{
    // A zero return time falls back to the outward one: durée 4000 and durée_retour 0 give
    // Regle(4000, 4000).
    course.Regle(duree, dureeRetour > 0 ? dureeRetour : duree);
    course.PlaceA(depart == 1 ? 1 : 0, 1);
    course.Sens(0);
    EntreesLues();
    Capteurs();
}

int Chariot::Direction() const
{
    const bool a = Vrai(avance), r = Vrai(recule);
    // Both actuators on, or both off, cancel out to 0.
    return a == r ? 0 : (a ? 1 : -1);
}

void Chariot::EntreesLues()
{
    course.Sens(Direction());
    enMarche = course.Bouge();
}

Temps Chariot::ProchainChangement() const { return course.ProchainChangement(); }

void Chariot::Evolue(Temps dt)
{
    course.Evolue(dt);
    Capteurs();
}

void Chariot::Capteurs()
{
    Ecrit(arriere, course.AuDebut() ? 1 : 0);
    Ecrit(avant, course.ALaFin() ? 1 : 0);
    positions.assign(1, {"chariot", course.Fraction(), true});
    enMarche = course.Bouge();
    if (course.AuDebut())
        texte = "en arrière";
    else if (course.ALaFin())
        texte = "en avant";
    else
        texte = course.LeSens() > 0 ? "avance" : course.LeSens() < 0 ? "recule" : "arrêté";
}

namespace {
const EnregistrementPiece enregistrement("chariot", [] { return std::make_unique<Chariot>(); });
} // namespace

} // namespace moteur
