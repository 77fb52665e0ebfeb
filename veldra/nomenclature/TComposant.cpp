/*
 * Builds and runs the component edit dialog: two length-limited line edits in group boxes, a
 * separator and three buttons, laid out at a fixed size. The constructor shows the record's label
 * and designation and keeps them as displayed; accept compares the edits with those kept texts,
 * refuses an invalid change through the interlocutor, and writes only the changed fields back
 * before closing.
 */
#include "nomenclature/TComposant.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ConversionTexte.h"
#include "Interlocuteur.h"


namespace {

// Each field is a group box titled `titre` holding one line edit; both get the given identifiers
// as object names, the box is added to `l`, and the edit is returned for the caller to keep.
QLineEdit* Champ(QWidget* parent, const QString& titre, const char* idCadre, const char* idEdit,
                 int limite, QVBoxLayout* l)
{
    auto* cadre = new QGroupBox(titre, parent);
    cadre->setObjectName(QString::fromLatin1(idCadre));
    auto* dedans = new QHBoxLayout(cadre);
    auto* edit = new QLineEdit(cadre);
    edit->setObjectName(QString::fromLatin1(idEdit));
    edit->setMaxLength(limite);
    dedans->addWidget(edit);
    l->addWidget(cadre);
    return edit;
}

QPushButton* Bouton(QWidget* parent, const QString& texte, const char* id)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(id));
    return b;
}

} // namespace

TComposant::TComposant(Interlocuteur& i, QWidget* parent, composant* c, int /*modele*/)
    : QDialog(parent), interlocuteur(i), record(c)
{
    setWindowTitle(QStringLiteral("Edition de composant"));
    auto* l = new QVBoxLayout(this);
    // The edits take what the record's fields can hold, so that a record's
    // text is always shown whole.
    label = Champ(this, QStringLiteral("Label"), "103", "101", sizeof(composant::label) - 1, l);
    designation = Champ(this, QStringLiteral("Désignation"), "104", "102",
                        sizeof(composant::designation) - 1, l);
    designation->setMinimumWidth(designation->fontMetrics().averageCharWidth() * 40);

    auto* separateur = new QFrame(this);
    separateur->setFrameShape(QFrame::HLine);
    separateur->setFrameShadow(QFrame::Sunken);
    l->addWidget(separateur);

    auto* ok = Bouton(this, QStringLiteral("OK"), "1");
    ok->setDefault(true);
    auto* annuler = Bouton(this, QStringLiteral("Annuler"), "2");
    auto* aide = Bouton(this, QStringLiteral("Aide"), "998");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {ok, annuler, aide})
        boutons->addWidget(b);
    l->addLayout(boutons);
    // SetFixedSize makes the dialog take its layout's size and keeps the user from resizing it.
    l->setSizeConstraint(QLayout::SetFixedSize);

    // Without a record both edits start empty, and since accept compares with these texts, an
    // untouched empty label is then accepted.
    if (record) {
        labelAffiche = VersQString(LitChamp(record->label));
        designationAffichee = VersQString(LitChamp(record->designation));
    }
    label->setText(labelAffiche);
    designation->setText(designationAffichee);
    label->selectAll();
    label->setFocus();
}

int TComposant::Execute()
{
    return interlocuteur.Dialogue(*this);
}

void TComposant::accept()
{
    // An unchanged text is never checked, so a stored label longer than 9 characters can still be
    // confirmed as it is. The checks run in order (empty label, long label, long designation);
    // only the first failure is shown, and focus goes to the edit at fault.
    const bool labelChange = label->text() != labelAffiche;
    const bool designationChange = designation->text() != designationAffichee;
    QString refus;
    QLineEdit* fautif = label;
    if (labelChange && label->text().isEmpty()) {
        refus = QStringLiteral("Le label ne peut pas être vide.");
    } else if (labelChange && label->text().size() > LONGUEUR_LABEL) {
        refus = QStringLiteral("Le label ne peut pas dépasser %1 caractères.").arg(LONGUEUR_LABEL);
    } else if (designationChange && designation->text().size() > LONGUEUR_DESIGNATION) {
        refus = QStringLiteral("La désignation ne peut pas dépasser %1 caractères.")
                    .arg(LONGUEUR_DESIGNATION);
        fautif = designation;
    }
    if (!refus.isEmpty()) {
        // A warning box over the dialog.
        interlocuteur.Avertissement(this, QStringLiteral("Edition de composant"), refus);
        fautif->setFocus();
        return;
    }
    // Without a record, OK closes after the checks and writes nothing.
    if (record) {
        if (labelChange)
            EcritChamp(record->label, VersOctets(label->text()));
        if (designationChange)
            EcritChamp(record->designation, VersOctets(designation->text()));
    }
    QDialog::accept();
}
