/*
 * Edits one action line "action\tcondition". The constructor splits the caller's line at the first
 * tab. The action goes into an upper-case EditeurLigne, and FixeCondition keeps the condition
 * bytes and shows them on a button. EditeCondition opens TEquation on the condition and ListeNoms
 * inserts an output name picked in TListac. accept rebuilds the line and adds a tab and the
 * condition only when there is one.
 */
#include "dialogues/TEAction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ConversionTexte.h"
#include "dialogues/Editeurs.h"
#include "dialogues/TEquation.h"
#include "dialogues/TListac.h"

TEAction::TEAction(QWidget* parent, std::string* l, int /*modele*/)
    : DialogueElement(parent, QStringLiteral("Action"), 9), ligne(l)
{
    auto* lv = new QVBoxLayout(this);
    lv->setSizeConstraint(QLayout::SetFixedSize);

    auto* groupeAction = new QGroupBox(QStringLiteral("Action"), this);
    groupeAction->setObjectName(QStringLiteral("104"));
    auto* la = new QVBoxLayout(groupeAction);
    edit = new EditeurLigne(Casse::Majuscules, groupeAction);
    edit->setObjectName(QStringLiteral("101"));
    edit->setMinimumWidth(Unites(74));
    la->addWidget(edit);
    // The one thing students mix up here: a value makes the action stored.
    auto* genre =
        new QLabel(QStringLiteral("VOYANT=1 : action mémorisée ; VOYANT seul : action continue."), groupeAction);
    genre->setObjectName(QStringLiteral("aideGenre"));
    la->addWidget(genre);
    lv->addWidget(groupeAction);

    auto* groupeCondition = new QGroupBox(QStringLiteral("Condition"), this);
    groupeCondition->setObjectName(QStringLiteral("105"));
    auto* lc = new QVBoxLayout(groupeCondition);
    boutonCondition = new QPushButton(groupeCondition);
    boutonCondition->setObjectName(QStringLiteral("102"));
    boutonCondition->setAutoDefault(false);
    boutonCondition->setMinimumWidth(Unites(87));
    connect(boutonCondition, &QPushButton::clicked, this, &TEAction::EditeCondition);
    lc->addWidget(boutonCondition);
    lv->addWidget(groupeCondition);

    auto* liste = new QPushButton(QStringLiteral("Liste des actions"), this);
    liste->setObjectName(QStringLiteral("103"));
    liste->setAutoDefault(false);
    connect(liste, &QPushButton::clicked, this, &TEAction::ListeNoms);
    auto* ll = new QHBoxLayout;
    ll->addStretch(1);
    ll->addWidget(liste);
    ll->addStretch(1);
    lv->addLayout(ll);
    AjouteOkAnnuler(lv, QStringLiteral("texte.html#action"));
    Garde(edit);

    // The action up to the first tab, the condition after it.
    const std::string texte = ligne ? *ligne : std::string();
    const auto tab = texte.find('\t');
    // With no tab, find gives npos and substr(0, npos) keeps the whole text as the action.
    origineAction = texte.substr(0, tab);
    FixeCondition(tab == std::string::npos ? std::string() : texte.substr(tab + 1));
    afficheAction = VersQString(origineAction);
    // Typing stops at 255 characters; a longer action from the diagram is shown whole.
    edit->setMaxLength(std::max<int>(255, static_cast<int>(afficheAction.size())));
    edit->setText(afficheAction);
    edit->setFocus();
}

void TEAction::FixeCondition(const std::string& c)
{
    // The stored condition keeps its bytes. Only the caption is converted for display.
    condition = c;
    QString legende = VersQString(c);
    legende.replace(QLatin1Char('&'), QStringLiteral("&&")); // not a mnemonic
    boutonCondition->setText(legende);
}

void TEAction::EditeCondition()
{
    // The receptivity dialog works on a copy, so a cancel leaves the condition as it was.
    std::string equation = condition;
    TEquation dialogue(this, &equation);
    if (Ouvre(dialogue) == 1)
        FixeCondition(equation == "1" ? std::string() : equation);
    // Focus goes back to the action edit, because clicking the button took it.
    edit->setFocus();
}

// Genre 1 lists the outputs. Insere puts the name in at the caret, or only beeps when the length
// limit leaves no room.
void TEAction::ListeNoms()
{
    std::string nom;
    TListac liste(this, 1, &nom, cible);
    if (Ouvre(liste) == 1 && !nom.empty())
        edit->Insere(VersQString(nom));
    edit->setFocus();
}

void TEAction::accept()
{
    // A refused text leaves the dialog open, and the caller's line is unchanged.
    if (!Ecrivable(edit->text(), afficheAction))
        return;
    if (ligne) {
        // The rebuilt action comes from the current text, the text first shown and the original
        // bytes, not from the display text alone.
        std::string texte = TexteRelu(edit->text(), afficheAction, origineAction);
        if (!condition.empty())
            texte += '\t' + condition;
        *ligne = texte;
    }
    DialogueElement::accept();
}
