#pragma once

#include <QMainWindow>
#include <map>

#include "Commandes.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMdiSubWindow;
class QToolBar;
class veldraMDIClient;
class veldraMDIChild;
class veldraWindowView;
class GestionnaireDocuments;
class MenuFenetres;

// The decorated MDI frame: menu bar, top toolbar, tool palette, status bar
// with its zoom text, and the MDI client. Every menu item and button is one
// QAction per command id; a command goes to the active view first, then to
// the generation and run commands, the MDI client, the document manager and
// the application, and a command
// none of them handles is disabled. The enabling pass runs when a window is
// activated, when documents change, when a menu opens and after each command.
class veldraFrame : public QMainWindow {
    Q_OBJECT
public:
    veldraFrame(CibleCommandes& application, veldraMDIClient* client, GestionnaireDocuments& gestionnaire,
                CibleCommandes& generation);
    ~veldraFrame() override;

    QAction* Action(int id) const;
    QToolBar* BarreOutils() const { return barre; }
    QToolBar* Palette() const { return palette; }
    QLabel* TexteZoom() const { return texteZoom; }
    // The status bar's text of the active view's gesture, or of its tool.
    QLabel* TexteGeste() const { return texteGeste; }
    veldraMDIClient* Client() const { return client; }
    // The open windows listed at the end of "&Fenetre".
    MenuFenetres* Fenetres() const { return fenetres; }

    // Runs a command as a menu item or button would.
    void Commande(int id);
    void MetAJourCommandes();
    // The caption of a menu item, by command id (the card and operative-part items).
    void ChangeLibelle(int id, const QString& libelle);
    // The zoom the zoom buttons of the toolbar ask for (the one down).
    short ZoomDesBoutons() const;
    // Presses the palette button of the view's mode and tool.
    void SuitPalette(veldraWindowView* vue);
    // The recent files' items of "&Fichier" follow the list of the settings.
    void MetAJourRecents();

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QAction* Cree(int id, const QString& libelle, const QString& raccourci = {});
    void ConstruitMenus();
    void ConstruitBarres();
    void ConstruitRaccourcis();
    void ConstruitBarreEtat();
    void EnfantActive(QMdiSubWindow* s);
    // The caption a command's enabler gave it (the undo commands name the
    // change), with its access key and shortcut, and its hint.
    void MetLibelle(QAction* a, int id, const EtatCommande& etat);
    // The reason a disabled command gives in its status text and tooltip;
    // empty: its usual texts back.
    void MetRaison(QAction* a, const QString& raison);
    // The status bar's zoom text: the zoom of the active diagram view (left
    // as it is when no diagram view is active).
    void MontreZoom();
    // The status text of the view's gesture; when it has none, the status
    // tip of its palette button (the tool's general hint).
    void MontreGeste(veldraWindowView* vue);

    CibleCommandes& app;
    veldraMDIClient* client;
    GestionnaireDocuments& gestionnaire;
    CibleCommandes& generation;
    std::map<int, QAction*> actions;
    QToolBar* barre = nullptr;
    QToolBar* palette = nullptr;
    QActionGroup* groupeZoom = nullptr;
    QActionGroup* groupePalette = nullptr;
    QLabel* texteZoom = nullptr;
    QLabel* texteGeste = nullptr;
    QAction* separateurRecents = nullptr;
    MenuFenetres* fenetres = nullptr;
};
