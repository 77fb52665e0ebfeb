#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "machines/Piece.h"
#include "seqrun_export.h"

class QPainter;

namespace moteur {
class Machine;
}

// A picture of a machine at one instant: what the run window draws, copied
// from the machine so that two instants can be blended (the engine moves in
// slices of simulated time, the screen refreshes more often) and so that
// drawing never touches the running model.
struct SEQRUN_EXPORT ImageMachine {
    struct Signal {
        std::string label; // bytes of the operative part
        QString cle;       // the part's key for the slot ("avant", "remplissage"...)
        QString nom;       // the label, for the screen
        moteur::Role role = moteur::Role::Capteur;
        bool analogique = false;
        bool lie = false;
        std::int32_t valeur = 0; // what the engine reads or writes (the forced value when forced)
        bool force = false;
        QPointF position;        // picture units
    };
    struct Piece {
        QString genre;
        QString nom;
        QString libelle;
        QRectF place; // picture units
        struct Position {
            QString nom;
            double valeur = 0;
            bool actionneur = true;
            // -1, 0 or +1: which way it moved since the picture before.
            int sens = 0;
        };
        std::vector<Position> positions;
        std::vector<moteur::Grandeur> grandeurs;
        bool enMarche = false;
        QString defaut;
        QString texte;
        std::vector<Signal> signaux;
        // Angle of what turns (motors, drill, belt), degrees; kept by the view.
        double phase = 0;

        double Grandeur(const char* nom, double defaut = 0) const;
        bool AGrandeur(const char* nom) const;
        // The position of that name, else the first one, else `defaut`.
        double PositionDe(const char* nom, double defaut = 0) const;
    };

    double largeur = 400, hauteur = 300;
    std::int64_t temps = 0; // simulated ms
    std::vector<Piece> pieces;

    bool Vide() const { return pieces.empty(); }

    // The machine as it is now. `avant`, when given, is the picture before:
    // it gives each position its direction of motion.
    static ImageMachine De(const moteur::Machine& m, std::int64_t temps, const ImageMachine* avant = nullptr);
    // Between a and b (t from 0 to 1): the positions and quantities moved
    // linearly, the rest as in b. Pictures of different machines give b.
    static ImageMachine Entre(const ImageMachine& a, const ImageMachine& b, double t);
};

// Maps the picture into a rectangle of the screen, keeping its proportions.
struct SEQRUN_EXPORT CadreMachine {
    double echelle = 1;
    QPointF origine;

    CadreMachine() = default;
    CadreMachine(const ImageMachine& image, const QRectF& zone);
    QPointF P(QPointF picture) const { return origine + picture * echelle; }
    QPointF P(double x, double y) const { return P(QPointF(x, y)); }
    QRectF R(const QRectF& picture) const
    {
        return QRectF(P(picture.topLeft()), picture.size() * echelle);
    }
    // The rectangle of the whole picture on screen.
    QRectF Image(const ImageMachine& image) const { return R(QRectF(0, 0, image.largeur, image.hauteur)); }
    // Pixel size of the texts: legible at any scale.
    int TailleTexte() const;
    // Radius of a sensor, a lamp or a button drawn on a part, in pixels.
    double RayonSignal() const;
};

// Where a drawing of the machine put its texts and what its parts fill, in
// the painter's coordinates (those of the zone). The drawing places each
// label where it covers no other text and no part: this is what it goes
// by, and what shows that it did.
struct SEQRUN_EXPORT TraceMachine {
    struct Element {
        QRectF rect;
        QString quoi;   // the text, or what the body is ("cuve", "arbre"...)
        int piece = -1; // the part's index in the picture
    };
    // Every text, as wide as its bold face when it turns bold, so that it
    // keeps its place (a sensor's label, an order); the faults' lines too.
    std::vector<Element> textes;
    // What the parts and the signals' symbols fill, over the whole travel of
    // what moves (a cart, a head, a rod) and where a flow can run, so that
    // the labels stay where they are while the machine moves.
    std::vector<Element> corps;
};

// Draws the machine in `zone` (scaled to fit, centred); `trace`, when
// given, receives what went where.
SEQRUN_EXPORT void PeintMachine(QPainter& p, const ImageMachine& image, const QRectF& zone,
                                TraceMachine* trace = nullptr);

// The signal drawn at that point of the screen (a sensor, button, switch or
// lamp of a part), as (part, signal) indices; {-1, -1} when none.
struct SEQRUN_EXPORT SignalVise {
    int piece = -1;
    int signal = -1;
    bool Trouve() const { return piece >= 0; }
};
SEQRUN_EXPORT SignalVise SignalEn(const ImageMachine& image, const QRectF& zone, QPointF point);
