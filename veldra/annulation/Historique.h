#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <string>
#include <utility>
#include <vector>

class TGrafDoc;
class veldraWindowView;

// The undo history of one diagram document: each change a user makes (a
// gesture of the mouse, a text accepted in an element dialog, an editing
// command) is one step, which keeps the chart's state before and after it
// (the bytes of the diagram file followed by what the editing relies on
// beside them: the last deletion, which "Annuler" recovers, and the
// counters; compressed). Undoing and redoing put that state back, so the
// file written afterwards is byte for byte the one written then.
//
// A change is noticed when a gesture or a command that announced an edit
// ends, by comparing the chart with the state the last step left: one that
// changed nothing takes no step. The document's modified flag follows the steps: back at the
// state last saved, the document is unchanged again.
class Historique : public QObject {
    Q_OBJECT
public:
    // The steps kept: beyond, the oldest is forgotten.
    static constexpr int LIMITE = 200;

    // The state of the document's chart now is where the history starts,
    // as saved (the view has read the file).
    explicit Historique(TGrafDoc& doc, QObject* parent = nullptr);
    ~Historique() override;
    Historique(const Historique&) = delete;
    Historique& operator=(const Historique&) = delete;

    // A view on the document: its gestures and commands are the steps, and
    // it follows each undo and redo (what it had in progress and its
    // selection are given up, since they point at the elements replaced).
    void Suit(veldraWindowView* vue);

    // A gesture or a command that may change the chart begins and ends;
    // whatever changed in between is one step, named `nom` ("l'ajout
    // d'une étape"), or the first name given when they nest.
    void Commence(const QString& nom);
    void Termine();
    // The chart was changed: outside a gesture, that is a step at once.
    void Signale();

    // False when there is nothing to undo (or redo), or while a gesture is
    // in progress.
    bool Defaire();
    bool Refaire();
    bool PeutDefaire() const { return profondeur == 0 && pile.canUndo(); }
    bool PeutRefaire() const { return profondeur == 0 && pile.canRedo(); }
    // The name of the change that undoing (redoing) would take back
    // ("l'ajout d'une étape"); empty when none.
    QString NomDefaire() const { return pile.undoText(); }
    QString NomRefaire() const { return pile.redoText(); }

    // The document was written: its chart now is the saved state.
    void Enregistre();

    const QUndoStack& Pile() const { return pile; }

signals:
    // A step was taken, undone or redone, or the saved state moved: the
    // modified flag, the title and the undo commands follow.
    void Change();

private:
    friend class Changement;
    // Takes a step when the chart differs from the state the last one left.
    void Constate(const QString& nom);
    // Puts a state kept by a step back into the chart and the views.
    void Restaure(const QByteArray& compresse);
    // The modified flag is what the steps say.
    void Synchronise();

    TGrafDoc& doc;
    QUndoStack pile;
    std::vector<QPointer<veldraWindowView>> vues;
    // The chart's state when the last step was taken (empty when it could
    // not be taken), the length of its diagram file part, and the same
    // compressed, as the steps share it.
    std::string courant;
    std::size_t fichierCourant = 0;
    std::pair<short, short> compteurs;
    QByteArray courantCompresse;
    // Gestures in progress, their name, the modified flag before them, and
    // whether an edit was announced during them.
    int profondeur = 0;
    QString nomEnCours;
    bool saleAvant = false;
    bool signale = false;
    bool restauration = false;
};
