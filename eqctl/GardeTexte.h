#pragma once

#include <QString>
#include <QValidator>

#include "eqctl_global.h"

class QLineEdit;

// What a chart's texts can hold: the characters of the code page
// (Windows-1252) and the three equation codes, shown as their arrows and
// overline. Anything else would be written as "?": the edits refuse it as it
// comes in, and say which character and why.

// The first character of `texte` (a whole character, even outside the basic
// plane) that a chart's text cannot hold, unless it is among `deja` (the
// characters that were there already); empty when there is none.
EQCTL_EXPORT QString CaractereRefuse(const QString& texte, const QString& deja = QString());

// What the user is told about `caractere`: refused as it was typed or
// pasted (`aLaSaisie`, nothing was inserted), or found in the text at OK.
EQCTL_EXPORT QString MessageRefus(const QString& caractere, bool aLaSaisie = true);

// The guard of a line edit: typing, pasting, dropping or an input method
// bringing a character a chart cannot hold leaves the text as it was, and
// Refuse names the character. U+FFFD, which stands for a byte of a file
// that has no character, may be in the text the program puts in: it is let
// through, and the dialog that stores the text checks it at OK.
class EQCTL_EXPORT GardeTexte : public QValidator {
    Q_OBJECT
public:
    explicit GardeTexte(QObject* parent = nullptr);

    State validate(QString& texte, int& position) const override;

    // Puts a new guard on `edit` and returns it.
    static GardeTexte* Garde(QLineEdit* edit);

signals:
    // A change was refused because of `caractere`.
    void Refuse(const QString& caractere) const;
};
