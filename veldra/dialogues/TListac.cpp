/*
 * Lists the signal names of the target's operative part. `genre` is passed as the direction to
 * LitNbEl and LitNom. Each item shows the converted name and keeps the raw bytes in UserRole.
 * accept copies the selected item's bytes to the caller.
 */
#include "dialogues/TListac.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ConversionTexte.h"
#include "SelectionCible.h"
#include "conteneurs/POpera.h"

namespace {

// This holds the text shown, used for sorting, and the bytes read, which are handed back.
struct Nom {
    QString affiche;
    std::string octets;
};

} // namespace

TListac::TListac(QWidget* parent, int genre, std::string* n, const SelectionCible& cible, int /*modele*/)
    : DialogueElement(parent,
                      genre == 1 ? QStringLiteral("Liste des Actions")
                                 : QStringLiteral("Liste des Réceptivité"),
                      9),
      nom(n)
{
    auto* l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);
    liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("101"));
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    liste->setFixedSize(Unites(80), UnitesV(66));
    // A double-click picks the name, as in every list of a desktop.
    connect(liste, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* element) {
        // The item is made current and selected first, so accept finds it among the selected
        // items.
        liste->setCurrentItem(element);
        element->setSelected(true);
        accept();
    });
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(liste);
    centre->addStretch(1);
    l->addLayout(centre);
    AjouteOkAnnuler(l);

    std::vector<Nom> noms;
    {
        // The operative part is needed only while the names are read, so it is released at the end
        // of this block.
        const POpera pop(cible.carte, cible.nomPop, cible.donnees);
        const short sens = static_cast<short>(genre);
        // When the count is zero or negative, the loop reads no names.
        const short nombre = pop.LitNbEl(sens);
        for (short i = 0; i < nombre; ++i) {
            char label[16] = {}; // a label holds at most 15 characters
            pop.LitNom(i, sens, label);
            // A name is converted for display, and its bytes are kept unchanged.
            noms.push_back({VersQString(label), label});
        }
    }
    // Sorted as a list box sorts: without regard to case, then by case.
    std::stable_sort(noms.begin(), noms.end(), [](const Nom& a, const Nom& b) {
        const int c = QString::compare(a.affiche, b.affiche, Qt::CaseInsensitive);
        // A case-insensitive tie is broken by plain comparison, and the stable sort keeps the read
        // order of identical names. "a", "B", "A" become "A", "a", "B".
        return c != 0 ? c < 0 : a.affiche < b.affiche;
    });
    for (const auto& n : noms) {
        auto* element = new QListWidgetItem(n.affiche, liste);
        element->setData(Qt::UserRole, QByteArray::fromStdString(n.octets));
    }
}

void TListac::accept()
{
    const auto choix = liste->selectedItems();
    // With no item selected, the caller's string keeps its value.
    if (nom && !choix.isEmpty())
        *nom = choix.front()->data(Qt::UserRole).toByteArray().toStdString();
    DialogueElement::accept();
}
