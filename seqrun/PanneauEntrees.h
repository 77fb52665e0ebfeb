#pragma once

#include <QKeySequence>
#include <QWidget>
#include <vector>

#include "seqrun_export.h"

class ControleurExecution;
class QAbstractButton;
class QCheckBox;
class QSlider;
class QSpinBox;

// One control per input of the operative part, in the order of its file:
// a logical input is a button that holds its value (or, in push-button
// mode, is true only while held) with a keyboard shortcut shown on it; an
// analog input is a slider with a spin box. Every change goes to the run's
// controller, and the controls follow the changes a replay makes.
class SEQRUN_EXPORT PanneauEntrees : public QWidget {
    Q_OBJECT
public:
    explicit PanneauEntrees(ControleurExecution& controleur, QWidget* parent = nullptr);

    // Builds the controls for the controller's binding again.
    void Reconstruit();
    // Shows the current values of the inputs.
    void Actualise();
    // A key pressed or released in the run window: true when it drives an
    // input (autorepeats included, so that they do nothing else).
    bool Touche(int touche, bool appui, bool repetition);
    int NbControles() const { return static_cast<int>(controles.size()); }
    // The shortcut of the n-th logical input (1 to 9, 0, then letters).
    static QKeySequence Raccourci(int n);

private:
    struct Controle {
        int signal = -1;
        bool analogique = false;
        QAbstractButton* bouton = nullptr;
        QCheckBox* poussoir = nullptr;
        QSlider* curseur = nullptr;
        QSpinBox* valeur = nullptr;
        int touche = 0;
    };
    void MontreValeur(const Controle& c, int v);

    ControleurExecution& controleur;
    std::vector<Controle> controles;
    QWidget* contenu = nullptr;
};
