#pragma once

#include <QMessageBox>
#include <QString>

class QDialog;
class QPrinter;
class QWidget;

// Everything the editor asks or tells the user goes through here: its
// dialogs, its message boxes, the names of files to open or save, the print
// and page setup dialogs. The application makes the real one and gives it
// to what needs it (document manager, views, nomenclature windows, target
// dialogs, printing); the tests give a fake one that records what was asked
// and answers without an event loop. Texts, titles, icons and buttons are
// the caller's: the interlocutor only shows them.
class Interlocuteur {
public:
    virtual ~Interlocuteur() = default;

    // A dialog, run modally: 1 when it was closed by OK, 2 otherwise.
    virtual int Dialogue(QDialog& dialogue) = 0;

    // A message box with its icon, caption, text and buttons, over `parent`
    // (none: a box of its own); `defaut` is the button Enter presses. Gives
    // the button pressed (Escape gives the escape button, as a box does).
    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                                const QString& texte,
                                                QMessageBox::StandardButtons boutons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaut = QMessageBox::NoButton) = 0;

    // The name of a file to open, among `filtres` (";;" between them);
    // empty when the user cancelled.
    virtual QString NomAOuvrir(QWidget* parent, const QString& titre, const QString& filtres) = 0;
    // The name to save under, starting from `suggestion`; `suffixe` is added
    // to a name typed without one. With several filters, choosing one
    // changes the ending of the proposed name to match. Empty when the user
    // cancelled.
    virtual QString NomAEnregistrer(QWidget* parent, const QString& titre, const QString& suggestion,
                                    const QString& filtres, const QString& suffixe) = 0;

    // The print dialog on `imprimante` (its settings are changed there):
    // true when accepted.
    virtual bool DialogueImpression(QPrinter& imprimante, QWidget* parent) = 0;
    // The page setup dialog on `imprimante`: true when accepted.
    virtual bool DialogueMiseEnPage(QPrinter& imprimante, QWidget* parent) = 0;

    // The usual boxes of the editor, all through Message.
    QMessageBox::StandardButton Question(QWidget* parent, const QString& titre, const QString& texte,
                                         QMessageBox::StandardButtons boutons,
                                         QMessageBox::StandardButton defaut = QMessageBox::NoButton)
    {
        return Message(parent, QMessageBox::Question, titre, texte, boutons, defaut);
    }
    void Information(QWidget* parent, const QString& titre, const QString& texte)
    {
        Message(parent, QMessageBox::Information, titre, texte);
    }
    void Avertissement(QWidget* parent, const QString& titre, const QString& texte)
    {
        Message(parent, QMessageBox::Warning, titre, texte);
    }
    void Erreur(QWidget* parent, const QString& titre, const QString& texte)
    {
        Message(parent, QMessageBox::Critical, titre, texte);
    }
};

// The real one: Qt's modal dialogs and message boxes.
class InterlocuteurQt : public Interlocuteur {
public:
    int Dialogue(QDialog& dialogue) override;
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                        const QString& texte, QMessageBox::StandardButtons boutons,
                                        QMessageBox::StandardButton defaut) override;
    QString NomAOuvrir(QWidget* parent, const QString& titre, const QString& filtres) override;
    QString NomAEnregistrer(QWidget* parent, const QString& titre, const QString& suggestion, const QString& filtres,
                            const QString& suffixe) override;
    bool DialogueImpression(QPrinter& imprimante, QWidget* parent) override;
    bool DialogueMiseEnPage(QPrinter& imprimante, QWidget* parent) override;
};
