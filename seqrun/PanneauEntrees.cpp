/*
 * Builds and drives the input controls of a run. Reconstruit walks the controller's binding: it
 * gives each logical input a checkable button, a push-button box and a key, and each analog input
 * a slider and a spin box. It records them in controles with the index of the signal they write.
 * User actions go to the controller through EcritEntree; changes coming from the controller arrive
 * through EntreeChangee and are shown by MontreValeur with the widgets' signals blocked, so
 * showing a value never writes it back. Touche lets the window's key events drive the same inputs,
 * and Actualise reads every value again.
 */
#include "PanneauEntrees.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ControleurExecution.h"
#include "ConversionTexte.h"

using moteur::Signal;

namespace {

// Green and bold for an input at a non-zero value, grey otherwise. MontreValeur picks the style
// from the value, not from the checked state, so a push button shows it too.
const char* STYLE_ACTIF = "QToolButton { background: #2e9d4a; color: white; font-weight: bold; "
                          "border: 1px solid #1c6b30; border-radius: 3px; padding: 2px 6px; }";
const char* STYLE_INACTIF = "QToolButton { background: #eeeeee; color: black; "
                            "border: 1px solid #9a9a9a; border-radius: 3px; padding: 2px 6px; }";

} // namespace

PanneauEntrees::PanneauEntrees(ControleurExecution& c, QWidget* parent) : QWidget(parent), controleur(c)
{
    setObjectName(QStringLiteral("panneauEntrees"));
    auto* defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    contenu = new QWidget;
    defilement->setWidget(contenu);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(defilement);
    // Every control bound to that signal is updated; the loop does not stop at the first match.
    connect(&controleur, &ControleurExecution::EntreeChangee, this, [this](int signal, std::int32_t v) {
        for (const Controle& ctl : controles)
            if (ctl.signal == signal)
                MontreValeur(ctl, v);
    });
}

QKeySequence PanneauEntrees::Raccourci(int n)
{
    // The string holds 36 keys, and sizeof counts its terminating zero, hence the -1. n = 10 gives
    // "A", and n of 36 or more gives an empty sequence, which means no shortcut.
    static const char touches[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (n < 0 || n >= static_cast<int>(sizeof touches) - 1)
        return QKeySequence();
    return QKeySequence(QString(QLatin1Char(touches[n])));
}

void PanneauEntrees::Reconstruit()
{
    // The old layout must be deleted before a new one can be set on contenu. The old widgets, all
    // direct children of contenu, are deleted with their connections, so controles is emptied
    // first to drop its pointers to them.
    controles.clear();
    delete contenu->layout();
    for (QWidget* w : contenu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete w;
    auto* grille = new QGridLayout(contenu);
    grille->setContentsMargins(4, 4, 4, 4);
    grille->setHorizontalSpacing(6);
    grille->setVerticalSpacing(3);
    const auto& signaux = controleur.Brochage().signaux;
    int ligne = 0;
    int logiques = 0;
    for (std::size_t i = 0; i < signaux.size(); ++i) {
        const Signal& s = signaux[i];
        // Only inputs get a control. Outputs are skipped, but i still counts them, so ctl.signal
        // is the index in the whole binding.
        if (s.genre != Signal::Genre::EntreeLogique && s.genre != Signal::Genre::EntreeAnalogique)
            continue;
        Controle ctl;
        ctl.signal = static_cast<int>(i);
        const QString label = VersQString(s.label);
        auto* designation = new QLabel(VersQString(s.designation));
        designation->setToolTip(designation->text());
        if (s.genre == Signal::Genre::EntreeLogique) {
            // Shortcuts are numbered over logical inputs only, so analog inputs take no key. From
            // the 37th logical input on, the key is empty and the button shows the bare label.
            const QKeySequence k = Raccourci(logiques++);
            auto* b = new QToolButton;
            b->setObjectName(QStringLiteral("entree_") + label);
            b->setCheckable(true);
            b->setMinimumWidth(72);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setText(k.isEmpty() ? label : QStringLiteral("%1  [%2]").arg(label, k.toString()));
            b->setToolTip(k.isEmpty() ? label
                                      : QStringLiteral("%1 : touche %2 (bascule, ou tenue en mode poussoir)")
                                            .arg(label, k.toString()));
            b->setStyleSheet(QString::fromLatin1(STYLE_INACTIF));
            auto* p = new QCheckBox(QStringLiteral("Poussoir"));
            p->setObjectName(QStringLiteral("poussoir_") + label);
            p->setToolTip(QStringLiteral("Vraie seulement tant que le bouton (ou sa touche) est tenu"));
            ctl.bouton = b;
            ctl.poussoir = p;
            // The first key code of the sequence, later compared with the window's key; 0 stands
            // for no shortcut.
            ctl.touche = k.isEmpty() ? 0 : k[0].key();
            const int signal = ctl.signal;
            // toggled fires only while the button is checkable (toggle mode), and pressed and
            // released write only when it is not (push mode), so each mode has exactly one writer.
            connect(b, &QToolButton::toggled, this, [this, signal](bool on) { controleur.EcritEntree(signal, on); });
            connect(b, &QToolButton::pressed, this, [this, b, signal] {
                if (!b->isCheckable())
                    controleur.EcritEntree(signal, 1);
            });
            connect(b, &QToolButton::released, this, [this, b, signal] {
                if (!b->isCheckable())
                    controleur.EcritEntree(signal, 0);
            });
            // The button's signals are blocked so that unchecking it does not write through
            // toggled. The explicit write of 0 then resets the input once, whichever way the mode
            // was switched.
            connect(p, &QCheckBox::toggled, this, [this, b, signal](bool poussoir) {
                // A push button starts released.
                QSignalBlocker bloque(b);
                b->setChecked(false);
                b->setCheckable(!poussoir);
                controleur.EcritEntree(signal, 0);
            });
            grille->addWidget(b, ligne, 0);
            grille->addWidget(p, ligne, 1);
            grille->addWidget(designation, ligne, 2, 1, 2);
        } else {
            ctl.analogique = true;
            // Channel 24 of the numbered cards is a 16-bit word; the others are bytes.
            const int maximum = s.port == 24 ? 65535 : 255;
            auto* nom = new QLabel(label);
            nom->setObjectName(QStringLiteral("nomEntree_") + label);
            auto* curseur = new QSlider(Qt::Horizontal);
            curseur->setObjectName(QStringLiteral("curseur_") + label);
            curseur->setRange(0, maximum);
            curseur->setMinimumWidth(90);
            auto* valeur = new QSpinBox;
            valeur->setObjectName(QStringLiteral("valeur_") + label);
            valeur->setRange(0, maximum);
            valeur->setAccelerated(true);
            ctl.curseur = curseur;
            ctl.valeur = valeur;
            const int signal = ctl.signal;
            // Both the slider and the spin box write. The other one follows only when the
            // controller reports the change back through EntreeChangee, where MontreValeur sets
            // both with their signals blocked.
            connect(curseur, &QSlider::valueChanged, this, [this, signal](int v) { controleur.EcritEntree(signal, v); });
            connect(valeur, qOverload<int>(&QSpinBox::valueChanged), this,
                    [this, signal](int v) { controleur.EcritEntree(signal, v); });
            grille->addWidget(nom, ligne, 0);
            grille->addWidget(curseur, ligne, 1);
            grille->addWidget(valeur, ligne, 2);
            grille->addWidget(designation, ligne, 3);
        }
        controles.push_back(ctl);
        ++ligne;
    }
    // A placeholder goes in the first row, and ligne is moved past it so the stretching row sits
    // below it.
    if (controles.empty()) {
        auto* vide = new QLabel(QStringLiteral("La partie opérative n'a aucune entrée."));
        vide->setObjectName(QStringLiteral("aucuneEntree"));
        grille->addWidget(vide, 0, 0);
        ++ligne;
    }
    // Column 3, the designations, takes the spare width, and the row after the last control takes
    // the spare height, so the controls stay packed at the top left.
    grille->setColumnStretch(3, 1);
    grille->setRowStretch(ligne, 1);
    // The new controls start by showing the controller's current values.
    Actualise();
}

void PanneauEntrees::MontreValeur(const Controle& c, int v)
{
    if (c.analogique) {
        QSignalBlocker b1(c.curseur), b2(c.valeur);
        c.curseur->setValue(v);
        c.valeur->setValue(v);
        return;
    }
    {
        QSignalBlocker b(c.bouton);
        // A push-mode button is not checkable, so only its colour follows the value.
        if (c.bouton->isCheckable())
            c.bouton->setChecked(v != 0);
    }
    c.bouton->setStyleSheet(QString::fromLatin1(v ? STYLE_ACTIF : STYLE_INACTIF));
}

void PanneauEntrees::Actualise()
{
    for (const Controle& c : controles)
        MontreValeur(c, controleur.Valeur(c.signal));
}

bool PanneauEntrees::Touche(int touche, bool appui, bool repetition)
{
    for (const Controle& c : controles) {
        // Analog controls and controls without a key never match.
        if (c.analogique || c.touche == 0 || c.touche != touche)
            continue;
        // An autorepeat of a bound key is swallowed: the function returns true without writing, so
        // holding a key does not toggle the input again and again.
        if (repetition)
            return true;
        const bool poussoir = c.poussoir->isChecked();
        // In push mode the input follows the key: 1 on press, 0 on release. In toggle mode a press
        // flips the controller's current value and a release is ignored.
        if (poussoir)
            controleur.EcritEntree(c.signal, appui ? 1 : 0);
        else if (appui)
            controleur.EcritEntree(c.signal, controleur.Valeur(c.signal) ? 0 : 1);
        return true;
    }
    return false;
}
