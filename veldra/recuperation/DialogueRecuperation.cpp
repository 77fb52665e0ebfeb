/*
 * Builds the dialog that lists abandoned recovery copies, one row per copy with its title, its
 * path or "Sans titre", and its local date. Each row gets a combo box with three choices. The rows
 * and the boxes in `choix` are appended in the same loop, so index i names both, in the order of
 * the list given. The caller reads each row's choice with ChoixDe and may preset it with MetChoix.
 * Ligne gives a row's text joined by dashes.
 */
#include "recuperation/DialogueRecuperation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cible/ControlesCible.h"

DialogueRecuperation::DialogueRecuperation(const QList<DepotCopies::Copie>& copies, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Récupération des grafcets non enregistrés"));
    auto* disposition = new QVBoxLayout(this);
    // The wording is singular only for exactly one copy.
    auto* texte = new QLabel(
        copies.size() == 1
            ? QStringLiteral("Veldra s'est arrêté sans que ce grafcet ait été enregistré. Une copie de "
                             "récupération en a été gardée.")
            : QStringLiteral("Veldra s'est arrêté sans que ces grafcets aient été enregistrés. Une copie de "
                             "récupération de chacun a été gardée."),
        this);
    texte->setWordWrap(true);
    disposition->addWidget(texte);
    auto* aide = new QLabel(
        QStringLiteral("« Récupérer » rouvre le grafcet tel qu'il était lors de la copie, comme un document "
                       "modifié : son fichier n'est remplacé que lorsque vous l'enregistrez. « Ignorer » garde "
                       "la copie, proposée de nouveau au prochain démarrage. « Supprimer » l'efface "
                       "définitivement."),
        this);
    aide->setWordWrap(true);
    disposition->addWidget(aide);

    liste = new QTreeWidget(this);
    liste->setObjectName(QStringLiteral("copies"));
    liste->setColumnCount(4);
    liste->setHeaderLabels({QStringLiteral("Grafcet"), QStringLiteral("Fichier"), QStringLiteral("Copie du"),
                            QStringLiteral("Que faire")});
    liste->setRootIsDecorated(false);
    // Rows cannot be selected: the only thing a user changes is the combo box in the last column.
    liste->setSelectionMode(QAbstractItemView::NoSelection);
    for (const DepotCopies::Copie& c : copies) {
        auto* ligne = new QTreeWidgetItem(liste, {c.titre, c.chemin.isEmpty() ? QStringLiteral("Sans titre") : c.chemin,
                                                  Date(c.date)});
        ligne->setToolTip(1, ligne->text(1));
        auto* boite = new QComboBox(liste);
        // The order of these items is the Choix value: ChoixDe casts currentIndex to Choix, and
        // MetChoix sets the index from it.
        boite->addItems({QStringLiteral("Récupérer"), QStringLiteral("Ignorer"), QStringLiteral("Supprimer")});
        liste->setItemWidget(ligne, 3, boite);
        // The box is appended in step with its row, so choix[i] belongs to topLevelItem(i).
        choix << boite;
    }
    liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    liste->header()->setStretchLastSection(false);
    liste->setMinimumWidth(620);
    disposition->addWidget(liste);

    auto* boutons = new QDialogButtonBox(this);
    boutons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("1"));
    boutons->addButton(QStringLiteral("Plus tard"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    boutons->addButton(QStringLiteral("Aide"), QDialogButtonBox::HelpRole)->setObjectName(QStringLiteral("998"));
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // "Plus tard" rejects the dialog; reading the choices is left to the caller in either case.
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    disposition->addWidget(boutons);
    controlescible::AttacheAide(this, QStringLiteral("index.html#recuperation"));
}

DialogueRecuperation::Choix DialogueRecuperation::ChoixDe(int i) const
{
    // An index with no box (value gives null) counts as IGNORER.
    return static_cast<Choix>(choix.value(i) ? choix[i]->currentIndex() : IGNORER);
}

void DialogueRecuperation::MetChoix(int i, Choix c)
{
    // Indexes outside the rows are ignored.
    if (i >= 0 && i < choix.size())
        choix[i]->setCurrentIndex(c);
}

QString DialogueRecuperation::Ligne(int i) const
{
    const QTreeWidgetItem* l = liste->topLevelItem(i);
    // A missing row gives an empty string.
    return l ? l->text(0) + " — " + l->text(1) + " — " + l->text(2) : QString();
}

QString DialogueRecuperation::Date(const QDateTime& date)
{
    // The stored date is shown in local time, as "dd/MM/yyyy à HH:mm:ss".
    const QDateTime locale = date.toLocalTime();
    return locale.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") + locale.toString(QStringLiteral("HH:mm:ss"));
}
