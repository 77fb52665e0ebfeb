/*
 * Shows a run's outputs and memory. Lampe paints one logical output as a disc that lights up;
 * PanneauSorties lays those lamps out, puts the analog outputs below them, and fills a tree with
 * the program's memory cells grouped by kind plus a branch listing the commands sent to the
 * operative part. Reconstruit rebuilds all of this from the controller's binding and engine and
 * keeps the signal indices and tree items in sorties and cases. Actualise then only reads values
 * into those widgets and appends command lines after the count already shown.
 */
#include "PanneauSorties.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Attente.h"
#include "ControleurExecution.h"
#include "ConversionTexte.h"

using moteur::Signal;

namespace {

// Commands kept on screen: the most recent ones.
constexpr int COMMANDES_MONTREES = 50;

// Formats one command as "time · étape step : what". A set-point gives its index and step count.
// Any other order with index 8 shows its trimmed text as a message, and the rest show as a cart
// function with its value, marked when the value comes from memory.
QString TexteCommande(const moteur::Commande& c, const moteur::Moteur& m)
{
    const moteur::Ordre& o = c.ordre;
    QString quoi;
    if (o.genre == moteur::Ordre::Genre::Consigne)
        quoi = QStringLiteral("consigne de position %1 : %2 pas").arg(o.indice).arg(o.valeur);
    else if (o.indice == 8)
        quoi = QStringLiteral("message « %1 »").arg(VersQString(o.texte).trimmed());
    else
        quoi = QStringLiteral("fonction chariot %1, valeur %2%3")
                   .arg(o.indice)
                   .arg(o.valeur)
                   .arg(o.source ? QStringLiteral(" (mémoire)") : QString());
    return QStringLiteral("%1 · étape %2 : %3")
        .arg(QString::fromStdString(moteur::TexteSecondes(c.temps)),
             QString::fromStdString(m.NomPlace(c.etape)), quoi);
}

} // namespace

Lampe::Lampe(const QString& l, const QString& designation, QWidget* parent) : QWidget(parent), label(l)
{
    setToolTip(designation.isEmpty() ? l : l + QStringLiteral(" : ") + designation);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Lampe::Allume(bool a)
{
    // An unchanged state does nothing, so Actualise can call this on every refresh without causing
    // repaints.
    if (a == allumee)
        return;
    allumee = a;
    update();
}

QSize Lampe::sizeHint() const
{
    const QFontMetrics fm(font());
    // The text starts at x = 24, after the 3 px margin, the 16 px disc and an 8 px gap; the width
    // adds 2 px to that. The height is at least 22 px, or the font's height plus 6.
    return QSize(26 + fm.horizontalAdvance(label), std::max(22, fm.height() + 6));
}

void Lampe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = 16;
    // The disc is centred vertically. The fixed vertical size policy holds the widget's height to
    // the hint.
    const QRectF disque(3, (height() - d) / 2.0, d, d);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(allumee ? QColor(255, 200, 0) : QColor(210, 210, 210));
    p.drawEllipse(disque);
    // A lit lamp gets a translucent orange halo 2 px outside the disc.
    if (allumee) {
        p.setPen(QPen(QColor(255, 170, 0, 120), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disque.adjusted(-2, -2, 2, 2));
    }
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setBold(allumee);
    p.setFont(f);
    p.drawText(QRectF(d + 8, 0, width() - d - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
}

PanneauSorties::PanneauSorties(ControleurExecution& c, QWidget* parent) : QWidget(parent), controleur(c)
{
    setObjectName(QStringLiteral("panneauSorties"));
    lampes = new QWidget;
    lampes->setObjectName(QStringLiteral("lampes"));
    memoires = new QTreeWidget;
    memoires->setObjectName(QStringLiteral("memoires"));
    memoires->setColumnCount(2);
    memoires->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Valeur")});
    memoires->header()->setStretchLastSection(true);
    memoires->setRootIsDecorated(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(lampes);
    l->addWidget(memoires, 1);
}

void PanneauSorties::Reconstruit()
{
    sorties.clear();
    cases.clear();
    memoires->clear();
    // commandes belonged to the tree just cleared, so it is reset together with its count before
    // Actualise can use it.
    commandes = nullptr;
    nbCommandes = 0;
    delete lampes->layout();
    for (QWidget* w : lampes->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete w;
    auto* grille = new QGridLayout(lampes);
    grille->setContentsMargins(4, 4, 4, 4);
    grille->setSpacing(4);
    const auto& signaux = controleur.Brochage().signaux;
    // Lamps three to a row, then the analog outputs one to a row.
    int n = 0;
    int lignesAnalogiques = 0;
    std::vector<std::size_t> analogiques;
    for (std::size_t i = 0; i < signaux.size(); ++i) {
        const Signal& s = signaux[i];
        if (s.genre == Signal::Genre::SortieAnalogique) {
            analogiques.push_back(i);
            continue;
        }
        if (s.genre != Signal::Genre::SortieLogique)
            continue;
        auto* lampe = new Lampe(VersQString(s.label), VersQString(s.designation));
        lampe->setObjectName(QStringLiteral("sortie_") + VersQString(s.label));
        // The n-th lamp goes to row n / 3, column n % 3: the fifth lamp (n = 4) lands at row 1,
        // column 1.
        grille->addWidget(lampe, n / 3, n % 3);
        sorties.push_back({static_cast<int>(i), lampe, nullptr});
        ++n;
    }
    // The first row after the lamps is the ceiling of n / 3: 4 lamps take rows 0 and 1, so the
    // analog outputs start at row 2; with no lamps they start at row 0.
    const int premiere = (n + 2) / 3;
    for (std::size_t i : analogiques) {
        const Signal& s = signaux[i];
        auto* nom = new QLabel(VersQString(s.label));
        nom->setToolTip(VersQString(s.designation));
        auto* valeur = new QLabel(QStringLiteral("0"));
        valeur->setObjectName(QStringLiteral("sortieAnalogique_") + VersQString(s.label));
        valeur->setStyleSheet(QStringLiteral("font-weight: bold"));
        grille->addWidget(nom, premiere + lignesAnalogiques, 0);
        grille->addWidget(valeur, premiere + lignesAnalogiques, 1, 1, 2);
        sorties.push_back({static_cast<int>(i), nullptr, valeur});
        ++lignesAnalogiques;
    }
    // With no output of either kind, a note spanning the three columns is shown instead.
    if (sorties.empty()) {
        auto* vide = new QLabel(QStringLiteral("La partie opérative n'a aucune sortie."));
        grille->addWidget(vide, 0, 0, 1, 3);
    }

    // The memories the program reads or writes, in number order.
    const moteur::Moteur* m = controleur.Moteur();
    // Without an engine the tree stays empty and commandes stays null, which Actualise checks
    // before using it.
    if (m) {
        const QString titres[3] = {QStringLiteral("Octets"), QStringLiteral("Bits"), QStringLiteral("Mots")};
        QTreeWidgetItem* groupes[3] = {};
        for (const moteur::CaseMemoire& c : moteur::CasesMemoire(m->LProgramme())) {
            const auto genre = static_cast<std::size_t>(c.genre);
            // A kind's heading is created at its first cell, so a kind with no cells gets no
            // heading; titres is indexed by the kind's value.
            if (!groupes[genre]) {
                groupes[genre] = new QTreeWidgetItem(memoires, QStringList{titres[genre]});
                groupes[genre]->setExpanded(true);
            }
            auto* item = new QTreeWidgetItem(groupes[genre], QStringList{QString::fromStdString(c.Nom()), QString()});
            cases.push_back({c, item});
        }
        commandes = new QTreeWidgetItem(memoires, QStringList{QStringLiteral("Commandes à la partie opérative")});
        commandes->setFirstColumnSpanned(true);
        commandes->setExpanded(true);
        memoires->resizeColumnToContents(0);
    }
    Actualise();
}

void PanneauSorties::Actualise()
{
    const moteur::Moteur* m = controleur.Moteur();
    // With no engine there is nothing to read, and the lamps keep their last state.
    if (!m)
        return;
    for (const Sortie& s : sorties) {
        const int v = controleur.Valeur(s.signal);
        if (s.lampe)
            s.lampe->Allume(v != 0);
        else
            s.valeur->setText(QString::number(v));
    }
    for (const Memoire& c : cases) {
        const QString v = QString::number(c.memoire.Valeur(*m));
        // The text is set only when it changes, so items are not updated on every refresh.
        if (c.item->text(1) != v)
            c.item->setText(1, v);
    }
    if (commandes) {
        const auto& liste = m->Commandes();
        // When the engine's list is shorter than what was shown, the branch is emptied and
        // refilled from the first command.
        if (liste.size() < nbCommandes) {
            qDeleteAll(commandes->takeChildren());
            nbCommandes = 0;
        }
        // Only the commands beyond those already shown are added; the oldest children are then
        // dropped until COMMANDES_MONTREES remain.
        for (std::size_t i = nbCommandes; i < liste.size(); ++i)
            new QTreeWidgetItem(commandes, QStringList{TexteCommande(liste[i], *m)});
        nbCommandes = liste.size();
        while (commandes->childCount() > COMMANDES_MONTREES)
            delete commandes->takeChild(0);
        // Spanning is set again on every child at each refresh, so the newly added lines get it
        // too.
        for (int i = 0; i < commandes->childCount(); ++i)
            commandes->child(i)->setFirstColumnSpanned(true);
    }
}
