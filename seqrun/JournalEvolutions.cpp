/*
 * Keeps a run's log in a tree widget. Ajoute turns each evolution into a row of texts kept in a
 * pending list, and Publie moves that list into the widget in one go, so the widget is only
 * touched when the caller asks for it. When the pending list grows past twice LIGNES_MAX, it is
 * cut back to LIGNES_MAX and the number dropped is added to omises, which Publie reports in one
 * grey line. Note publishes the pending rows before its own line, and Limite trims the shown rows
 * from the top after each insertion.
 */
#include "JournalEvolutions.h"

#include <QHeaderView>

#include "Attente.h"
#include "Moteur.h"

namespace {

// Milliseconds as seconds with three decimals and a decimal comma: 12345 gives "12,345 s".
QString Temps(std::int64_t ms)
{
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" s");
}

// Step names are joined by commas in the order given; an empty list gives a dash, so the column
// still shows that no step changed.
QString Places(const std::vector<std::uint32_t>& places, const moteur::Moteur& m)
{
    QStringList noms;
    for (std::uint32_t p : places)
        noms << QString::fromStdString(m.NomPlace(p));
    return noms.isEmpty() ? QStringLiteral("—") : noms.join(QStringLiteral(", "));
}

} // namespace

JournalEvolutions::JournalEvolutions(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("journal"));
    setColumnCount(5);
    setHeaderLabels({QStringLiteral("Temps"), QStringLiteral("Transitions franchies"), QStringLiteral("Étapes activées"),
                     QStringLiteral("Étapes désactivées"), QStringLiteral("Situation")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setColumnWidth(0, 75);
    setColumnWidth(1, 150);
    setColumnWidth(2, 95);
    setColumnWidth(3, 105);
    // The default naming until SetNomTransition replaces it: transition 3 shows as "T3".
    nomTransition = [](std::uint32_t r) { return QStringLiteral("T%1").arg(r); };
}

void JournalEvolutions::Ajoute(const moteur::Evolution& ev, const moteur::Moteur& m)
{
    QStringList franchies;
    for (std::uint32_t t : ev.franchies)
        franchies << nomTransition(t);
    enAttente.push_back({QStringList{Temps(ev.temps), franchies.join(QStringLiteral(", ")), Places(ev.activees, m),
                                     Places(ev.desactivees, m),
                                     ev.stable ? QStringLiteral("stable") : QStringLiteral("transitoire")},
                         ev.stable});
    // An evolution that never settles fires thousands of times: only the
    // last lines can be shown anyway.
    if (enAttente.size() > 2 * static_cast<std::size_t>(LIGNES_MAX)) {
        // With LIGNES_MAX at 2000, the cut happens at the 4001st pending row: it removes 2001 rows
        // and keeps the newest 2000. Testing against twice the limit makes the erase run about
        // once per 2000 additions rather than on each one.
        const std::size_t retirees = enAttente.size() - LIGNES_MAX;
        enAttente.erase(enAttente.begin(), enAttente.begin() + static_cast<std::ptrdiff_t>(retirees));
        omises += retirees;
    }
}

void JournalEvolutions::Publie()
{
    if (enAttente.empty())
        return;
    // Only the newest LIGNES_MAX pending rows are built, and the skipped front rows join the
    // omitted count: 2500 pending rows give debut 500.
    std::size_t debut = 0;
    if (enAttente.size() > static_cast<std::size_t>(LIGNES_MAX)) {
        debut = enAttente.size() - LIGNES_MAX;
        omises += debut;
    }
    // The omitted count is shown once, above the rows that follow it, then reset so the next batch
    // starts its own count.
    if (omises) {
        auto* item = new QTreeWidgetItem(
            this, QStringList{QString(), QStringLiteral("… %1 évolutions non affichées").arg(omises)});
        item->setForeground(1, QColor(80, 80, 80));
        omises = 0;
    }
    QTreeWidgetItem* dernier = nullptr;
    for (std::size_t i = debut; i < enAttente.size(); ++i) {
        dernier = new QTreeWidgetItem(this, enAttente[i].textes);
        // The transitions column gets long when many transitions fire together, so the tooltip
        // shows it whole.
        dernier->setToolTip(1, dernier->text(1));
        if (!enAttente[i].stable)
            dernier->setForeground(4, QColor(190, 90, 0));
    }
    enAttente.clear();
    // The rows already on screen plus this batch may exceed LIGNES_MAX, so the oldest ones go.
    Limite();
    if (dernier)
        scrollToItem(dernier);
}

void JournalEvolutions::Efface()
{
    clear();
    enAttente.clear();
    omises = 0;
}

void JournalEvolutions::Note(std::int64_t temps, const QString& texte)
{
    // Pending evolutions are published first, so the note lands after them in time order.
    Publie();
    auto* item = new QTreeWidgetItem(this, QStringList{Temps(temps), texte});
    item->setFirstColumnSpanned(false);
    QFont f = item->font(1);
    f.setItalic(true);
    item->setFont(1, f);
    item->setToolTip(1, texte);
    item->setForeground(1, QColor(80, 80, 80));
    Limite();
    scrollToItem(item);
}

void JournalEvolutions::Limite()
{
    // Removes from the top, where the oldest rows are; the omitted-count line goes the same way
    // when it is there.
    while (topLevelItemCount() > LIGNES_MAX)
        delete takeTopLevelItem(0);
}

QStringList JournalEvolutions::Lignes() const
{
    QStringList l;
    // Every top-level row is included, notes and the omitted-count line too, with empty columns
    // kept: a note gives "time | text |  |  | ".
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = topLevelItem(i);
        QStringList c;
        for (int k = 0; k < columnCount(); ++k)
            c << it->text(k);
        l << c.join(QStringLiteral(" | "));
    }
    return l;
}
