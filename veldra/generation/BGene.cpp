/*
 * Builds and drives the modeless generation dialog. The constructor lays out three result lines, a
 * sorted error list and the buttons; the list starts disabled and each adding method enables it.
 * AjouteEntrees keeps the elements of each entry in `elements` and stores that entry's index in
 * the item's UserRole data. Choisit reads the index back when an item is clicked or activated and
 * emits ElementsChoisis. The run buttons go through Lance, which closes the dialog, and so deletes
 * it, before emitting Commande.
 */
#include "generation/BGene.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Commandes.h"
#include "ConversionTexte.h"
#include "FenetreAide.h"
#include "generation/GenereProgramme.h"

namespace {

// The list sorts as a list box does: without regard to case, then by case.
class ElementTrie : public QListWidgetItem {
public:
    explicit ElementTrie(const QString& texte) : QListWidgetItem(texte) {}
    bool operator<(const QListWidgetItem& autre) const override
    {
        // Compares without case first; only strings equal that way, such as "abc" and "ABC", are
        // ordered by the case-sensitive comparison.
        const int c = QString::compare(text(), autre.text(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text() < autre.text();
    }
};

QLabel* Ligne(const char* nom)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(nom));
    // Room for the longest line.
    int largeur = 0;
    // The minimum width is set to the widest text among the ENTETES headers, measured in this
    // label's own font.
    for (const char* entete : textesgeneration::ENTETES)
        largeur = std::max(largeur, l->fontMetrics().horizontalAdvance(QString::fromUtf8(entete)));
    l->setMinimumWidth(largeur);
    return l;
}

} // namespace

BGene::BGene(QWidget* vue) : QDialog(vue)
{
    using namespace textesgeneration;
    setObjectName(QStringLiteral("BGene"));
    setWindowTitle(QStringLiteral("Génération"));
    // With this attribute, closing the dialog deletes it, whether through Annuler, Lance or a
    // newer generation.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lignes[0] = Ligne("101");
    lignes[1] = Ligne("102");
    lignes[2] = Ligne("103");
    auto* grille = new QGridLayout;
    const char* libelles[3] = {LIBELLE_GRAFCET, LIBELLE_ACTION, LIBELLE_RECEPTIVITE};
    for (int i = 0; i < 3; ++i) {
        grille->addWidget(new QLabel(QString::fromUtf8(libelles[i])), i, 0);
        grille->addWidget(lignes[i], i, 1);
    }
    grille->setColumnStretch(1, 1);

    erreurs = new QListWidget;
    erreurs->setObjectName(QStringLiteral("106"));
    // Sorting moves items away from their insertion rows, so an entry's elements are found through
    // the index stored in the item, not through its row.
    erreurs->setSortingEnabled(true);
    erreurs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An entry longer than the list is wide wraps onto more lines: the
    // end of a message says what to do.
    erreurs->setWordWrap(true);
    erreurs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    erreurs->setResizeMode(QListView::Adjust);
    // The list stays disabled until one of the adding methods enables it; SetLine(6) alone does
    // not.
    erreurs->setEnabled(false);
    // A plain click and an activation both lead to Choisit.
    connect(erreurs, &QListWidget::itemClicked, this, &BGene::Choisit);
    connect(erreurs, &QListWidget::itemActivated, this, &BGene::Choisit);

    auto* annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("2"));
    annuler->setAutoDefault(false);
    executer = new QPushButton(QStringLiteral("Executer"));
    executer->setObjectName(QStringLiteral("104"));
    // Executer is the default button but stays disabled until EnableRun sets bit 0; the other
    // buttons are kept from becoming the default.
    executer->setDefault(true);
    executer->setEnabled(false);
    simuler = new QPushButton(QStringLiteral("Simuler"));
    simuler->setObjectName(QStringLiteral("105"));
    simuler->setAutoDefault(false);
    simuler->setEnabled(false);
    connect(annuler, &QPushButton::clicked, this, &QWidget::close);
    connect(executer, &QPushButton::clicked, this, [this] { Lance(cmd::EXECUTION); });
    connect(simuler, &QPushButton::clicked, this, [this] { Lance(cmd::SIMULATION); });

    // What the lines and the list mean, and what to do next.
    auto* aide = new QPushButton(QStringLiteral("Aide"));
    aide->setObjectName(QStringLiteral("998"));
    aide->setAutoDefault(false);
    connect(aide, &QPushButton::clicked, this, [this] { FenetreAide::Montre(this, QString::fromUtf8(PAGE_AIDE)); });
    FenetreAide::Raccourci(this, QString::fromUtf8(PAGE_AIDE));

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(annuler);
    boutons->addStretch(1);
    boutons->addWidget(executer);
    boutons->addWidget(simuler);
    boutons->addWidget(aide);

    auto* l = new QVBoxLayout(this);
    l->addLayout(grille);
    l->addWidget(erreurs, 1);
    l->addLayout(boutons);
}

void BGene::SetLine(short index, const QString& texte)
{
    if (index >= 1 && index <= 3)
        lignes[index - 1]->setText(texte);
    else if (index == 6)
        erreurs->addItem(new ElementTrie(texte));
}

QString BGene::Line(short index) const
{
    // Any index other than 1 to 3 returns an empty string.
    return index >= 1 && index <= 3 ? lignes[index - 1]->text() : QString();
}

void BGene::EnableRun(unsigned flags)
{
    // For example, flags 3 enable both buttons, and flags 2 enable only Simuler.
    executer->setEnabled(flags & 1u);
    simuler->setEnabled(flags & 2u);
}

void BGene::ShowErrors(const std::vector<std::string>& labels)
{
    erreurs->setEnabled(true);
    for (const auto& e : labels)
        erreurs->addItem(new ElementTrie(VersQString(e)));
}

void BGene::AjouteErreur(const QString& message)
{
    erreurs->setEnabled(true);
    SetLine(6, message);
}

void BGene::AjouteEntrees(const std::vector<EntreeGeneration>& entrees)
{
    erreurs->setEnabled(true);
    for (const auto& e : entrees) {
        auto* item = new ElementTrie(VersQString(e.texte));
        if (!e.elements.empty()) {
            // The index is taken before push_back, so it is the new vector's position: the first
            // entry that has elements gets 0. Entries without elements carry no data, and Choisit
            // ignores them.
            item->setData(Qt::UserRole, static_cast<int>(elements.size()));
            item->setToolTip(QStringLiteral("Cliquer pour montrer l'élément dans le grafcet"));
            elements.push_back(e.elements);
        }
        erreurs->addItem(item);
    }
    // Wide enough for the entries, which say where they are: as wide as the
    // longest one, within half of the screen.
    const QScreen* ecran = screen();
    // Without a screen, the cap falls back to 640 pixels.
    const int plafond = ecran ? ecran->availableGeometry().width() / 2 : 640;
    // Content width plus the scroll bar, both frame edges and 8 pixels: with 500 of content, a
    // 16-pixel bar and frames of 1, this gives 526.
    const int largeur = erreurs->sizeHintForColumn(0) + erreurs->verticalScrollBar()->sizeHint().width()
                        + 2 * erreurs->frameWidth() + 8;
    // The list only ever widens, up to the cap; a narrower batch of entries never shrinks it.
    if (largeur > erreurs->minimumWidth()) {
        erreurs->setMinimumWidth(std::min(largeur, plafond));
        adjustSize();
    }
}

void BGene::Choisit(QListWidgetItem* item)
{
    bool ok = false;
    // A null item gives -1, and an item with no stored index makes toInt fail, so neither emits.
    const int i = item ? item->data(Qt::UserRole).toInt(&ok) : -1;
    if (ok && i >= 0 && i < static_cast<int>(elements.size()))
        emit ElementsChoisis(elements[static_cast<std::size_t>(i)]);
}

QStringList BGene::Errors() const
{
    QStringList l;
    // The labels come back in the list's sorted order, not in the order they were added.
    for (int i = 0; i < erreurs->count(); ++i)
        l << erreurs->item(i)->text();
    return l;
}

void BGene::Lance(int id)
{
    // The dialog goes first, then the command runs, as a posted command
    // would: a run that waits in its own loop finds the dialog closed.
    close();
    emit Commande(id);
}
