#pragma once

#include <QWidget>
#include <vector>

#include "VueGrafcet.h"
#include "seqrun_export.h"

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class Chronogramme;
class ControleurExecution;
class DiagrammeEspacePhase;
class QTabWidget;
class VueMachine;
class JournalEvolutions;
class ListeVariables;
class PanneauAttente;
class PanneauEntrees;
class PanneauSorties;
class TGrafDoc;

namespace moteur {
struct Evolution;
struct EvenementMachine;
}

// The run window: the chart of a diagram document, read-only, running the
// program of its last generation. Around the chart: the controls of the
// inputs, the outputs and memories, the run's commands (start, pause, step
// by step, reset, speed of simulated time), a timing chart, the log of the
// evolutions, what the chart is waiting for, the program text and the
// variables it uses, and the recording and replay of scenarios.
//
// When the operative part has a machine, it is drawn and animated beside
// the chart (the panel of inputs stays in a tab next to it), and the
// displacement-step diagram of its actuators sits next to the timing chart.
// Forcing and faults go to the log with their time.
//
// Without a card driver, the execution on a card (card != 0) runs the same
// simulation and says so.
//
// The editor opens it from its run commands and waits in a modal loop that
// the signal Fermee ends. The window deletes itself when it is closed; it
// never deletes the document, and it leaves its chart without active steps.
class SEQRUN_EXPORT GrafcetWindow : public QWidget {
    Q_OBJECT
public:
    // parent: the editor's frame; the window is a top-level window over it.
    // document: the diagram document to run, neither owned nor deleted; it
    //   must outlive the window (the editor's modal loop guarantees it). Null
    //   gives an empty window.
    // carte: the card code, 0 for the simulation.
    // disposition1, disposition2: the layout windows of the editor's call (a
    //   fresh empty one and the diagram view). They are accepted for that
    //   call and not used: the window lays itself out.
    GrafcetWindow(QWidget* parent, TGrafDoc* document, short carte,
                  QWidget* disposition1 = nullptr, QWidget* disposition2 = nullptr);
    ~GrafcetWindow() override;

    TGrafDoc* Document() const { return document; }
    short Carte() const { return carte; }
    VueGrafcet* Vue() const { return vue; }
    // The place of the run's controls.
    QGroupBox* PanneauExecution() const { return panneau; }
    ControleurExecution& Controleur() const { return *controleur; }
    Chronogramme* Chrono() const { return chrono; }
    VueMachine* Machine() const { return machine; }
    DiagrammeEspacePhase* Diagramme() const { return diagramme; }
    JournalEvolutions* Journal() const { return journal; }

    // What the machine's context menu and buttons do, by input label (as
    // shown): force an input to a value, release it, press or switch. False,
    // with the French reason (shown in the window too), when refused.
    bool ForceEntree(const QString& label, int valeur, QString* erreur = nullptr);
    bool LibereEntree(const QString& label, QString* erreur = nullptr);
    bool AppuieEntree(const QString& label, int valeur, QString* erreur = nullptr);

    // The editor's screen surface for the chart (see VueGrafcet).
    void SetSurface(VueGrafcet::FabriqueSurface fabrique);
    // Reads the program text, the variables and the chart from the document
    // again, and restarts the run on that program.
    void Recharge();

    // The recorded input changes, written to a scenario file. False, with
    // the French reason, when it cannot be written.
    bool EnregistreScenario(const QString& chemin, QString* erreur = nullptr);
    // Replays a scenario file from time 0. False, with the French reason
    // (shown in the window too), when it cannot be read or names unknown
    // inputs; the run is then left as it was.
    bool RejoueScenario(const QString& chemin, QString* erreur = nullptr);

    // "Simulation" for card 0, else "Exécution - carte n"; followed by the
    // document's title when it has one.
    static QString Titre(short carte, const QString& document);

signals:
    // Emitted once, when the window closes or is destroyed.
    void Fermee();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void ConstruitCommandes();
    void DefinitPistes();
    void MontreMachine();
    void ReglePanneaux();
    void Echantillonne();
    void Actualise();
    void SurEvolution(const moteur::Evolution& ev);
    void SurEvenementMachine(const moteur::EvenementMachine& ev);
    int SignalNomme(const QString& label, QString* erreur);
    bool Refus(bool fait, const QString& raison, QString* erreur);
    void MontreMessage(const QString& texte, bool erreur);
    QString NomTransition(std::uint32_t rang) const;
    void SignaleFermeture();

    TGrafDoc* document;
    short carte;
    ControleurExecution* controleur = nullptr;
    VueGrafcet* vue = nullptr;
    QPlainTextEdit* programme = nullptr;
    ListeVariables* variables = nullptr;
    PanneauEntrees* entrees = nullptr;
    PanneauSorties* sorties = nullptr;
    Chronogramme* chrono = nullptr;
    JournalEvolutions* journal = nullptr;
    PanneauAttente* attente = nullptr;
    VueMachine* machine = nullptr;
    DiagrammeEspacePhase* diagramme = nullptr;
    QTabWidget* ongletsEntrees = nullptr;
    QGroupBox* blocSorties = nullptr;
    QTabWidget* ongletsTraces = nullptr;
    QGroupBox* panneau = nullptr;
    QLabel* etat = nullptr;
    QLabel* carteSimulee = nullptr;
    QLabel* message = nullptr;
    QLabel* temps = nullptr;
    QLabel* situation = nullptr;
    QPushButton* demarrer = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* pasAPas = nullptr;
    QPushButton* reinitialiser = nullptr;
    QPushButton* enregistrer = nullptr;
    QPushButton* rejouer = nullptr;
    QComboBox* vitesse = nullptr;
    QSplitter* gauche = nullptr;
    QSplitter* droite = nullptr;
    // The chronogram's signals: a step (place index) or a signal of the binding.
    struct Piste {
        bool etape;
        int indice;
    };
    std::vector<Piste> pistes;
    bool filtreInstalle = false;
    bool machineMontree = false;
    bool montree = false;
    bool fermee = false;
};
