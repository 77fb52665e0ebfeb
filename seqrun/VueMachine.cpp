/*
 * Draws and animates the run's machine by interpolating between the picture before the last slice
 * (avant) and the last state taken (courante), according to the real time elapsed since that slice
 * began, against the slice's duration. Actualise, called after each operation of the run, either
 * starts a new interpolation, retargets the one in progress, or shows the state as it is. The
 * timer repaints every PERIODE_IMAGE_MS while parts move and stops itself once the run has stopped
 * and the last picture is reached. The angles of what turns are kept per part in mutable phases
 * and advanced in ImageAffichee, so painting moves them. Mouse presses, context menus and tooltips
 * find the signal under the pointer through SignalA and act on the controller by the signal's
 * index.
 */
#include "VueMachine.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ControleurExecution.h"
#include "ConversionTexte.h"

namespace {

// What turns, turns once a second on screen: readable, whatever the model's
// real speed.
constexpr double DEGRES_PAR_MS = 0.36;

// How fast it turns on screen, relative to that: a motor starting up
// speeds up (its ramp, a position "vitesse"), a mixer's second speed is
// twice the first (a quantity "vitesse" without unit); a negative speed
// turns the other way.
double Rythme(const ImageMachine::Piece& p)
{
    // A non-actuator position named "vitesse" wins, held to 0..1. Otherwise a quantity "vitesse"
    // without unit is used as it is (2 turns twice as fast), and one with a unit gives only its
    // sign. With neither, the rate is 1.
    for (const auto& pos : p.positions)
        if (!pos.actionneur && pos.nom == QStringLiteral("vitesse"))
            return std::clamp(pos.valeur, 0.0, 1.0);
    for (const auto& g : p.grandeurs)
        if (g.nom == "vitesse")
            return g.unite.empty() ? g.valeur : (g.valeur < 0 ? -1.0 : 1.0);
    return 1;
}

} // namespace

VueMachine::VueMachine(ControleurExecution& c, QWidget* parent) : QWidget(parent), controleur(c)
{
    setObjectName(QStringLiteral("vueMachine"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    rafraichit.setTimerType(Qt::PreciseTimer);
    rafraichit.setInterval(PERIODE_IMAGE_MS);
    // Stopping is decided after the repaint, so the final picture is drawn before the timer stops.
    connect(&rafraichit, &QTimer::timeout, this, [this] {
        update();
        // The last picture reached and the run stopped: nothing moves any more.
        if (!controleur.EnMarche() && Avancement() >= 1)
            rafraichit.stop();
    });
}

void VueMachine::Reconstruit()
{
    // A push button still held is released first, while the controller can still take it.
    Relache();
    rafraichit.stop();
    courante = ImageMachine();
    if (const moteur::Machine* m = controleur.Machine())
        courante = ImageMachine::De(*m, controleur.Moteur() ? controleur.Moteur()->Maintenant() : 0);
    avant = courante;
    // One angle per part, starting at zero; the phase time is aligned with the picture, so the
    // first display adds no turn.
    phases.assign(courante.pieces.size(), 0.0);
    tempsPhases = courante.temps;
    update();
}

double VueMachine::Avancement() const
{
    // An invalid timer means no motion in progress: the picture shown is the last state. Otherwise
    // 30 ms elapsed of a 60 ms slice gives 0.5.
    if (!depuis.isValid())
        return 1;
    return std::clamp(static_cast<double>(depuis.elapsed()) / dureeTranche, 0.0, 1.0);
}

void VueMachine::Actualise()
{
    const moteur::Machine* m = controleur.Machine();
    if (!m) {
        if (!courante.Vide())
            Reconstruit();
        return;
    }
    const std::int64_t t = controleur.Moteur() ? controleur.Moteur()->Maintenant() : 0;
    ImageMachine nouvelle = ImageMachine::De(*m, t, &courante);
    // Pictures with different numbers of parts cannot be interpolated, so such a change is shown
    // at once.
    const bool meme = nouvelle.pieces.size() == courante.pieces.size();
    if (meme && controleur.EnMarche() && t > courante.temps) {
        // A new slice of time: from what is on screen now to the new state,
        // over about the real time the slice took.
        avant = ImageAffichee();
        // The slice lasts the real time since the previous one began, held to 10..250 ms; the
        // first slice takes 50 ms. Slices 400 ms apart therefore animate for 250 ms and then hold
        // still.
        const double ecoule = depuis.isValid() ? static_cast<double>(depuis.elapsed()) : 50.0;
        dureeTranche = std::clamp(ecoule, 10.0, 250.0);
        courante = std::move(nouvelle);
        depuis.start();
        if (!rafraichit.isActive())
            rafraichit.start();
    } else if (meme && t == courante.temps && Avancement() < 1) {
        // Something happened at the same instant (a button): the motion in
        // progress on screen goes on towards it.
        courante = std::move(nouvelle);
    } else {
        // Paused, step by step, a reset: the state as it is.
        if (!meme || t < courante.temps) {
            // A change in the number of parts, or time going back (a reset), restarts the angles
            // from zero.
            phases.assign(nouvelle.pieces.size(), 0.0);
            tempsPhases = t;
        }
        courante = std::move(nouvelle);
        avant = courante;
        // With the timer invalid, Avancement gives 1 and the display is courante itself.
        depuis.invalidate();
        if (controleur.EnMarche() && !rafraichit.isActive())
            rafraichit.start();
    }
    update();
}

ImageMachine VueMachine::ImageAffichee() const
{
    ImageMachine image = ImageMachine::Entre(avant, courante, Avancement());
    // The angles are kept in mutable members, so this const method can advance them; a different
    // number of parts resets them.
    if (phases.size() != image.pieces.size()) {
        phases.assign(image.pieces.size(), 0.0);
        tempsPhases = image.temps;
    }
    // The displayed simulated time elapsed since the last display turns each running part by rate
    // × dt × 0.36 degrees: rate 1 over 16 ms gives 5.76 degrees. Taking the remainder by 360 000,
    // a multiple of 360, keeps the value bounded without changing the angle drawn. A dt of zero or
    // less leaves every angle as it is.
    const double dt = static_cast<double>(image.temps - tempsPhases);
    for (std::size_t i = 0; i < image.pieces.size(); ++i) {
        const ImageMachine::Piece& p = image.pieces[i];
        if (dt > 0 && p.enMarche)
            phases[i] = std::fmod(phases[i] + Rythme(p) * dt * DEGRES_PAR_MS, 360.0 * 1000.0);
        image.pieces[i].phase = phases[i];
    }
    tempsPhases = image.temps;
    return image;
}

void VueMachine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (courante.Vide()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Aucune machine : la partie opérative se commande par le panneau des entrées."));
        return;
    }
    PeintMachine(p, ImageAffichee(), QRectF(rect()));
}

const ImageMachine::Signal* VueMachine::SignalA(QPointF point, int* indice) const
{
    // Hit-testing uses the last state taken and the widget's current frame, not the picture being
    // interpolated.
    const SignalVise v = SignalEn(courante, QRectF(rect()), point);
    if (!v.Trouve())
        return nullptr;
    const ImageMachine::Signal& s =
        courante.pieces[static_cast<std::size_t>(v.piece)].signaux[static_cast<std::size_t>(v.signal)];
    // The index comes from the controller by label; callers check it before acting.
    if (indice)
        *indice = controleur.IndiceSignal(s.label);
    return &s;
}

QPointF VueMachine::PointDe(const std::string& label) const
{
    // The same frame as the drawing, so the point matches the symbol at the widget's current size.
    const CadreMachine cadre(courante, QRectF(rect()));
    for (const auto& piece : courante.pieces)
        for (const auto& s : piece.signaux)
            if (s.lie && s.label == label) {
                // Same rule as the drawing: a symbol not placed sits in its part.
                if (s.position.isNull() && !piece.place.isEmpty())
                    return cadre.P(piece.place.center());
                return cadre.P(s.position);
            }
    return QPointF(-1, -1);
}

void VueMachine::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    int i = -1;
    const ImageMachine::Signal* s = SignalA(e->position(), &i);
    if (!s || i < 0)
        return;
    QString erreur;
    bool fait = true;
    // A push button sends 1 and is remembered for the release; a logical switch sends the opposite
    // of its value; an analog switch asks for a set-point from 0 to 65535, starting from its
    // value. Other roles, such as sensors, are left alone. A cancelled dialog sends nothing and
    // shows no message.
    if (s->role == moteur::Role::Bouton) {
        fait = controleur.Appuie(i, 1, &erreur);
        if (fait)
            tenu = i;
    } else if (s->role == moteur::Role::Commutateur && !s->analogique) {
        fait = controleur.Appuie(i, s->valeur ? 0 : 1, &erreur);
    } else if (s->role == moteur::Role::Commutateur) {
        bool ok = false;
        const int v = QInputDialog::getInt(this, QStringLiteral("Consigne"),
                                           QStringLiteral("Valeur de « %1 » :").arg(s->nom), s->valeur, 0, 65535, 1, &ok);
        if (ok)
            fait = controleur.Appuie(i, v, &erreur);
    } else {
        return;
    }
    // Only a refusal with a text is reported.
    if (!fait && !erreur.isEmpty())
        emit Message(erreur);
}

void VueMachine::Relache()
{
    if (tenu < 0)
        return;
    // The button is forgotten before the call, so it is released once whatever the call returns.
    // With no machine left, nothing is sent.
    const int i = tenu;
    tenu = -1;
    if (controleur.Machine())
        controleur.Appuie(i, 0);
}

void VueMachine::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Relache();
    QWidget::mouseReleaseEvent(e);
}

void VueMachine::mouseMoveEvent(QMouseEvent* e)
{
    const ImageMachine::Signal* s = SignalA(e->position());
    const bool cliquable = s && (s->role == moteur::Role::Bouton || s->role == moteur::Role::Commutateur);
    setCursor(cliquable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(e);
}

QMenu* VueMachine::Menu(QPointF point, QWidget* parent)
{
    int i = -1;
    const ImageMachine::Signal* s = SignalA(point, &i);
    // Indicators and actuators have no menu; callers get null.
    if (!s || i < 0 || s->role == moteur::Role::Voyant || s->role == moteur::Role::Actionneur)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("menuForcage"));
    const QString designation = VersQString(controleur.Brochage().signaux[static_cast<std::size_t>(i)].designation);
    const QString titre = designation.isEmpty() ? s->nom : QStringLiteral("%1 : %2").arg(s->nom, designation);
    menu->addSection(titre);
    // The style sizes a menu on its actions, not its section's title: the
    // signal's whole designation must show.
    QFont gras = menu->font();
    gras.setBold(true);
    menu->setMinimumWidth(QFontMetrics(gras).horizontalAdvance(titre) + 4 * menu->style()->pixelMetric(QStyle::PM_MenuHMargin) + 24);
    auto fait = [this](bool ok, const QString& erreur) {
        if (!ok && !erreur.isEmpty())
            emit Message(erreur);
    };
    if (s->analogique) {
        const int actuelle = s->valeur;
        // The lambda copies the index, the value and the name, since the menu outlives this call;
        // the forced value may be any int except the lowest.
        menu->addAction(QStringLiteral("Forcer à une valeur…"), this, [this, i, actuelle, nom = s->nom, fait] {
            bool ok = false;
            const int v = QInputDialog::getInt(this, QStringLiteral("Forcer"), QStringLiteral("Valeur forcée de « %1 » :").arg(nom),
                                               actuelle, -2147483647, 2147483647, 1, &ok);
            QString erreur;
            if (ok)
                fait(controleur.Force(i, v, &erreur), erreur);
        });
    } else {
        // In this order the menu reads "Forcer à 1", then "Forcer à 0".
        for (int v : {1, 0})
            menu->addAction(QStringLiteral("Forcer à %1").arg(v), this, [this, i, v, fait] {
                QString erreur;
                fait(controleur.Force(i, v, &erreur), erreur);
            });
    }
    QAction* liberer = menu->addAction(QStringLiteral("Libérer"), this, [this, i, fait] {
        QString erreur;
        fait(controleur.Libere(i, &erreur), erreur);
    });
    // "Libérer" is greyed out unless the signal is forced.
    liberer->setEnabled(s->force);
    return menu;
}

void VueMachine::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = Menu(e->pos(), this);
    if (!menu)
        return;
    // The menu deletes itself when it closes; popup does not block.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

bool VueMachine::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        int i = -1;
        const ImageMachine::Signal* s = SignalA(h->pos(), &i);
        if (!s || i < 0) {
            QToolTip::hideText();
            // No signal under the pointer: any tooltip is hidden and the event is still taken as
            // handled.
            e->ignore();
            return true;
        }
        const QString designation = VersQString(controleur.Brochage().signaux[static_cast<std::size_t>(i)].designation);
        // Names and designations go into rich text, so they are escaped as HTML.
        QString texte = QStringLiteral("<b>%1</b>").arg(s->nom.toHtmlEscaped());
        if (!designation.isEmpty())
            texte += QStringLiteral(" : ") + designation.toHtmlEscaped();
        texte += QStringLiteral("<br>Valeur : %1").arg(s->valeur);
        if (s->force)
            texte += QStringLiteral(" <b style='color:#c06000'>(forcé)</b>");
        switch (s->role) {
        case moteur::Role::Bouton: texte += QStringLiteral("<br>Cliquez et maintenez pour appuyer."); break;
        case moteur::Role::Commutateur: texte += QStringLiteral("<br>Cliquez pour basculer."); break;
        default: break;
        }
        if (s->role != moteur::Role::Voyant && s->role != moteur::Role::Actionneur)
            texte += QStringLiteral("<br>Clic droit : forcer ou libérer.");
        QToolTip::showText(h->globalPos(), texte, this);
        return true;
    }
    return QWidget::event(e);
}
