// Cylinders. Double-acting: "sortir" drives the rod out, "rentrer" back in;
// both or neither hold it where it is. Single-acting: "sortir" drives it out,
// its spring brings it back when released. End sensors "rentre" (true
// exactly at the rest end) and "sorti" (true exactly at the working end).
// Travel times "durée_sortie" and "durée_rentrée" (s), start state "départ".
#include <memory>

#include "machines/Piece.h"
#include "machines/Texte.h"
#include "machines/pieces/Course.h"

namespace moteur {

namespace {

class Verin : public Piece {
public:
    explicit Verin(bool d) : Piece(d ? "vérin" : "vérin_simple"), doubleEffet(d)
    {
        sortir = DeclareSignal("sortir", Role::Actionneur);
        if (doubleEffet)
            rentrer = DeclareSignal("rentrer", Role::Actionneur);
        rentre = DeclareSignal("rentré", Role::Capteur);
        sorti = DeclareSignal("sorti", Role::Capteur);
        DeclareNombre("durée_sortie", dureeSortie, 3, 1, 3'600'000);
        DeclareNombre("durée_rentrée", dureeRentree, 3, 1, 3'600'000);
        DeclareChoix("départ", depart, {"rentré", "sorti"});
        DeclareChoix("sens", orientation, {"droite", "gauche", "bas", "haut"});
    }

    bool Verifie(std::string& erreur) override
    {
        if (!Piece::Verifie(erreur))
            return false;
        // The sensors at both ends of the rod's travel, along its direction.
        const Rectangle& r = Place();
        Point debut{r.x, r.y + r.hauteur / 2}, fin{r.x + r.largeur, r.y + r.hauteur / 2};
        if (orientation == 1)
            std::swap(debut, fin);
        else if (orientation >= 2) {
            debut = {r.x + r.largeur / 2, r.y};
            fin = {r.x + r.largeur / 2, r.y + r.hauteur};
            if (orientation == 3)
                std::swap(debut, fin);
        }
        Place(rentre, debut);
        Place(sorti, fin);
        course.Regle(dureeSortie, dureeRentree);
        return true;
    }

    void Reinitialise() override
    {
        course.Regle(dureeSortie, dureeRentree);
        course.PlaceA(depart == 1 ? 1 : 0, 1);
        course.Sens(0);
        EntreesLues();
        Capteurs();
    }

    void EntreesLues() override
    {
        const bool s = Vrai(sortir);
        const bool r = doubleEffet && Vrai(rentrer);
        if (doubleEffet)
            course.Sens(s == r ? 0 : (s ? 1 : -1));
        else
            course.Sens(s ? 1 : -1);
        Affiche();
    }

    Temps ProchainChangement() const override { return course.ProchainChangement(); }

    void Evolue(Temps dt) override
    {
        course.Evolue(dt);
        Capteurs();
    }

private:
    void Capteurs()
    {
        Ecrit(rentre, course.AuDebut() ? 1 : 0);
        Ecrit(sorti, course.ALaFin() ? 1 : 0);
        Affiche();
    }
    void Affiche()
    {
        positions.assign(1, {"tige", course.Fraction(), true});
        enMarche = course.Bouge();
        texte = course.AuDebut() ? "rentré" : course.ALaFin() ? "sorti" : (course.LeSens() > 0 ? "sort" : course.LeSens() < 0 ? "rentre" : "arrêté");
    }

    bool doubleEffet;
    int sortir = 0, rentrer = -1, rentre = 0, sorti = 0;
    std::int64_t dureeSortie = 1000, dureeRentree = 1000;
    int depart = 0, orientation = 0;
    Course course;
};

const EnregistrementPiece d("vérin", [] { return std::make_unique<Verin>(true); });
const EnregistrementPiece s("vérin_simple", [] { return std::make_unique<Verin>(false); });

} // namespace

} // namespace moteur
