/*
 * Builds the controls shared by the target dialogs. Each control's object name is its numeric id,
 * so findChild can locate a control later. AjouteBoutons must run first, since AttacheAide looks
 * for the "998" Help button it may have added.
 */
#include "cible/ControlesCible.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QPushButton>

#include "FenetreAide.h"

namespace controlescible {

QPushButton* Bouton(QWidget* parent, int id, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    // The numeric object name is how AttacheAide later finds the Help button ("998").
    b->setObjectName(QString::number(id));
    // With autoDefault off, a focused button does not become the Enter target, so Enter stays on
    // OK.
    b->setAutoDefault(false);
    return b;
}

QComboBox* Liste(QWidget* parent, int id)
{
    auto* l = new QComboBox(parent);
    l->setObjectName(QString::number(id));
    l->setEditable(false);
    return l;
}

QFrame* Separateur(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QPushButton* AjouteBoutons(QDialog* dialogue, QBoxLayout* disposition, bool aide)
{
    disposition->addWidget(Separateur(dialogue));
    auto* ligne = new QHBoxLayout;
    auto* ok = Bouton(dialogue, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    auto* annuler = Bouton(dialogue, 2, QStringLiteral("Annuler"));
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    // The stretch here and the one at the end centre the OK, Cancel and Help row.
    ligne->addStretch();
    ligne->addWidget(ok);
    ligne->addWidget(annuler);
    if (aide)
        ligne->addWidget(Bouton(dialogue, 998, QStringLiteral("Aide")));
    ligne->addStretch();
    disposition->addLayout(ligne);
    return ok;
}

void AttacheAide(QDialog* dialogue, const QString& page)
{
    // The Help button exists only when AjouteBoutons was called with `aide` set; the Shift+F1
    // shortcut is attached either way.
    if (auto* aide = dialogue->findChild<QPushButton*>(QStringLiteral("998")))
        QObject::connect(aide, &QPushButton::clicked, dialogue, [dialogue, page] { FenetreAide::Montre(dialogue, page); });
    FenetreAide::Raccourci(dialogue, page);
}

} // namespace controlescible
