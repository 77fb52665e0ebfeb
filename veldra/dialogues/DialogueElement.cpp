/*
 * The shared base of the element dialogs. The constructor sets the title and the dialog face.
 * AjouteOkAnnuler builds the refusal line and the buttons, and Garde, Signale and EffaceSignal
 * show and clear refusals. Execute and Ouvre run a dialog through the interlocutor given by
 * MetContexte, or through a temporary InterlocuteurQt when none was given. MetContexte must
 * therefore come before Ouvre for nested dialogs to inherit the interlocutor and target.
 */
#include "dialogues/DialogueElement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ConversionTexte.h"
#include "FenetreAide.h"
#include "GardeTexte.h"
#include "Interlocuteur.h"


DialogueElement::DialogueElement(QWidget* parent, const QString& titre, int taillePolice)
    : QDialog(parent)
{
    setWindowTitle(titre);
    QFont police = QApplication::font();
    // The application's family follows as the fallback when the named face is not installed.
    police.setFamilies({QStringLiteral("Norim Fonts"), QApplication::font().family()});
    police.setPointSize(taillePolice);
    setFont(police);
}

int DialogueElement::Execute()
{
    if (interlocuteur)
        return interlocuteur->Dialogue(*this);
    return InterlocuteurQt().Dialogue(*this);
}

void DialogueElement::MetContexte(Interlocuteur* i, const SelectionCible& c)
{
    interlocuteur = i;
    cible = c;
    ContexteChange();
}

int DialogueElement::Ouvre(QDialog& d)
{
    // Only element dialogs receive the context; any other QDialog is run as it is.
    if (auto* element = qobject_cast<DialogueElement*>(&d))
        element->MetContexte(interlocuteur, cible);
    if (interlocuteur)
        return interlocuteur->Dialogue(d);
    return InterlocuteurQt().Dialogue(d);
}

void DialogueElement::AjouteOkAnnuler(QBoxLayout* l, const QString& aide)
{
    // Signale and EffaceSignal test this pointer, so dialogs that never call AjouteOkAnnuler get a
    // beep but no refusal line.
    refus = new QLabel(this);
    refus->setObjectName(QStringLiteral("refus"));
    refus->setTextFormat(Qt::PlainText);
    refus->setWordWrap(true);
    QPalette rouge = refus->palette();
    rouge.setColor(QPalette::WindowText, QColor(160, 0, 0));
    refus->setPalette(rouge);
    refus->hide();
    l->addWidget(refus);

    auto* separateur = new QFrame(this);
    separateur->setFrameShape(QFrame::HLine);
    separateur->setFrameShadow(QFrame::Sunken);
    l->addWidget(separateur);

    ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    // As the default button, OK receives the Return that EditeurEquation ignores.
    ok->setDefault(true);
    annuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(ok);
    boutons->addStretch(1);
    boutons->addWidget(annuler);
    boutons->addStretch(1);
    if (!aide.isEmpty()) {
        auto* bouton = new QPushButton(QStringLiteral("Aide"), this);
        bouton->setObjectName(QStringLiteral("998"));
        // Not auto-default, so Return goes to OK even while this button has focus.
        bouton->setAutoDefault(false);
        connect(bouton, &QPushButton::clicked, this, [this, aide] { FenetreAide::Montre(this, aide); });
        FenetreAide::Raccourci(this, aide);
        boutons->addWidget(bouton);
        boutons->addStretch(1);
    }
    l->addLayout(boutons);
}

void DialogueElement::Signale(const QString& message)
{
    QApplication::beep();
    if (!refus)
        return;
    // As wide as the dialog already is (a narrow one a little wider): the
    // dialog grows down, its controls stay where they were.
    if (refus->isHidden() && layout()) {
        const QMargins marges = layout()->contentsMargins();
        refus->setFixedWidth(std::max(layout()->sizeHint().width() - marges.left() - marges.right(), Unites(120)));
    }
    refus->setText(message);
    refus->show();
}

void DialogueElement::EffaceSignal()
{
    if (refus)
        refus->hide();
}

void DialogueElement::Garde(QLineEdit* edit)
{
    // A refused keystroke shows the refusal line, and the next text change hides it again.
    connect(GardeTexte::Garde(edit), &GardeTexte::Refuse, this,
            [this](const QString& caractere) { Signale(MessageRefus(caractere)); });
    connect(edit, &QLineEdit::textChanged, this, &DialogueElement::EffaceSignal);
}

bool DialogueElement::Ecrivable(const QString& texte, const QString& affiche)
{
    const QString caractere = CaractereRefuse(texte, affiche);
    // An empty result means the text holds no refused character.
    if (caractere.isEmpty())
        return true;
    Signale(MessageRefus(caractere, false));
    return false;
}

int DialogueElement::Unites(int n) const
{
    // One unit is a quarter of the average character width. At 8 pixels, Unites(160) is 160 × 8 /
    // 4 = 320.
    return n * fontMetrics().averageCharWidth() / 4;
}

int DialogueElement::UnitesV(int n) const
{
    // One vertical unit is an eighth of the line height. At 16 pixels, UnitesV(8) is 16.
    return n * fontMetrics().height() / 8;
}

std::string TexteRelu(const QString& actuel, const QString& affiche, const std::string& origine)
{
    // The comparison is against the text shown at opening, not against the bytes.
    return actuel == affiche ? origine : VersOctets(actuel);
}
