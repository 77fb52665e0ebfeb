#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "Commandes.h"
#include "SelectionCible.h"

class Interlocuteur;
class QPrinter;
class ServicesImpression;
class VerificationImprimante;
class veldraFrame;
class veldraMDIClient;
class veldraMDIChild;
class GestionnaireDocuments;
class CommandeGeneration;
class DepotCopies;
class QTimer;

// The application: the target card and operative part chosen (kept in the
// settings file), the frame with its MDI client and document manager, the
// printer and the printing counter, and the application's own commands.
class veldraApp : public QObject, public CibleCommandes {
    Q_OBJECT
public:
    // Everything the application asks or tells the user goes through
    // `interlocuteur` (none: the real dialogs and message boxes), which it
    // gives the document manager, the views, the nomenclature windows, the
    // target dialogs and the printing.
    explicit veldraApp(Interlocuteur* interlocuteur = nullptr);
    ~veldraApp() override;

    // Builds the frame (the main window) without showing it.
    void InitMainWindow();
    // Shows the frame and runs the event loop until it closes; the files
    // named (the command line's) open once the frame is up.
    int Run(const QStringList& fichiers = {});
    // Opens each file as the open dialog would, with its messages for one
    // that cannot be opened: diagrams, nomenclatures (the target one opens
    // once however many are named), in order.
    void OuvreFichiers(const QStringList& fichiers);
    // At start: the recovery copies an editor that stopped unexpectedly
    // left are offered back (one dialog listing them); those recovered open
    // as changed diagrams, those ignored stay for the next start, those
    // deleted are gone. Run does it before opening the files named.
    void ProposeRecuperation();
    // At start: what was found wrong with the settings and the data (a
    // file that cannot be read, a damaged one, a missing data directory),
    // in one message; nothing when all is well. Run does it first.
    void SignaleDonnees();
    // The recovery copies: every `intervalle` milliseconds (30 s; only the
    // tests ask for another, through VELDRA_ESSAI_INTERVALLE_COPIES), when
    // another window becomes active and when the application loses focus.
    static constexpr int INTERVALLE_COPIES = 30000;
    DepotCopies* Depot() const { return depot.get(); }
    // The frame's size and place go into the settings file (done when the
    // application quits); the next start puts the frame back there.
    void RetientFenetre();
    static constexpr const char* CLE_FENETRE = "SOFTWARE\\NORIM\\VELDRA\\FENETRE";
    // The frame's place at a first start (or when the place kept is off
    // the screens): its usual size, smaller on a small screen, so that the
    // whole window with the title bar and borders the window manager adds
    // (at most BORDS) lies inside `disponible`, the free area of the screen
    // it opens on, centred there.
    static QRect PremierePlace(const QRect& disponible);
    static constexpr QSize TAILLE_HABITUELLE{1000, 720};
    static constexpr QMargins BORDS{10, 36, 10, 10};

    char Carte() const { return carte; }
    const std::string& NomPop() const { return nomPop; }
    veldraFrame* Frame() const { return frame.get(); }
    GestionnaireDocuments* Gestionnaire() const { return gestionnaire.get(); }
    veldraMDIClient* Client() const { return client; }
    int CompteurImpression() const { return compteurImpression; }
    ServicesImpression* Impression() const { return impression.get(); }
    CommandeGeneration* Generation() const { return generation.get(); }

    bool Execute(int id) override;
    bool Etat(int id, EtatCommande& etat) override;

    // The card and operative-part commands.
    void ChoisitCarte();
    void ChoisitPartieOperative();
    // The card, operative part and data directory selected.
    SelectionCible Cible() const;

private:
    void ErreurReglages(const QString& texte);
    // The operative part chosen (empty: none), kept in the settings and shown.
    void MetPartie(const std::string& nom);
    std::unique_ptr<Interlocuteur> interlocuteurQt;
    Interlocuteur& interlocuteur;
    // The card of the settings, read again: another window may have changed it.
    short CarteRelue();
    char carte = 0;
    std::string nomPop;
    // The data directory of the settings, read at start and after each choice.
    std::string donnees;
    veldraMDIClient* client = nullptr;
    std::unique_ptr<GestionnaireDocuments> gestionnaire;
    std::unique_ptr<CommandeGeneration> generation;
    std::unique_ptr<veldraFrame> frame;
    int compteurImpression = 0;
    // The printer (created on first use) and the check of the default printer.
    std::unique_ptr<ServicesImpression> impression;
    std::unique_ptr<VerificationImprimante> verification;
    std::unique_ptr<DepotCopies> depot;
    // The problems found in the settings and the data at start, not told yet.
    QStringList constats;
    // The settings file could not be read: it is not written at start or at the end.
    bool reglagesIntouchables = false;
    QTimer* minuterieCopies = nullptr;
};
