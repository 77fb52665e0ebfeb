/*
 * Plays a test script of editor orders line by line and stops at the first order that cannot be
 * played. Each line is split into an order word and the rest. "ouvre" takes the rest whole as a
 * path, "commande" needs exactly one integer word, and "clic" needs exactly two. A click turns
 * diagram coordinates into viewport pixels and sends a move, a press and a release straight to the
 * active view's viewport.
 */
#include "recuperation/ScenarioEssai.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>

#include "GestionnaireDocuments.h"
#include "veldraFrame.h"
#include "vue/veldraWindowView.h"

namespace {

// The global position is derived from p, and sendEvent delivers the event at once, so no event
// loop has to run.
void Envoie(QWidget* cible, QEvent::Type type, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons enfonces)
{
    QMouseEvent e(type, QPointF(p), QPointF(cible->mapToGlobal(p)), bouton, enfonces, Qt::NoModifier);
    QCoreApplication::sendEvent(cible, &e);
}

} // namespace

bool scenario::Joue(const QString& texte, veldraFrame& frame, GestionnaireDocuments& gestionnaire, QString* erreur)
{
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    for (int n = 0; n < lignes.size(); ++n) {
        const QString ligne = lignes[n].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#')))
            continue;
        const QString ordre = ligne.section(QLatin1Char(' '), 0, 0);
        const QString reste = ligne.section(QLatin1Char(' '), 1).trimmed();
        const QStringList mots = reste.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        if (ordre == QLatin1String("ouvre")) {
            // The whole rest, inner spaces included, is the path, so "ouvre a b.gra" opens "a
            // b.gra".
            ok = gestionnaire.OuvreChemin(reste);
        } else if (ordre == QLatin1String("commande") && mots.size() == 1) {
            const int id = mots[0].toInt(&ok);
            if (ok)
                frame.Commande(id);
        } else if (ordre == QLatin1String("clic") && mots.size() == 2) {
            bool okx = false, oky = false;
            const TPoint p(mots[0].toInt(&okx), mots[1].toInt(&oky));
            veldraWindowView* vue = gestionnaire.VueCourante();
            // Fails when either word is not an integer or when no diagram is active.
            ok = okx && oky && vue;
            if (ok) {
                QWidget* surface = vue->viewport();
                const QPoint ecran = vue->VersEcran(p);
                // The pointer is moved onto the point before the press, as a real mouse would be.
                Envoie(surface, QEvent::MouseMove, ecran, Qt::NoButton, Qt::NoButton);
                Envoie(surface, QEvent::MouseButtonPress, ecran, Qt::LeftButton, Qt::LeftButton);
                Envoie(surface, QEvent::MouseButtonRelease, ecran, Qt::LeftButton, Qt::NoButton);
            }
        }
        // An unknown order or a wrong word count also ends here. Lines are counted from 1, skipped
        // ones included, so a bad third line gives "ligne 3 : …".
        if (!ok) {
            if (erreur)
                *erreur = QStringLiteral("ligne %1 : %2").arg(n + 1).arg(ligne);
            return false;
        }
    }
    return true;
}
