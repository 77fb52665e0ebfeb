// A conveyor belt carrying pieces from its entry to a stop at its end:
// "moteur" runs the belt; a person puts a piece at the entry with the button
// "dépôt" (on pressing), or pieces arrive every "période" seconds by
// themselves (0: never); "retrait" (an output, such as an ejector) or the
// button "enlever" takes the piece at the stop away. "présence" is true
// while a piece stands at the stop, "entrée" while a piece still covers the
// entry. A piece takes "durée" seconds from entry to stop and covers
// "longueur_pièce" seconds of belt; pieces queue behind each other.
#include <algorithm>
#include <memory>

#include "machines/Piece.h"
#include "machines/Texte.h"

namespace moteur {

namespace {

class Convoyeur : public Piece {
public:
    Convoyeur() : Piece("convoyeur")
    {
        moteur = DeclareSignal("moteur", Role::Actionneur);
        retrait = DeclareSignal("retrait", Role::Actionneur);
        depot = DeclareSignal("dépôt", Role::Bouton);
        enlever = DeclareSignal("enlever", Role::Bouton);
        presence = DeclareSignal("présence", Role::Capteur);
        entree = DeclareSignal("entrée", Role::Capteur);
        DeclareNombre("durée", duree, 3, 1, 3'600'000);
        DeclareNombre("longueur_pièce", longueur, 3, 1, 3'600'000);
        DeclareNombre("période", periode, 3, 0, 3'600'000);
        DeclareNombre("pièces_max", maxPieces, 0, 1, 100);
    }

    bool Verifie(std::string& erreur) override
    {
        if (!Piece::Verifie(erreur))
            return false;
        if (longueur > duree) {
            erreur = "« longueur_pièce » dépasse « durée » : la pièce ne tient pas sur le tapis";
            return false;
        }
        const Rectangle& r = Place();
        Place(entree, {r.x, r.y});
        Place(presence, {r.x + r.largeur, r.y});
        return true;
    }

    void Reinitialise() override
    {
        pieces.clear();
        attente = periode;
        depotAvant = enleverAvant = retraitAvant = false;
        EntreesLues();
        Capteurs();
    }

    void EntreesLues() override
    {
        // Edges of the buttons and of the removal output act at once.
        const bool d = Vrai(depot), e = Vrai(enlever), r = Vrai(retrait);
        if (d && !depotAvant)
            Depose();
        if (((e && !enleverAvant) || (r && !retraitAvant)) && !pieces.empty() && pieces.front() == duree)
            pieces.erase(pieces.begin());
        depotAvant = d;
        enleverAvant = e;
        retraitAvant = r;
        Capteurs();
    }

    Temps ProchainChangement() const override
    {
        Temps c = -1;
        auto min = [&](Temps k) {
            if (k >= 1 && (c < 0 || k < c))
                c = k;
        };
        if (periode > 0)
            min(attente);
        if (Vrai(moteur)) {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const std::int64_t limite = i == 0 ? duree : pieces[i - 1] - longueur;
                if (pieces[i] < limite)
                    min(limite - pieces[i]); // reaches the stop or the piece ahead
                if (pieces[i] < longueur)
                    min(longueur - pieces[i]); // clears the entry
            }
        }
        return c;
    }

    void Evolue(Temps dt) override
    {
        if (Vrai(moteur)) {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const std::int64_t limite = i == 0 ? duree : pieces[i - 1] - longueur;
                pieces[i] = std::max(pieces[i], std::min(limite, pieces[i] + dt));
            }
        }
        if (periode > 0) {
            attente -= dt;
            if (attente <= 0) {
                attente = periode;
                Depose();
            }
        }
        Capteurs();
    }

private:
    void Depose()
    {
        // A piece fits at the entry only when the last one has left room.
        if (static_cast<std::int64_t>(pieces.size()) < maxPieces && (pieces.empty() || pieces.back() >= longueur))
            pieces.push_back(0);
    }

    void Capteurs()
    {
        Ecrit(presence, !pieces.empty() && pieces.front() == duree ? 1 : 0);
        Ecrit(entree, !pieces.empty() && pieces.back() < longueur ? 1 : 0);
        positions.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i)
            positions.push_back({"pièce " + std::to_string(i + 1), static_cast<double>(pieces[i]) / static_cast<double>(duree), false});
        enMarche = Vrai(moteur);
        grandeurs.assign(1, {"pièces", static_cast<double>(pieces.size()), ""});
        texte = std::to_string(pieces.size()) + (pieces.size() > 1 ? " pièces" : " pièce");
    }

    int moteur = 0, retrait = 0, depot = 0, enlever = 0, presence = 0, entree = 0;
    std::int64_t duree = 5000, longueur = 500, periode = 0, maxPieces = 10;
    std::vector<std::int64_t> pieces; // front positions (ms of belt travel), the first at the front
    std::int64_t attente = 0;
    bool depotAvant = false, enleverAvant = false, retraitAvant = false;
};

const EnregistrementPiece enregistrement("convoyeur", [] { return std::make_unique<Convoyeur>(); });

} // namespace

} // namespace moteur
