#pragma once

#include <QDialog>
#include <QList>

#include "recuperation/DepotCopies.h"

class QComboBox;
class QTreeWidget;

// The offer, at start, of the diagrams an editor that stopped unexpectedly
// left unsaved: one line per copy with its diagram's name, its file (or
// "Sans titre") and the date and time of the copy, and for each what to do
// with it. "Plus tard" keeps them all for the next start.
class DialogueRecuperation : public QDialog {
    Q_OBJECT
public:
    enum Choix { RECUPERER = 0, IGNORER = 1, SUPPRIMER = 2 };

    DialogueRecuperation(const QList<DepotCopies::Copie>& copies, QWidget* parent = nullptr);

    int Nombre() const { return static_cast<int>(choix.size()); }
    Choix ChoixDe(int i) const;
    void MetChoix(int i, Choix c);
    // The text of the i-th line, as shown: name, file, date.
    QString Ligne(int i) const;

    // "13/12/2026 à 00:41:05", in the local time.
    static QString Date(const QDateTime& date);

private:
    QTreeWidget* liste = nullptr;
    QList<QComboBox*> choix;
};
