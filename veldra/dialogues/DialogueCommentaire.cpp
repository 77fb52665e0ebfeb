/*
 * A dialog that edits one comment line. The constructor shows the caller's bytes in a guarded
 * edit. accept writes them back only when OK is pressed and no refused character is left.
 */
#include "dialogues/DialogueCommentaire.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "ConversionTexte.h"

DialogueCommentaire::DialogueCommentaire(QWidget* parent, std::string* t)
    : DialogueElement(parent, QStringLiteral("Commentaire"), 9), tampon(t)
{
    auto* l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);
    auto* invite = new QLabel(QString(), this);
    invite->setObjectName(QStringLiteral("4091"));
    l->addWidget(invite);
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("4090"));
    edit->setMinimumWidth(Unites(160));
    l->addWidget(edit);
    AjouteOkAnnuler(l);
    Garde(edit);

    // With a null buffer the edit opens empty, and accept writes nothing back.
    origine = tampon ? *tampon : std::string();
    affiche = VersQString(origine);
    // The limit never falls below the shown length. A stored comment longer than LIMITE therefore
    // opens whole instead of being cut.
    edit->setMaxLength(std::max<int>(LIMITE, static_cast<int>(affiche.size())));
    edit->setText(affiche);
    edit->selectAll();
    edit->setFocus();
}

void DialogueCommentaire::accept()
{
    if (!Ecrivable(edit->text(), affiche))
        return;
    // Untouched text gives back the stored bytes unchanged.
    if (tampon)
        *tampon = TexteRelu(edit->text(), affiche, origine);
    DialogueElement::accept();
}
