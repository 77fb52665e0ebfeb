// A drilling spindle moving between its high and low positions: "descente"
// drives it down, "montée" up (both or neither: it holds), "rotation" turns
// the drill, "lubrification" pumps the coolant. "haut" is true exactly at the
// high end, "bas" exactly at the low end. The drill meets the piece at
// "contact" (fraction of the travel from the top); going down past it
// without rotation breaks the drill: a fault that stays until the machine is
// reset (the spindle still moves, the drill no longer cuts). With
// "présence" naming the part that tells whether a piece is in the vise (a
// switch), the drill meets nothing, and cannot break, while it says no.
#include <memory>

#include "machines/Machine.h"
#include "machines/Piece.h"
#include "machines/Texte.h"
#include "machines/pieces/Course.h"

namespace moteur {

namespace {

class Broche : public Piece {
public:
    Broche() : Piece("broche")
    {
        descente = DeclareSignal("descente", Role::Actionneur);
        montee = DeclareSignal("montée", Role::Actionneur);
        rotation = DeclareSignal("rotation", Role::Actionneur);
        lubrification = DeclareSignal("lubrification", Role::Actionneur);
        haut = DeclareSignal("haut", Role::Capteur);
        bas = DeclareSignal("bas", Role::Capteur);
        DeclareNombre("durée_descente", dureeDescente, 3, 1, 3'600'000);
        DeclareNombre("durée_montée", dureeMontee, 3, 1, 3'600'000);
        DeclareNombre("contact", contact, 2, 0, 100);
        DeclareNombre("vitesse", vitesse, 0, 1, 100'000);
        DeclarePiece("présence", nomPresence);
    }

    bool Relie(Machine& machine, std::string& erreur) override
    {
        return AutrePiece(machine, "présence", nomPresence, presence, erreur, {"commutateur", "bouton"},
                          "un commutateur ni un bouton");
    }

    bool Verifie(std::string& erreur) override
    {
        if (!Piece::Verifie(erreur))
            return false;
        const Rectangle& r = Place();
        // Beside the head where each sensor sees it: its middle at the top
        // of its travel, and at the bottom (the picture moves the head,
        // a fifth of the part's height, down 42 % of it). At the part's
        // top corner the upper one would sit on the orders' labels.
        Place(haut, {r.x + r.largeur, r.y + r.hauteur * 0.1});
        Place(bas, {r.x + r.largeur, r.y + r.hauteur * 0.52});
        return true;
    }

    void Reinitialise() override
    {
        course.Regle(dureeDescente, dureeMontee);
        course.PlaceA(0, 1);
        course.Sens(0);
        casse = false;
        defaut.clear();
        EntreesLues();
        Capteurs();
    }

    void EntreesLues() override
    {
        const bool d = Vrai(descente), m = Vrai(montee);
        course.Sens(d == m ? 0 : (d ? 1 : -1));
        Affiche();
    }

    Temps ProchainChangement() const override
    {
        Temps c = course.ProchainChangement();
        // The instant it would pass the contact point without rotation.
        if (Risque()) {
            const Temps k = course.Position() > PointContact() ? 1 : course.JusquA(PointContact() + 1);
            if (k >= 1 && (c < 0 || k < c))
                c = k;
        }
        return c;
    }

    void Evolue(Temps dt) override
    {
        const bool risque = Risque(); // as it moved, even if it now stands at the bottom
        course.Evolue(dt);
        if (risque && course.Position() > PointContact()) {
            casse = true;
            defaut = "foret cassé : la broche est descendue dans la pièce sans rotation";
        }
        Capteurs();
    }

private:
    // Going down into a piece without rotation.
    bool Risque() const
    {
        return !casse && course.Bouge() && course.LeSens() > 0 && !Vrai(rotation)
            && (!presence || presence->EnMarche());
    }
    std::int64_t PointContact() const
    {
        Course c = course;
        c.PlaceA(contact, 100);
        return c.Position();
    }
    void Capteurs()
    {
        Ecrit(haut, course.AuDebut() ? 1 : 0);
        Ecrit(bas, course.ALaFin() ? 1 : 0);
        Affiche();
    }
    void Affiche()
    {
        positions.assign(1, {"broche", course.Fraction(), true});
        const bool tourne = Vrai(rotation);
        grandeurs.assign(1, {"vitesse", tourne ? static_cast<double>(vitesse) : 0.0, "tr/min"});
        grandeurs.push_back({"lubrification", Vrai(lubrification) ? 1.0 : 0.0, ""});
        enMarche = course.Bouge() || tourne;
        texte = casse ? "foret cassé" : course.AuDebut() ? "en haut" : course.ALaFin() ? "en bas"
              : course.LeSens() > 0 ? "descend" : course.LeSens() < 0 ? "monte" : "arrêtée";
        if (tourne)
            texte += ", tourne";
    }

    int descente = 0, montee = 0, rotation = 0, lubrification = 0, haut = 0, bas = 0;
    std::int64_t dureeDescente = 3000, dureeMontee = 1500, contact = 60, vitesse = 1500;
    bool casse = false;
    Course course;
    std::string nomPresence;
    Piece* presence = nullptr;
};

const EnregistrementPiece enregistrement("broche", [] { return std::make_unique<Broche>(); });

} // namespace

} // namespace moteur
