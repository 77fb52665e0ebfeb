#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "ImageMachine.h"
#include "seqrun_export.h"

class ControleurExecution;
class QMenu;

// The machine of the run, drawn and animated. The coupling decides the
// physics in slices of simulated time; between two slices the view moves
// the parts smoothly from the picture before to the new one, repainting at
// the screen's pace while the run goes. What turns (motors, the drill, a
// belt) turns with the displayed simulated time.
//
// A person uses the machine as on the real one: a push button is pressed
// while the mouse holds it, a switch flips on a click, a set-point asks for
// its value. The context menu of any input (a sensor, a button, a switch)
// forces it to 1 or 0 or releases it; a forced signal is drawn hatched in
// orange with an "F".
class SEQRUN_EXPORT VueMachine : public QWidget {
    Q_OBJECT
public:
    // Repaint period while the parts move, in real milliseconds.
    static constexpr int PERIODE_IMAGE_MS = 16;

    explicit VueMachine(ControleurExecution& controleur, QWidget* parent = nullptr);

    // A new machine (or none): forgets the pictures.
    void Reconstruit();
    // Takes the machine's new state, after each operation of the run.
    void Actualise();

    // The last state taken, and what is on screen now (between the state
    // before and the last one while the parts move).
    const ImageMachine& Image() const { return courante; }
    ImageMachine ImageAffichee() const;
    bool Anime() const { return rafraichit.isActive(); }
    // Where the symbol of the signal of that label (bytes) is on screen;
    // (-1, -1) when the machine has none.
    QPointF PointDe(const std::string& label) const;
    // The context menu of the signal under that point (null when none
    // there, or an output): "Forcer à 1", "Forcer à 0", "Libérer".
    QMenu* Menu(QPointF point, QWidget* parent);

    QSize sizeHint() const override { return QSize(420, 260); }
    QSize minimumSizeHint() const override { return QSize(160, 100); }

signals:
    // A refusal to show in the run window.
    void Message(const QString& texte);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;

private:
    const ImageMachine::Signal* SignalA(QPointF point, int* indice = nullptr) const;
    void Relache();
    double Avancement() const;

    ControleurExecution& controleur;
    ImageMachine avant, courante;
    QElapsedTimer depuis;
    double dureeTranche = 50;
    QTimer rafraichit;
    // Angles of what turns, per part, and the simulated time they were at.
    mutable std::vector<double> phases;
    mutable std::int64_t tempsPhases = 0;
    // The push button held with the mouse, by signal index.
    int tenu = -1;
};
