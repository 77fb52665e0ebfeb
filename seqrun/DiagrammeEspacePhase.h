#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "seqrun_export.h"

class ControleurExecution;
class QComboBox;
class QPainter;
class QScrollArea;

// The displacement-step diagram of the machine's actuators (cylinders, cart,
// spindle, axes...), as pneumatics textbooks draw it: one row per actuator,
// its position between its two ends (0 and 1), against the phases of the
// chart, each phase a column named by its active steps. It shows what the
// chart actually did, from the coupling's record. It can be drawn against
// simulated time instead, and exported as PNG or SVG.
class SEQRUN_EXPORT DiagrammeEspacePhase : public QWidget {
    Q_OBJECT
public:
    // A phase: a stretch of time where the active steps stay the same.
    // Situations left at the instant they were reached (transient ones) take
    // no time and get no column.
    struct Phase {
        std::int64_t debut = 0, fin = 0; // ms
        QString etapes;                  // the active steps' numbers, "2, 5"
    };
    // A row: the actuator's name and its (time, position) points, the last
    // at the current time.
    struct Ligne {
        QString nom;
        std::vector<std::pair<std::int64_t, double>> points;
    };

    explicit DiagrammeEspacePhase(const ControleurExecution& controleur, QWidget* parent = nullptr);

    std::vector<Phase> Phases() const;
    std::vector<Ligne> Lignes() const;
    // Against time (true) or against the phases (false, the default).
    void SetEnTemps(bool t);
    bool EnTemps() const { return enTemps; }
    // Repaints after a change of the run.
    void Actualise();

    // Draws the whole diagram in the rectangle.
    void Peins(QPainter& p, const QRect& zone) const;
    // The width the whole diagram needs to stay readable.
    int LargeurUtile() const;
    bool ExportePng(const QString& chemin, QString* erreur = nullptr) const;
    bool ExporteSvg(const QString& chemin, QString* erreur = nullptr) const;

private:
    void Exporte();
    QSize TailleExport() const;

    class Trace;
    const ControleurExecution& controleur;
    bool enTemps = false;
    Trace* trace = nullptr;
    QScrollArea* defilement = nullptr;
    QComboBox* abscisse = nullptr;
};
