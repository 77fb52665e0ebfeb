// What a person handles and sees on the machine: push buttons, switches and
// lamps. They have no physics: a button is true while pressed, a switch
// stays where it is put, a lamp shows its output.
#include <memory>

#include "machines/Piece.h"

namespace moteur {

namespace {

// A push button keeps no state of its own: the signal's value is all of it, and EntreesLues copies
// it into enMarche and the shown text each time the inputs are read.
class Bouton : public Piece {
public:
    Bouton() : Piece("bouton") { s = DeclareSignal("signal", Role::Bouton, NatureSignal::Logique); }
    // Writing 0 before EntreesLues starts every run released, and makes the display match that
    // value rather than the last run's.
    void Reinitialise() override
    {
        Ecrit(s, 0);
        EntreesLues();
    }
    void EntreesLues() override
    {
        enMarche = Vrai(s);
        texte = enMarche ? "appuyé" : "relâché";
    }
    // -1 is the same value the motor returns once its ramp reaches its target, and it means
    // nothing is due. Evolue has nothing to advance.
    Temps ProchainChangement() const override { return -1; }
    void Evolue(Temps) override {}

private:
    int s = 0;
};

class Commutateur : public Piece {
public:
    Commutateur() : Piece("commutateur")
    {
        s = DeclareSignal("signal", Role::Commutateur, NatureSignal::Logique);
        DeclareBooleen("départ", depart);
    }
    void Reinitialise() override
    {
        // A switch starts where the "départ" setting puts it: closed when that setting is true.
        Ecrit(s, depart ? 1 : 0);
        EntreesLues();
    }
    void EntreesLues() override
    {
        enMarche = Vrai(s);
        texte = enMarche ? "fermé" : "ouvert";
    }
    Temps ProchainChangement() const override { return -1; }
    void Evolue(Temps) override {}

private:
    int s = 0;
    bool depart = false;
};

// A potentiometer: an analog input a person sets (0 to its full scale).
class Potentiometre : public Piece {
public:
    Potentiometre() : Piece("potentiomètre")
    {
        s = DeclareSignal("signal", Role::Commutateur, NatureSignal::Analogique);
        DeclareNombre("départ", depart, 0, 0, 65535);
        DeclareNombre("pleine_échelle", pleine, 0, 1, 65535);
    }
    bool Verifie(std::string& erreur) override
    {
        // This check runs before the base checks. For example, départ 300 with pleine_échelle 255
        // is refused with this message, and the base checks are not run.
        if (depart > pleine) {
            erreur = "« départ » dépasse « pleine_échelle »";
            return false;
        }
        return Piece::Verifie(erreur);
    }
    void Reinitialise() override
    {
        Ecrit(s, static_cast<std::int32_t>(depart));
        EntreesLues();
    }
    void EntreesLues() override
    {
        // The cursor is the value as a fraction of full scale: 128 on a scale of 255 places it at
        // about 0.502.
        positions.assign(1, {"curseur", static_cast<double>(Valeur(s)) / static_cast<double>(pleine), false});
        texte = std::to_string(Valeur(s));
        enMarche = Valeur(s) != 0;
    }
    Temps ProchainChangement() const override { return -1; }
    void Evolue(Temps) override {}

private:
    int s = 0;
    std::int64_t depart = 0, pleine = 255;
};

class Voyant : public Piece {
public:
    Voyant() : Piece("voyant")
    {
        s = DeclareSignal("signal", Role::Voyant, NatureSignal::Logique);
        DeclareChoix("couleur", couleur, {"vert", "rouge", "orange", "jaune", "bleu", "blanc"});
    }
    void Reinitialise() override { EntreesLues(); }
    void EntreesLues() override
    {
        // This array must list the colours in the same order as the choice declared in the
        // constructor, because couleur indexes it.
        static const char* const noms[] = {"vert", "rouge", "orange", "jaune", "bleu", "blanc"};
        // The rebuild is skipped when the lamp's state has not changed. An empty text marks the
        // first call, so the text is always built at least once.
        if (!texte.empty() && enMarche == Vrai(s))
            return;
        enMarche = Vrai(s);
        texte = std::string(noms[couleur]) + (enMarche ? ", allumé" : ", éteint");
    }
    Temps ProchainChangement() const override { return -1; }
    void Evolue(Temps) override {}

private:
    int s = 0;
    int couleur = 0;
};

// Each registration ties a kind name, the same name each constructor passes to Piece, to a factory
// that makes a fresh part.
const EnregistrementPiece b("bouton", [] { return std::make_unique<Bouton>(); });
const EnregistrementPiece c("commutateur", [] { return std::make_unique<Commutateur>(); });
const EnregistrementPiece p("potentiomètre", [] { return std::make_unique<Potentiometre>(); });
const EnregistrementPiece v("voyant", [] { return std::make_unique<Voyant>(); });

} // namespace

} // namespace moteur
