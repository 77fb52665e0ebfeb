#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "Commandes.h"
#include "SelectionCible.h"

class BGene;
class QWidget;
class TGrafDoc;
class veldraWindowView;

// The commands of generation and runs: "Generer" (303) on the active
// diagram view, "E&xécution" (304) on the selected card and "&Simulation"
// (305). The generation dialog's run buttons come straight here. A run is
// enabled only for a diagram whose generated code still matches it, and
// the run on a card only when a card is selected.
class CommandeGeneration : public QObject, public CibleCommandes {
    Q_OBJECT
public:
    // cadre: the frame, over which the run window opens.
    explicit CommandeGeneration(QWidget* cadre);

    // What the commands need from the application: the active diagram
    // view (null when none), the selected card read again from the
    // settings, and the selected target for the generation.
    std::function<veldraWindowView*()> vueCourante;
    std::function<short()> carte;
    std::function<SelectionCible()> cible;
    // The folder where "tmp.txt" is written; empty: the current directory.
    QString dossier;
    // "Generer" with a card and part that do not go together (a card
    // changed, a part removed): this is told why (the command line's
    // sentence) and whether the card itself is unknown, so that the
    // application asks for a card or a part; true when a new choice was
    // made, and the generation goes on with it if it now holds.
    std::function<bool(const QString& raison, bool carteInconnue)> cibleRefusee;

    bool Execute(int id) override;
    bool Etat(int id, EtatCommande& etat) override;

signals:
    // A generation or a run is over: the command states may have changed.
    void Fait();

private:
    QWidget* cadre;
};

// The "Generer" command of the diagram view: compiles the document's diagram
// for the selected card and operative part, shows the passes and the errors
// in a new generation dialog (opened modeless over `vue`, which is also its
// parent), writes the program text to "tmp.txt" in `dossier` (the current
// directory for the editor) and keeps it in the document with its generated
// flag. Returns the dialog, which deletes itself when closed (hold it in a
// QPointer); null when the document has no diagram. The view is repainted:
// the elements in error are marked.
BGene* GenereDepuis(QWidget* vue, TGrafDoc& document, const SelectionCible& cible, const QString& dossier);

// The run commands of the MDI client: opens the run window over `cadre`
// (the frame) for the document and the card (0 for the simulation), with
// the editor's screen drawing for the chart, and waits in a modal loop until
// the window is closed. `vue` is the active diagram view. The run window
// deletes itself; the document is left as it was.
void LanceExecution(QWidget* cadre, TGrafDoc* document, short carte, QWidget* vue);
