#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "SelectionCible.h"

class Interlocuteur;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The common ground of the element dialogs: the dialog face, the OK (object
// name "1") and Cancel ("2") buttons under a separator, with "Aide" ("998")
// for the dialogs that have a help page, the line that says why a character
// was refused ("refus"), and Execute, which
// runs the dialog through its interlocutor and answers 1 when it was closed
// by OK, 2 otherwise. Each dialog writes the caller's value in accept(), that is only
// when OK closes it.
class DialogueElement : public QDialog {
    Q_OBJECT
public:
    int Execute();

    // What the dialog works with, given by whoever runs it (the view, or the
    // dialog that opens this one): the interlocutor that runs the dialogs it
    // opens (the receptivity dialog from the action dialog's condition
    // button, the action dialog from the action list, the name list from the
    // receptivity and action dialogs), and the selected target whose signal
    // names the name lists offer. Without an interlocutor they run modally.
    void MetContexte(Interlocuteur* interlocuteur, const SelectionCible& cible);

protected:
    // Called once the context is given: a dialog that shows something of
    // the target reads it here.
    virtual void ContexteChange() {}

    // `taillePolice`: the point size of the dialog face "Norim Fonts".
    DialogueElement(QWidget* parent, const QString& titre, int taillePolice);

    // Opens `d` through the interlocutor, giving it this dialog's context
    // when it is an element dialog: 1 for OK, 2 otherwise.
    int Ouvre(QDialog& d);
    // Adds the refusal line, the separator and the OK and Cancel buttons at
    // the bottom of `l`; with `aide` (a help page and its anchor,
    // "texte.html#receptivite"), the "Aide" button, which opens the help
    // window there, as Shift+F1 does.
    void AjouteOkAnnuler(QBoxLayout* l, const QString& aide = QString());
    // Says `message` in the dialog's refusal line, with a beep; the line
    // goes at the next change of a guarded edit.
    void Signale(const QString& message);
    void EffaceSignal();
    // Refuses, as they are typed or pasted, the characters a chart's text
    // cannot hold, and says why in the refusal line.
    void Garde(QLineEdit* edit);
    // Checked at OK, for what reached the edit some other way: false, and
    // the refusal said, when `texte` has a character a chart cannot hold
    // that was not in `affiche` (the text shown at opening).
    bool Ecrivable(const QString& texte, const QString& affiche);
    // Horizontal and vertical lengths of `n` dialog units in the dialog's face.
    int Unites(int n) const;
    int UnitesV(int n) const;

    Interlocuteur* interlocuteur = nullptr;
    SelectionCible cible;
    QPushButton* ok = nullptr;
    QPushButton* annuler = nullptr;
    QLabel* refus = nullptr;
};

// What a text edit gives back: the caller's original bytes when the text
// shown was left as it was (so that opening and confirming a dialog never
// alters a text, even one with bytes that have no character), else the
// bytes of the edited text.
std::string TexteRelu(const QString& actuel, const QString& affiche, const std::string& origine);
