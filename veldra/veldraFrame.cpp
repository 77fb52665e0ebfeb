/*
 * Builds the main window from tables of menu items, toolbar buttons, palette tools and keys, each
 * command being one QAction made once by Cree and kept in `actions` by id. An action, a key or a
 * menu item runs Commande, which offers the id along a chain of command targets, the active view
 * first and the application last, then updates the palette, the gesture and zoom texts and the
 * enabled states. MetAJourCommandes asks the same chain for each action's state, caption and
 * disabled reason. Signals from the MDI client, the document manager and each new view keep the
 * status bar and palette in step with the active view.
 */
#include "veldraFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include "ConversionTexte.h"
#include "FichiersRecents.h"
#include "GestionnaireDocuments.h"
#include "Icones.h"
#include "MenuFenetres.h"
#include "Textes.h"
#include "veldraMDIChild.h"
#include "veldraMDIClient.h"
#include "vue/veldraWindowView.h"

veldraFrame::veldraFrame(CibleCommandes& a, veldraMDIClient* c, GestionnaireDocuments& g, CibleCommandes& gen)
    : app(a), client(c), gestionnaire(g), generation(gen)
{
    setWindowTitle(QStringLiteral("veldra"));
    setWindowIcon(IconeApplication());
    setCentralWidget(client);
    setAcceptDrops(true);
    // Menus come first: they create the command actions that ConstruitBarres then fetches through
    // Action, which would give null for an id not yet created.
    ConstruitMenus();
    ConstruitBarres();
    ConstruitRaccourcis();
    ConstruitBarreEtat();

    // Activating a window, or none (a null window), brings the palette, the status texts and the
    // enabled states into line with it.
    connect(client, &QMdiArea::subWindowActivated, this, &veldraFrame::EnfantActive);
    connect(client, &veldraMDIClient::FichiersDeposes, this,
            [this](const QStringList& l) { gestionnaire.OuvreFichiersDeposes(l); });
    connect(&gestionnaire, &GestionnaireDocuments::DocumentsChanges, this, &veldraFrame::MetAJourCommandes);
    connect(&gestionnaire, &GestionnaireDocuments::RecentsChanges, this, &veldraFrame::MetAJourRecents);
    // Each new view is wired when it is made: its zoom text goes straight to the status bar, while
    // its gesture and mode texts show only when it is the current view, so a view in the
    // background cannot overwrite the active one's status.
    connect(&gestionnaire, &GestionnaireDocuments::VueCreee, this,
            [this](veldraMDIChild*, veldraWindowView* vue) {
                connect(vue, &veldraWindowView::ZoomAffiche, texteZoom, &QLabel::setText);
                connect(vue, &veldraWindowView::TexteEtat, this, [this, vue] {
                    if (vue == gestionnaire.VueCourante())
                        MontreGeste(vue);
                });
                // A mode change moves the palette button even for a view that is not current, and
                // the enabled states are recomputed.
                connect(vue, &veldraWindowView::ModeChange, this, [this, vue] {
                    SuitPalette(vue);
                    if (vue == gestionnaire.VueCourante())
                        MontreGeste(vue);
                    MetAJourCommandes();
                });
                // The new view's own zoom (the one of the button that was
                // down when it was made).
                texteZoom->setText(QStringLiteral("Zoom %1").arg(vue->LZoom()));
                SuitPalette(vue);
                MontreGeste(vue);
                MetAJourCommandes();
            });
    // New views take their starting zoom from the toolbar's zoom buttons through this callback.
    gestionnaire.zoomDemande = [this] { return ZoomDesBoutons(); };
    // First pass: before any document exists, commands that no target claims start disabled.
    MetAJourCommandes();
}

veldraFrame::~veldraFrame()
{
    // The client and its children go after this object's own part is gone:
    // their last signals must not reach it.
    disconnect(client, nullptr, this, nullptr);
    // The document manager is held by reference only, so its signals are cut here too.
    disconnect(&gestionnaire, nullptr, this, nullptr);
    // Nor theirs the window list.
    delete fenetres;
}

QAction* veldraFrame::Action(int id) const
{
    // Null for an id that was never passed to Cree.
    const auto it = actions.find(id);
    return it == actions.end() ? nullptr : it->second;
}

QAction* veldraFrame::Cree(int id, const QString& libelle, const QString& raccourci)
{
    // The reference into the map makes a null entry on first use and the action is made only then,
    // so calling Cree again for an id just refreshes its texts and keeps its single connection to
    // Commande.
    QAction*& a = actions[id];
    if (!a) {
        a = new QAction(this);
        a->setData(id);
        a->setObjectName(QStringLiteral("cmd-%1").arg(id));
        connect(a, &QAction::triggered, this, [this, id] { Commande(id); });
    }
    // The shortcut text shows right of the caption, as in the menu resource.
    a->setText(raccourci.isEmpty() ? libelle : libelle + "\t" + raccourci);
    // The shortcut is kept apart so that MetLibelle can rebuild the caption when an enabler
    // renames the command; the text after the tab only shows the key, the QShortcuts of
    // ConstruitRaccourcis make it work.
    a->setProperty("raccourci", raccourci);
    const QString indication = textes::Indication(id);
    a->setStatusTip(indication);
    // Without a hint, the tooltip falls back to the caption.
    a->setToolTip(indication.isEmpty() ? libelle : indication);
    return a;
}

void veldraFrame::ConstruitMenus()
{
    struct Article {
        int id; // 0: separator
        const char* libelle;
        const char* raccourci;
    };
    struct Menu {
        const char* titre;
        int indication; // the id of the pop-up's hint
        std::vector<Article> articles;
    };
    // These menus go on the bar before "Generer" and those of the second loop below after it, so
    // the bar reads left to right in table order.
    const std::vector<Menu> menus = {
        {"&Fichier", 24330,
         {{cmd::NOUVEAU, "&Nouveau", ""},
          {cmd::OUVRIR, "&Ouvrir...", ""},
          {cmd::FERMER, "&Fermer", ""},
          {0, "", ""},
          {cmd::SAUVEGARDER, "&Sauvegarder", ""},
          {cmd::SAUVEGARDER_SOUS, "Sauvegarder &sous...", ""},
          {cmd::EXPORTER, "&Exporter...", ""},
          {0, "", ""},
          {cmd::APERCU, "Aperçu avant Impression", ""},
          {cmd::IMPRIMER, "&Imprimer...", ""},
          {cmd::CONFIGURER_IMPRESSION, "Configurer l'impression ...", ""},
          {0, "", ""},
          {cmd::QUITTER, "Quitter", "Alt+F4"}}},
        {"&Editer", 24320,
         {{cmd::DEFAIRE, "&Défaire", "Ctrl+Z"},
          {cmd::REFAIRE, "&Refaire", "Ctrl+Y"},
          {cmd::ANNULER, "&Annuler", "Alt+BkSp"},
          {0, "", ""},
          {cmd::COUPER, "&Couper", "Ctrl+X"},
          {cmd::COPIER, "&Copier ...", "Ctrl+Ins"},
          {cmd::COLLER, "&Coller", "Ctrl+V"},
          {0, "", ""},
          {cmd::TOUT_EFFACER, "Tout effacer", "Ctrl+Del"},
          {cmd::EFFACER, "&Effacer", "Del"},
          {0, "", ""},
          {cmd::COPIER_VERS, "Copier vers...", ""},
          {0, "", ""},
          {cmd::NUMEROTATION, "Numérotation", ""}}},
        {"&Afficher", 299,
         {{cmd::ZOOM1, "Zoom &1&", "F1"}, {cmd::ZOOM2, "Zoom &2&", "F2"}, {cmd::ZOOM3, "Zoom &3&", "F3"}}},
        {"&Cible", 305,
         {{cmd::CARTE, "Item", ""}, {0, "", ""}, {cmd::PARTIE_OPERATIVE, "Item", ""}}},
        {"&Nomenclature", 307, {{cmd::NOMENCLATURE_CIBLE, "&Cible", ""}, {cmd::NOMENCLATURE_GRAFCET, "Grafcet", ""}}},
    };
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.titre));
        menu->menuAction()->setStatusTip(textes::Indication(m.indication));
        // A greyed run command says why in its tooltip.
        menu->setToolTipsVisible(true);
        // Each menu recomputes the enabled states as it opens, so its items are current even if no
        // other pass ran since the last change.
        connect(menu, &QMenu::aboutToShow, this, &veldraFrame::MetAJourCommandes);
        for (const Article& a : m.articles) {
            // The recent files' actions and their separator go in just before Quitter, after the
            // last separator of Fichier.
            if (a.id == cmd::QUITTER) {
                // The recently opened files, above "Quitter" (hidden while
                // the list is empty).
                for (int i = cmd::FICHIER_RECENT_PREMIER; i <= cmd::FICHIER_RECENT_DERNIER; ++i)
                    menu->addAction(Cree(i, QString()));
                separateurRecents = menu->addSeparator();
            }
            if (a.id == 0)
                menu->addSeparator();
            else
                menu->addAction(Cree(a.id, QString::fromUtf8(a.libelle), QString::fromUtf8(a.raccourci)));
        }
    }
    // Needs separateurRecents, set above, to hide the separator while the list is empty.
    MetAJourRecents();
    // "Generer" is a command of the menu bar itself.
    // Its key is said in its tooltip: on the menu bar a caption shows whole.
    QAction* generer = Cree(cmd::GENERER, QStringLiteral("Generer"));
    generer->setToolTip(QStringLiteral("Generer (F9)"));
    menuBar()->addAction(generer);
    for (const Menu& m : std::vector<Menu>{
             {"&Mode", 303, {{cmd::EXECUTION, "E&xécution", ""}, {cmd::SIMULATION, "&Simulation", ""}}},
             {"&Fenetre", 24360,
              {{cmd::CASCADE, "&Cascade", ""}, {cmd::MOSAIQUE, "&Mosaïque", ""}, {cmd::TOUT_FERMER, "Tout fermer", ""}}},
             {"&Aide", 2008, {{cmd::A_PROPOS, "&A propos de...", ""}, {cmd::AIDE, "VELDRA", ""}}}}) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.titre));
        menu->menuAction()->setStatusTip(textes::Indication(m.indication));
        // A greyed run command says why in its tooltip.
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, &veldraFrame::MetAJourCommandes);
        for (const Article& a : m.articles)
            menu->addAction(Cree(a.id, QString::fromUtf8(a.libelle), QString::fromUtf8(a.raccourci)));
        // The hint id picks out the Fenetre menu, whose window list MenuFenetres adds; the
        // destructor deletes it.
        if (m.indication == 24360)
            fenetres = new MenuFenetres(*menu, *client);
    }
}

void veldraFrame::MetAJourRecents()
{
    const QStringList liste = FichiersRecents::Liste();
    for (int i = 0; i < FichiersRecents::MAXIMUM; ++i) {
        // Ids with no action created are skipped.
        QAction* a = Action(cmd::FICHIER_RECENT_PREMIER + i);
        if (!a)
            continue;
        // Items past the list's length are hidden: with 2 files only the first two show.
        const bool present = i < liste.size();
        a->setVisible(present);
        if (present) {
            // "&1 complet.gra", the whole path in the status bar.
            QString nom = QFileInfo(liste[i]).fileName();
            // An ampersand would be read as an access key: "a&b.gra" becomes "&1 a&&b.gra", shown
            // as "1 a&b.gra" with 1 as the key.
            nom.replace(QLatin1Char('&'), QStringLiteral("&&"));
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(nom));
            a->setStatusTip(liste[i]);
            a->setToolTip(liste[i]);
        }
    }
    if (separateurRecents)
        separateurRecents->setVisible(!liste.isEmpty());
}

void veldraFrame::ChangeLibelle(int id, const QString& libelle)
{
    // Unlike Cree, the caption replaces the whole text with no shortcut part and the tooltip
    // follows it; an unknown id does nothing.
    if (QAction* a = Action(id)) {
        a->setText(libelle);
        a->setToolTip(libelle);
    }
}

void veldraFrame::ConstruitBarres()
{
    barre = new QToolBar(QStringLiteral("Barre d'outils"), this);
    barre->setObjectName(QStringLiteral("32041"));
    barre->setMovable(false);
    for (int id : {cmd::NOUVEAU, cmd::OUVRIR, cmd::SAUVEGARDER})
        barre->addAction(Action(id));
    barre->addSeparator();
    barre->addAction(Action(cmd::ANNULER));
    barre->addAction(Action(cmd::DEFAIRE));
    barre->addAction(Action(cmd::REFAIRE));
    barre->addSeparator();
    barre->addAction(Action(cmd::IMPRIMER));
    barre->addAction(Action(cmd::APERCU));
    barre->addSeparator();
    // The group is exclusive, so checking one zoom button unchecks the others; ZoomDesBoutons and
    // the check in MetAJourCommandes rely on that.
    groupeZoom = new QActionGroup(this);
    for (int id : {cmd::ZOOM1, cmd::ZOOM2, cmd::ZOOM3}) {
        QAction* a = Action(id);
        a->setCheckable(true);
        groupeZoom->addAction(a);
        barre->addAction(a);
    }
    // Zoom 2 is down at start, the same zoom ZoomDesBoutons gives when neither 1 nor 3 is checked.
    Action(cmd::ZOOM2)->setChecked(true);
    for (int id : {cmd::NOUVEAU, cmd::OUVRIR, cmd::SAUVEGARDER, cmd::ANNULER, cmd::DEFAIRE, cmd::REFAIRE,
                   cmd::IMPRIMER, cmd::APERCU, cmd::ZOOM1, cmd::ZOOM2, cmd::ZOOM3})
        Action(id)->setIcon(IconeCommande(id));
    addToolBar(Qt::TopToolBarArea, barre);

    palette = new QToolBar(QStringLiteral("Palette"), this);
    palette->setObjectName(QStringLiteral("palette"));
    palette->setOrientation(Qt::Vertical);
    palette->setMovable(false);
    groupePalette = new QActionGroup(this);
    static const char* const noms[] = {
        "Étape initiale", "Étape", "Transition", "Divergence en OU", "Convergence en OU",
        "Divergence en ET", "Convergence en ET", "Renvoi", "Macro-étape", "Étape d'entrée",
        "Étape de sortie"};
    static const char* const modes[] = {"Sélection", "Effacement", "Texte", "Liaison"};
    // Palette actions are also made by Cree, so they run through Commande like menu items and are
    // found in `actions` by id.
    auto ajoute = [this](int id, const char* nom) {
        QAction* a = Cree(id, QString::fromUtf8(nom));
        // Hovering a palette button names it in the status bar too.
        if (a->statusTip().isEmpty())
            a->setStatusTip(QString::fromUtf8(nom));
        a->setIcon(IconeCommande(id));
        a->setCheckable(true);
        groupePalette->addAction(a);
        palette->addAction(a);
    };
    // Mode k sits at MODE_SELECTION + k and tool k at OUTIL_PREMIER + k, for 4 modes and 11 tools,
    // the layout SuitPalette and MontreGeste read back.
    for (int k = 0; k < 4; ++k)
        ajoute(cmd::MODE_SELECTION + k, modes[k]);
    for (int k = 0; k <= 10; ++k)
        ajoute(cmd::OUTIL_PREMIER + k, noms[k]);
    addToolBar(Qt::LeftToolBarArea, palette);
}

void veldraFrame::ConstruitRaccourcis()
{
    // The accelerator table: the keys work wherever the focus is in the frame.
    const struct {
        QKeySequence touche;
        int id;
    } touches[] = {
        {QKeySequence(Qt::Key_Delete), cmd::EFFACER},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), cmd::COUPER},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), cmd::COPIER},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), cmd::COLLER},
        {QKeySequence(Qt::CTRL | Qt::Key_Delete), cmd::TOUT_EFFACER},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), cmd::ANNULER},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), cmd::DEFAIRE},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), cmd::REFAIRE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), cmd::REFAIRE},
        {QKeySequence(Qt::Key_F3), cmd::ZOOM3},
        {QKeySequence(Qt::Key_F2), cmd::ZOOM2},
        {QKeySequence(Qt::Key_F1), cmd::ZOOM1},
        // The keys every desktop user tries first, beside the table above
        // (Ctrl+W is the document window's own close key).
        {QKeySequence(Qt::CTRL | Qt::Key_N), cmd::NOUVEAU},
        {QKeySequence(Qt::CTRL | Qt::Key_O), cmd::OUVRIR},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::SAUVEGARDER},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), cmd::SAUVEGARDER_SOUS},
        {QKeySequence(Qt::CTRL | Qt::Key_P), cmd::IMPRIMER},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), cmd::AIDE},
        {QKeySequence(Qt::Key_F9), cmd::GENERER},
    };
    // Keys are QShortcuts rather than action shortcuts, so two keys can lead to one command, as
    // Ctrl+Y and Ctrl+Shift+Z both do for REFAIRE.
    for (const auto& t : touches) {
        auto* raccourci = new QShortcut(t.touche, this);
        raccourci->setContext(Qt::WindowShortcut);
        const int id = t.id;
        connect(raccourci, &QShortcut::activated, this, [this, id] {
            // States are refreshed first, since none may have been computed since the last change;
            // a key for a disabled or unknown command then does nothing.
            MetAJourCommandes();
            if (QAction* a = Action(id); a && a->isEnabled())
                Commande(id);
        });
    }
    // Alt+F4 skips the enabled check, as the Quitter item is always enabled.
    auto* quitter = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(quitter, &QShortcut::activated, this, [this] { Commande(cmd::QUITTER); });
}

void veldraFrame::ConstruitBarreEtat()
{
    texteZoom = new QLabel(this);
    texteZoom->setObjectName(QStringLiteral("zoom"));
    texteZoom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    texteZoom->setAlignment(Qt::AlignCenter);
    // Sized for "Zoom 2" plus padding, so the permanent label keeps one width for each
    // single-digit zoom.
    texteZoom->setMinimumWidth(texteZoom->fontMetrics().horizontalAdvance(QStringLiteral("Zoom 2")) + 16);
    statusBar()->addPermanentWidget(texteZoom);
    // A status tip (a menu item, a palette button) hides it while it shows.
    texteGeste = new QLabel(this);
    texteGeste->setObjectName(QStringLiteral("geste"));
    // A minimum of 1 lets the label shrink below its text's width instead of widening the status
    // bar.
    texteGeste->setMinimumWidth(1);
    statusBar()->addWidget(texteGeste, 1);
}

short veldraFrame::ZoomDesBoutons() const
{
    // Falls back to 2 when neither 1 nor 3 is checked.
    if (Action(cmd::ZOOM1)->isChecked())
        return 1;
    if (Action(cmd::ZOOM3)->isChecked())
        return 3;
    return 2;
}

void veldraFrame::Commande(int id)
{
    // Closing goes through closeEvent, which can refuse.
    if (id == cmd::QUITTER) {
        close();
        return;
    }
    // The first target whose Execute returns true stops the chain; a null current view is skipped,
    // and an id no target claims does nothing.
    CibleCommandes* chaine[] = {gestionnaire.VueCourante(), &generation, client, &gestionnaire, &app};
    for (CibleCommandes* c : chaine) {
        if (c && c->Execute(id))
            break;
    }
    // The command may have changed the view's mode or tool, so the palette and gesture text follow
    // it.
    if (veldraWindowView* vue = gestionnaire.VueCourante()) {
        SuitPalette(vue);
        MontreGeste(vue);
    }
    // Whatever handled the command (a new document, a zoom), the text ends
    // as the active view's zoom.
    MontreZoom();
    MetAJourCommandes();
}

void veldraFrame::MontreZoom()
{
    if (veldraWindowView* vue = gestionnaire.VueCourante())
        texteZoom->setText(QStringLiteral("Zoom %1").arg(vue->LZoom()));
}

void veldraFrame::MontreGeste(veldraWindowView* vue)
{
    QString texte;
    if (vue) {
        // The gesture's own text wins; without one, the status tip of the palette button for the
        // view's mode or tool is shown.
        texte = vue->IndiceCourant().texte;
        if (texte.isEmpty()) {
            const int id = vue->LMode() == 0 ? cmd::OUTIL_PREMIER + vue->LTool()
                                             : cmd::MODE_SELECTION + vue->LMode() - 1;
            if (QAction* a = Action(id))
                texte = a->statusTip();
        }
    }
    // A null view clears the text.
    texteGeste->setText(texte);
}

void veldraFrame::MetAJourCommandes()
{
    CibleCommandes* chaine[] = {gestionnaire.VueCourante(), &generation, client, &gestionnaire, &app};
    for (auto& [id, a] : actions) {
        // Quitter is always enabled and no target is asked about it.
        if (id == cmd::QUITTER) {
            a->setEnabled(true);
            continue;
        }
        EtatCommande etat;
        bool gere = false;
        for (CibleCommandes* c : chaine) {
            if (c && c->Etat(id, etat)) {
                gere = true;
                break;
            }
        }
        // An unclaimed command is disabled; a claimed one is enabled only when its target says so.
        a->setEnabled(gere && etat.actif);
        if (gere && !etat.libelle.empty())
            MetLibelle(a, id, etat);
        // A reason shows only for a claimed, disabled command; every other case passes an empty
        // reason, which brings the usual texts back.
        MetRaison(a, gere && !etat.actif ? QString::fromStdString(etat.raison) : QString());
        // Zoom buttons and the palette keep the state of the active view.
        const bool palette = (id >= cmd::OUTIL_PREMIER && id <= cmd::OUTIL_DERNIER)
                             || (id >= cmd::MODE_SELECTION && id <= cmd::MODE_LIAISON);
        // Only checking is done here, the exclusive zoom group unchecking the others; palette
        // buttons are left to SuitPalette, which follows the view's actual mode and tool.
        if (a->isCheckable() && gere && !palette && etat.coche)
            a->setChecked(true);
    }
}

void veldraFrame::MetRaison(QAction* a, const QString& raison)
{
    // The usual texts are kept aside while a reason stands in for them.
    const QVariant usuels = a->property("textesUsuels");
    // Empty reason: the saved texts return and the property is cleared, so the next reason saves
    // afresh.
    if (raison.isEmpty()) {
        if (usuels.isValid()) {
            const QStringList t = usuels.toStringList();
            a->setStatusTip(t.value(0));
            a->setToolTip(t.value(1));
            a->setProperty("textesUsuels", QVariant());
        }
        return;
    }
    // Saved only once, because while a reason stands the current texts are the reason, not the
    // usual ones.
    if (!usuels.isValid())
        a->setProperty("textesUsuels", QStringList{a->statusTip(), a->toolTip()});
    a->setStatusTip(raison);
    a->setToolTip(raison);
}

void veldraFrame::MetLibelle(QAction* a, int id, const EtatCommande& etat)
{
    QString libelle = QString::fromStdString(etat.libelle);
    const QString raccourci = a->property("raccourci").toString();
    // The caption gets an access key on its first letter and its own ampersands doubled: "Défaire
    // A & B" with Ctrl+Z becomes "&Défaire A && B\tCtrl+Z".
    QString menu = "&" + QString(libelle).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!raccourci.isEmpty())
        menu += "\t" + raccourci;
    a->setText(menu);
    // A disabled command's hint says what it does in general.
    const QString indication = textes::Indication(id);
    // Enabled: the status tip is the caption given; disabled with a hint: the general hint, which
    // MetRaison, called after this, may still replace with a reason.
    const QString aide = etat.actif || indication.isEmpty() ? libelle : indication;
    a->setStatusTip(aide);
    a->setToolTip(raccourci.isEmpty() ? aide : aide + " (" + raccourci + ")");
}

void veldraFrame::SuitPalette(veldraWindowView* vue)
{
    if (!vue)
        return;
    // Mode 0 means a tool is in use: tool 3 gives OUTIL_PREMIER + 3, "Divergence en OU"; mode 2
    // gives MODE_SELECTION + 1, "Effacement".
    const int id = vue->LMode() == 0 ? cmd::OUTIL_PREMIER + vue->LTool()
                                     : cmd::MODE_SELECTION + vue->LMode() - 1;
    if (QAction* a = Action(id))
        a->setChecked(true);
    palette->update();
}

void veldraFrame::EnfantActive(QMdiSubWindow* s)
{
    // A null s, when no window is active, also gives a null child; only a GRAFCET view moves the
    // palette and zoom text, and any other child leaves them as they were.
    if (auto* enfant = qobject_cast<veldraMDIChild*>(s)) {
        if (veldraWindowView* vue = enfant->Vue(); vue && QString(vue->GetViewName()) == "GRAFCET") {
            SuitPalette(vue);
            texteZoom->setText(QStringLiteral("Zoom %1").arg(vue->LZoom()));
            MontreGeste(vue);
        }
    } else if (!gestionnaire.VueCourante()) {
        MontreGeste(nullptr);
    }
    MetAJourCommandes();
}

void veldraFrame::closeEvent(QCloseEvent* e)
{
    // When the manager does not close every document, the event is ignored and the frame stays
    // open.
    if (!gestionnaire.ToutFerme()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void veldraFrame::dragEnterEvent(QDragEnterEvent* e)
{
    // Any drag carrying URLs is accepted here; whether they are local files is checked on drop.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void veldraFrame::dropEvent(QDropEvent* e)
{
    const QStringList chemins = CheminsDeposes(e->mimeData());
    // A drop with no local file is left unaccepted and opens nothing.
    if (chemins.isEmpty())
        return;
    e->acceptProposedAction();
    gestionnaire.OuvreFichiersDeposes(chemins);
}
