/*
 * Shows as rich text why the chart is waiting. Html renders one transition's receptivity as a sum
 * of products, each term with its value, and Montre joins those paragraphs for every enabled
 * transition. Montre resets the browser only when the text differs from the last one shown, and it
 * puts the scroll bar back afterwards. A refresh that changes nothing therefore costs nothing, and
 * one that does change something keeps the reader's place. Efface replaces the text with a reason
 * and records it as the last text shown.
 */
#include "PanneauAttente.h"

#include <QScrollBar>

#include "Moteur.h"

namespace {

// Engine strings are escaped before they go into the markup, so a '<' in a term stays as text.
QString Echappe(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

} // namespace

PanneauAttente::PanneauAttente(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("attente"));
    setOpenLinks(false);
    nomTransition = [](std::uint32_t r) { return QStringLiteral("T%1").arg(r); };
}

QString PanneauAttente::Html(const moteur::Attente& a, const moteur::Moteur& m, const QString& nom)
{
    QString amont;
    const auto& transitions = m.LProgramme().transitions;
    // A transition index outside the program's list leaves out the "après" part instead of reading
    // past the end of the list.
    if (a.transition < transitions.size()) {
        QStringList places;
        for (std::uint32_t p : transitions[a.transition].amont)
            places << QString::fromStdString(m.NomPlace(p));
        amont = places.join(QStringLiteral(", "));
    }
    QString h = QStringLiteral("<p style='margin:2px 0'><b>%1</b>").arg(nom.toHtmlEscaped());
    if (!amont.isEmpty())
        h += QStringLiteral(" <span style='color:#555'>(après %1)</span>").arg(amont.toHtmlEscaped());
    h += a.franchissable ? QStringLiteral(" — <span style='color:#00963c'><b>franchissable</b></span>")
                         : QStringLiteral(" — <span style='color:#b35900'>attend</span>");
    h += QStringLiteral("<br/>");
    // A receptivity with no product is shown as the constant 1, in the same way as one flagged as
    // always true.
    if (a.toujoursVraie || a.produits.empty()) {
        h += QStringLiteral("<span style='color:#00963c'>1</span> (toujours vraie)");
    } else {
        // Products are joined by a bold '+', and the terms within a product by '·'. For a·b + c
        // with a false, "a = 0" is shown bold red on a pink background and the other terms green.
        for (std::size_t i = 0; i < a.produits.size(); ++i) {
            if (i)
                h += QStringLiteral(" <b>+</b> ");
            for (std::size_t j = 0; j < a.produits[i].size(); ++j) {
                const moteur::TermeExplique& t = a.produits[i][j];
                if (j)
                    h += QStringLiteral(" · ");
                QString terme = Echappe(t.texte) + QStringLiteral(" = %1").arg(t.vrai ? 1 : 0);
                if (!t.detail.empty())
                    terme += QStringLiteral(" <i>(%1)</i>").arg(Echappe(t.detail));
                h += t.vrai ? QStringLiteral("<span style='color:#00782f'>%1</span>").arg(terme)
                            : QStringLiteral("<span style='color:#c00000; background-color:#ffe0e0'><b>%1</b></span>")
                                  .arg(terme);
            }
        }
    }
    h += QStringLiteral("</p>");
    return h;
}

void PanneauAttente::Montre(const std::vector<moteur::Attente>& attentes, const moteur::Moteur& m)
{
    QString h;
    if (attentes.empty())
        h = QStringLiteral("<p><i>Aucune transition n'est validée : le grafcet n'attend plus rien.</i></p>");
    for (const auto& a : attentes)
        h += Html(a, m, nomTransition(a.transition));
    if (h != dernier) {
        dernier = h;
        // setHtml sends the scroll bar back to the top; saving its value and restoring it keeps
        // the reader's place.
        const int defilement = verticalScrollBar()->value();
        setHtml(h);
        verticalScrollBar()->setValue(defilement);
    }
}

void PanneauAttente::Efface(const QString& raison)
{
    // Stored as the last text shown, so that the next Montre compares against what is actually on
    // screen.
    dernier = QStringLiteral("<p><i>%1</i></p>").arg(raison.toHtmlEscaped());
    setHtml(dernier);
}
