/*
 * Builds the run window of a generated grafcet: the chart view, the timing chart and displacement
 * diagram, the input, output, machine and waiting panels, and the execution commands, all fed by
 * one ControleurExecution. Recharge() loads the document's program into the controller and
 * rebuilds every panel. From then on, the controller's signals drive Actualise(), the log and the
 * timing chart, whose tracks (pistes) list steps then signals in the order DefinitPistes gave the
 * chart. While shown, the window filters the application's key events and gives unmodified keys to
 * the input panel. Closing or destroying it unloads the controller, clears the chart's states and
 * emits Fermee once.
 */
#include "GrafcetWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "Attente.h"
#include "Chronogramme.h"
#include "ControleurExecution.h"
#include "ConversionTexte.h"
#include "DiagrammeEspacePhase.h"
#include "EcritureFichier.h"
#include "Grafcet.h"
#include "JournalEvolutions.h"
#include "ListeVariables.h"
#include "PanneauAttente.h"
#include "PanneauEntrees.h"
#include "PanneauSorties.h"
#include "Scenario.h"
#include "VueMachine.h"
#include "doc/TGrafDoc.h"
#include "platform/Reglages.h"

using moteur::Signal;

namespace {

// Steps shown on the timing chart at first; the others can be ticked.
constexpr int ETAPES_COCHEES = 10;

// Simulated-time speeds offered by the speed list, in order; index 2 (×1) is selected at start.
const double VITESSES[] = {0.25, 0.5, 1.0, 2.0, 5.0, 10.0};

// Wraps one widget in a titled box with 4 px margins; MontreMachine() later empties or refills the
// outputs' box.
QGroupBox* Bloc(const QString& titre, QWidget* contenu)
{
    auto* b = new QGroupBox(titre);
    auto* l = new QVBoxLayout(b);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(contenu);
    return b;
}

// Whether the program reads or drives the signal: those are ticked on the
// timing chart at first.
bool Utilise(const moteur::Programme& p, const Signal& s)
{
    // An input counts as used when any term of a receptivity or condition reads it: a logic input
    // by port and mask, an analog one by port alone. Any other signal counts when an action order
    // drives it: a logic output as a plain or stored output with the same port and mask, an analog
    // one by port.
    const bool analogique = s.genre == Signal::Genre::EntreeAnalogique || s.genre == Signal::Genre::SortieAnalogique;
    if (s.genre == Signal::Genre::EntreeLogique || s.genre == Signal::Genre::EntreeAnalogique) {
        auto lit = [&](const moteur::Equation& e) {
            for (const auto& produit : e.produits)
                for (const auto& t : produit) {
                    if (!analogique && t.genre == moteur::Terme::Genre::Entree && t.indice == s.port && t.masque == s.masque)
                        return true;
                    if (analogique && t.genre == moteur::Terme::Genre::Analogique && t.indice == s.port)
                        return true;
                }
            return false;
        };
        return std::any_of(p.receptivites.begin(), p.receptivites.end(), lit)
               || std::any_of(p.conditions.begin(), p.conditions.end(), lit);
    }
    for (const auto& ordres : p.actions)
        for (const auto& o : ordres) {
            using G = moteur::Ordre::Genre;
            if (!analogique && (o.genre == G::Sortie || o.genre == G::SortieMemorisee) && o.indice == s.port
                && o.masque == s.masque)
                return true;
            if (analogique && o.genre == G::Analogique && o.indice == s.port)
                return true;
        }
    return false;
}

// The run's commands on one line when the window is wide enough, else on as
// many lines as they need: each item keeps the width of its text, so that a
// small screen never cuts a button's French. On a line, the room left goes
// where the spring was put, when the spring falls inside that line.
class LigneRepliable : public QLayout {
public:
    explicit LigneRepliable(QWidget* parent = nullptr) : QLayout(parent) {}
    // Deletes the layout items it still holds.
    ~LigneRepliable() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    // The spring sits before the next item added: the free room of its line goes just before that
    // item.
    void AjouteRessort() { ressort = static_cast<int>(elements.size()); }

    void addItem(QLayoutItem* item) override { elements.push_back(item); }
    int count() const override { return static_cast<int>(elements.size()); }
    QLayoutItem* itemAt(int i) const override
    {
        return i >= 0 && i < count() ? elements[static_cast<std::size_t>(i)] : nullptr;
    }
    // Keeps the spring on the same item: removing item 2 while the spring is at 5 moves it to 4,
    // and removing the item at the spring hands it to the following one.
    QLayoutItem* takeAt(int i) override
    {
        if (i < 0 || i >= count())
            return nullptr;
        QLayoutItem* item = elements[static_cast<std::size_t>(i)];
        elements.erase(elements.begin() + i);
        if (ressort > i)
            --ressort;
        return item;
    }
    // Asks for no expansion; its height depends on the width instead, so the parent layout calls
    // heightForWidth() and makes room for every wrapped line.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the layout: the height it would use at that width, with no item moved.
    int heightForWidth(int largeur) const override { return Dispose(QRect(0, 0, largeur, 0), false); }
    // As narrow as its widest item, each on a line of its own.
    QSize minimumSize() const override
    {
        QSize s;
        for (const QLayoutItem* item : elements)
            if (!item->isEmpty())
                s = s.expandedTo(item->sizeHint());
        const QMargins m = contentsMargins();
        return s + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    // Everything on one line.
    QSize sizeHint() const override
    {
        int largeur = 0, hauteur = 0;
        for (const QLayoutItem* item : elements) {
            if (item->isEmpty())
                continue;
            largeur += (largeur > 0 ? Espace() : 0) + item->sizeHint().width();
            hauteur = std::max(hauteur, item->sizeHint().height());
        }
        const QMargins m = contentsMargins();
        return QSize(largeur + m.left() + m.right(), hauteur + m.top() + m.bottom());
    }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        Dispose(r, true);
    }

private:
    // The layout's spacing, or 6 px when none is set.
    int Espace() const { return spacing() >= 0 ? spacing() : 6; }

    // Lays the items out in `r` (when `applique`); returns the height used.
    int Dispose(const QRect& r, bool applique) const
    {
        // Fills each line greedily with the items' preferred widths, and a first item wider than
        // the zone still gets a line of its own. In a 300 px zone with items of 120, 120 and 100
        // px and spacing 6, the first two take 120 + 126 = 246 px. The third would reach 352, so
        // it starts a second line. Hidden items take no room.
        const QRect zone = r.marginsRemoved(contentsMargins());
        int y = zone.top();
        std::size_t i = 0;
        while (i < elements.size()) {
            // The items of this line: as many as fit, at least one.
            std::size_t fin = i;
            int largeur = 0, hauteur = 0;
            for (; fin < elements.size(); ++fin) {
                const QLayoutItem* item = elements[fin];
                if (item->isEmpty())
                    continue;
                const int w = item->sizeHint().width();
                const int ajout = (largeur > 0 ? Espace() : 0) + w;
                if (largeur > 0 && largeur + ajout > zone.width())
                    break;
                largeur += ajout;
                hauteur = std::max(hauteur, item->sizeHint().height());
            }
            if (largeur == 0 && fin == elements.size())
                break; // only hidden items left
            if (applique) {
                // The room left on the line goes before the spring item when that item lies on
                // this line and is not its first; each item is centred vertically in the line's
                // height.
                const int reste = std::max(0, zone.width() - largeur);
                int x = zone.left();
                bool premier = true;
                for (std::size_t k = i; k < fin; ++k) {
                    QLayoutItem* item = elements[k];
                    if (item->isEmpty())
                        continue;
                    if (!premier && static_cast<int>(k) == ressort)
                        x += reste;
                    x += premier ? 0 : Espace();
                    premier = false;
                    const QSize s = item->sizeHint();
                    item->setGeometry(QRect(QPoint(x, y + (hauteur - s.height()) / 2), s));
                    x += s.width();
                }
            }
            y += hauteur + Espace();
            i = fin;
        }
        // The height used is the lines' heights with spacing between them, none after the last:
        // two lines of 30 px with spacing 6 use 66 px. It is 0 when nothing is shown; the margins
        // are added either way.
        const int utilise = y > zone.top() ? y - Espace() - zone.top() : 0;
        return utilise + contentsMargins().top() + contentsMargins().bottom();
    }

    std::vector<QLayoutItem*> elements;
    int ressort = -1;
};

// Widgets that must stay side by side when the line wraps.
QWidget* Groupe(std::initializer_list<QWidget*> widgets, int espace = 6)
{
    // A horizontal box without margins, so the wrapping layout moves its widgets as one item.
    auto* g = new QWidget;
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(espace);
    for (QWidget* w : widgets)
        l->addWidget(w);
    return g;
}

} // namespace

// A top-level window deleted once closed. Board 0 gives the simulation title; any other number
// appears in the title, with the simulated-board notice shown.
GrafcetWindow::GrafcetWindow(QWidget* parent, TGrafDoc* doc, short c, QWidget*, QWidget*)
    : QWidget(parent, Qt::Window), document(doc), carte(c)
{
    setObjectName(QStringLiteral("GrafcetWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    controleur = new ControleurExecution(this);
    vue = new VueGrafcet(document);

    programme = new QPlainTextEdit;
    programme->setObjectName(QStringLiteral("programme"));
    programme->setReadOnly(true);
    programme->setLineWrapMode(QPlainTextEdit::NoWrap);
    programme->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    variables = new ListeVariables;
    entrees = new PanneauEntrees(*controleur);
    sorties = new PanneauSorties(*controleur);
    chrono = new Chronogramme;
    journal = new JournalEvolutions;
    attente = new PanneauAttente;
    machine = new VueMachine(*controleur);
    diagramme = new DiagrammeEspacePhase(*controleur);
    connect(machine, &VueMachine::Message, this, [this](const QString& t) { MontreMessage(t, true); });
    // Both panels name transitions as the chart does, through NomTransition().
    journal->SetNomTransition([this](std::uint32_t r) { return NomTransition(r); });
    attente->SetNomTransition([this](std::uint32_t r) { return NomTransition(r); });

    auto* onglets = new QTabWidget;
    onglets->setObjectName(QStringLiteral("onglets"));
    onglets->addTab(attente, QStringLiteral("Ce que le grafcet attend"));
    onglets->addTab(journal, QStringLiteral("Journal"));
    onglets->addTab(programme, QStringLiteral("Programme"));
    onglets->addTab(variables, QStringLiteral("Variables"));

    // The timing chart, and beside it the displacement-step diagram when
    // the operative part has a machine.
    ongletsTraces = new QTabWidget;
    ongletsTraces->setObjectName(QStringLiteral("ongletsTraces"));
    ongletsTraces->addTab(chrono, QStringLiteral("Chronogramme"));
    ongletsTraces->addTab(diagramme, QStringLiteral("Diagramme espace-phase"));
    // The diagram skips its work while hidden, so a tab switch refreshes it for the tab now shown.
    connect(ongletsTraces, &QTabWidget::currentChanged, this, [this] { diagramme->Actualise(); });

    gauche = new QSplitter(Qt::Vertical);
    gauche->addWidget(vue);
    gauche->addWidget(ongletsTraces);
    gauche->setStretchFactor(0, 3);
    gauche->setStretchFactor(1, 2);

    // The machine, with the panel of inputs in a tab beside it; without a
    // machine, only the panel.
    ongletsEntrees = new QTabWidget;
    ongletsEntrees->setObjectName(QStringLiteral("ongletsEntrees"));
    ongletsEntrees->addTab(machine, QStringLiteral("Machine"));
    ongletsEntrees->addTab(entrees, QStringLiteral("Entrées"));

    droite = new QSplitter(Qt::Vertical);
    droite->addWidget(ongletsEntrees);
    blocSorties = Bloc(QStringLiteral("Sorties et mémoires"), sorties);
    droite->addWidget(blocSorties);
    droite->addWidget(onglets);
    droite->setStretchFactor(0, 2);
    droite->setStretchFactor(1, 2);
    droite->setStretchFactor(2, 3);

    auto* centre = new QSplitter(Qt::Horizontal);
    centre->addWidget(gauche);
    centre->addWidget(droite);
    centre->setStretchFactor(0, 3);
    centre->setStretchFactor(1, 2);

    ConstruitCommandes();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(panneau);
    l->addWidget(centre, 1);

    connect(controleur, &ControleurExecution::EtatChange, this, &GrafcetWindow::Actualise);
    connect(controleur, &ControleurExecution::Evolue, this, &GrafcetWindow::SurEvolution);
    connect(controleur, &ControleurExecution::EvenementMachine, this, &GrafcetWindow::SurEvenementMachine);
    // A reset empties the log and the timing chart and notes the initial situation at time 0.
    connect(controleur, &ControleurExecution::RemiseAZero, this, [this] {
        journal->Efface();
        chrono->Vide();
        journal->Note(0, QStringLiteral("Situation initiale"));
    });
    // Each input change adds a sample, so the chart also records inputs between evolutions.
    connect(controleur, &ControleurExecution::EntreeChangee, this, [this](int, std::int32_t) { Echantillonne(); });
    connect(controleur, &ControleurExecution::RejeuTermine, this, [this] {
        if (const moteur::Moteur* m = controleur->Moteur())
            journal->Note(m->Maintenant(), QStringLiteral("Fin du scénario"));
    });

    const QString nom =
        document ? QFile::decodeName(QByteArray::fromStdString(document->GetTitle())) : QString();
    setWindowTitle(Titre(carte, nom));
    // Room for everything on a 1366 x 768 screen, never more than the screen.
    QSize taille(1300, 720);
    // An available 1366 × 728 screen bounds the 1300 × 720 default to 1300 × 688.
    if (const QScreen* ecran = parent ? parent->screen() : QGuiApplication::primaryScreen())
        taille = taille.boundedTo(ecran->availableGeometry().size() - QSize(20, 40));
    resize(taille);
    centre->setSizes({taille.width() * 3 / 5, taille.width() * 2 / 5});
    // The chart over its timing chart; the inputs get the most room on the right.
    const int h = taille.height() - 90;
    gauche->setSizes({h * 11 / 20, h * 9 / 20});
    droite->setSizes({h * 9 / 20, h * 5 / 20, h * 6 / 20});
    // Loading comes last, once every panel exists, since Recharge() rebuilds them all.
    Recharge();
}

// A destruction after closing finds the window already marked closed, so Fermee goes out once.
GrafcetWindow::~GrafcetWindow()
{
    if (filtreInstalle)
        qApp->removeEventFilter(this);
    SignaleFermeture();
}

void GrafcetWindow::ConstruitCommandes()
{
    panneau = new QGroupBox(QStringLiteral("Exécution"));
    panneau->setObjectName(QStringLiteral("panneauExecution"));

    // Buttons do not take Enter as auto-default, and each tooltip ends with its shortcut in the
    // platform's notation.
    auto bouton = [this](const QString& texte, const char* nom, const QKeySequence& touche, const QString& aide) {
        auto* b = new QPushButton(texte);
        b->setObjectName(QString::fromLatin1(nom));
        // After the text: setting a button's text replaces its shortcut.
        b->setShortcut(touche);
        b->setToolTip(QStringLiteral("%1 (%2)").arg(aide, touche.toString(QKeySequence::NativeText)));
        b->setAutoDefault(false);
        return b;
    };
    demarrer = bouton(QStringLiteral("Démarrer [F5]"), "demarrer", QKeySequence(Qt::Key_F5),
                      QStringLiteral("Fait avancer le temps simulé"));
    pause = bouton(QStringLiteral("Pause [F6]"), "pause", QKeySequence(Qt::Key_F6),
                   QStringLiteral("Arrête le temps simulé ; les entrées font encore évoluer le grafcet"));
    pasAPas = bouton(QStringLiteral("Pas à pas [F10]"), "pasAPas", QKeySequence(Qt::Key_F10),
                     QStringLiteral("Arrête le temps et franchit une seule évolution à chaque appui"));
    reinitialiser = bouton(QStringLiteral("Réinitialiser"), "reinitialiser", QKeySequence(Qt::CTRL | Qt::Key_R),
                           QStringLiteral("Revient au temps 0 et à la situation initiale"));
    connect(demarrer, &QPushButton::clicked, controleur, &ControleurExecution::Demarre);
    connect(pause, &QPushButton::clicked, controleur, &ControleurExecution::Pause);
    connect(pasAPas, &QPushButton::clicked, controleur, &ControleurExecution::PasAPas);
    connect(reinitialiser, &QPushButton::clicked, this, [this] {
        // Cleared first: an initial situation that never settles says so again.
        MontreMessage(QString(), false);
        controleur->Reinitialise();
    });

    vitesse = new QComboBox;
    vitesse->setObjectName(QStringLiteral("vitesse"));
    vitesse->setToolTip(QStringLiteral("Vitesse du temps simulé par rapport au temps réel"));
    // Items read like "×0,25", and each carries its factor as data for SetVitesse.
    for (double v : VITESSES)
        vitesse->addItem(QStringLiteral("×") + QString::number(v).replace(QLatin1Char('.'), QLatin1Char(',')), v);
    // Selected before the connection, so choosing ×1 here makes no SetVitesse call.
    vitesse->setCurrentIndex(2);
    connect(vitesse, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { controleur->SetVitesse(vitesse->itemData(i).toDouble()); });

    temps = new QLabel;
    temps->setObjectName(QStringLiteral("temps"));
    temps->setMinimumWidth(110);
    temps->setStyleSheet(QStringLiteral("font-weight: bold"));
    situation = new QLabel;
    situation->setObjectName(QStringLiteral("situation"));

    enregistrer = new QPushButton(QStringLiteral("Enregistrer le scénario…"));
    enregistrer->setObjectName(QStringLiteral("enregistrerScenario"));
    enregistrer->setToolTip(QStringLiteral("Enregistre dans un fichier les changements d'entrées depuis le temps 0"));
    rejouer = new QPushButton(QStringLiteral("Rejouer un scénario…"));
    rejouer->setObjectName(QStringLiteral("rejouerScenario"));
    rejouer->setToolTip(QStringLiteral("Repart du temps 0 et applique les changements d'entrées d'un fichier"));
    connect(enregistrer, &QPushButton::clicked, this, [this] {
        // An empty path means the dialog was cancelled; a write error is shown in a warning.
        const QString chemin = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le scénario"),
                                                            QStringLiteral("scenario.txt"),
                                                            QStringLiteral("Scénarios (*.txt);;Tous les fichiers (*)"));
        QString erreur;
        if (!chemin.isEmpty() && !EnregistreScenario(chemin, &erreur))
            QMessageBox::warning(this, QStringLiteral("Enregistrer le scénario"), erreur);
    });
    connect(rejouer, &QPushButton::clicked, this, [this] {
        const QString chemin = QFileDialog::getOpenFileName(this, QStringLiteral("Rejouer un scénario"), QString(),
                                                            QStringLiteral("Scénarios (*.txt);;Tous les fichiers (*)"));
        QString erreur;
        if (!chemin.isEmpty() && !RejoueScenario(chemin, &erreur))
            QMessageBox::warning(this, QStringLiteral("Rejouer un scénario"), erreur);
    });

    auto* fermer = new QPushButton(QStringLiteral("Fermer"));
    fermer->setObjectName(QStringLiteral("fermer"));
    fermer->setAutoDefault(false);
    connect(fermer, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the run window, as it closes a dialog.
    fermer->setShortcut(QKeySequence(Qt::Key_Escape));
    fermer->setToolTip(QStringLiteral("Ferme la fenêtre d'exécution (Échap)"));

    etat = new QLabel;
    etat->setObjectName(QStringLiteral("etatProgramme"));
    etat->setWordWrap(true);
    carteSimulee = new QLabel(QStringLiteral("Carte simulée : aucune carte n'est pilotée"));
    carteSimulee->setObjectName(QStringLiteral("carteSimulee"));
    carteSimulee->setStyleSheet(QStringLiteral(
        "background: #fff3b0; color: #5a4500; border: 1px solid #d9b800; padding: 2px 6px; font-weight: bold"));
    // The notice shows only for a board number other than 0.
    carteSimulee->setVisible(carte != 0);
    message = new QLabel;
    message->setObjectName(QStringLiteral("messageExecution"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until MontreMessage() gets a non-empty text.
    message->hide();

    // The commands wrap onto a second line on a small screen (1024 pixels):
    // the scenario's buttons and "Fermer" go together, under the run's.
    auto* ligne1 = new LigneRepliable;
    ligne1->setSpacing(6);
    for (QWidget* w : {static_cast<QWidget*>(demarrer), static_cast<QWidget*>(pause), static_cast<QWidget*>(pasAPas),
                       static_cast<QWidget*>(reinitialiser)})
        ligne1->addWidget(w);
    auto* etiquetteVitesse = new QLabel(QStringLiteral("Vitesse :"));
    etiquetteVitesse->setBuddy(vitesse);
    ligne1->addWidget(Groupe({etiquetteVitesse, vitesse, temps}, 8));
    // The spring before the scenario group pushes it to the right end when everything fits on one
    // line.
    ligne1->AjouteRessort();
    ligne1->addWidget(Groupe({enregistrer, rejouer, fermer}));
    // The situation's sentence is long: on a line of its own with the state
    // of the program, so that the buttons stay on screen at 1366 pixels.
    auto* ligne2 = new QHBoxLayout;
    ligne2->addWidget(carteSimulee);
    ligne2->addWidget(situation);
    ligne2->addSpacing(12);
    // The program's state takes the line's leftover width and wraps.
    ligne2->addWidget(etat, 1);
    auto* l = new QVBoxLayout(panneau);
    l->setContentsMargins(6, 4, 6, 4);
    l->setSpacing(4);
    l->addLayout(ligne1);
    l->addLayout(ligne2);
    l->addWidget(message);
}

// Titre(0, "") gives "Simulation"; Titre(2, "cuve") gives "Exécution - carte 2 - cuve".
QString GrafcetWindow::Titre(short c, const QString& doc)
{
    QString t = c == 0 ? QStringLiteral("Simulation") : QStringLiteral("Exécution - carte %1").arg(c);
    if (!doc.isEmpty())
        t += QStringLiteral(" - ") + doc;
    return t;
}

void GrafcetWindow::SetSurface(VueGrafcet::FabriqueSurface fabrique) { vue->SetSurface(std::move(fabrique)); }

QString GrafcetWindow::NomTransition(std::uint32_t rang) const
{
    // By the steps around it, as the drawn chart shows it, then its receptivity.
    const moteur::Moteur* m = controleur->Moteur();
    // Without an engine the transition is named "T" and its rank, for example "T3".
    const QString nom = m ? QString::fromStdString(m->NomTransition(rang)) : QStringLiteral("T%1").arg(rang);
    Grafcet* g = document ? document->PGraf() : nullptr;
    // The rank is used as the symbol number in the drawn chart. Without such a symbol, or with an
    // empty receptivity, only the name is returned; otherwise the result is "name (receptivity)".
    SGrafcet* t = g ? g->LSymb(static_cast<short>(rang), TRANSITION) : nullptr;
    if (!t)
        return nom;
    std::string texte;
    t->LString(texte);
    return texte.empty() ? nom : QStringLiteral("%1 (%2)").arg(nom, VersQString(texte));
}

void GrafcetWindow::Recharge()
{
    // Reloads everything from the document: the program text and the variables, then the
    // controller. The controller is unloaded and the tracks cleared first, so a failed load keeps
    // nothing of the previous program.
    const std::string texte = document ? document->LGraf() : std::string();
    programme->setPlainText(VersQString(texte));
    variables->Remplit(document ? document->LVariab() : nullptr);
    Grafcet* g = document ? document->PGraf() : nullptr;
    controleur->Decharge();
    pistes.clear();
    MontreMessage(QString(), false);
    bool pret = false;
    // The run commands are offered only for a freshly generated diagram; the
    // window still says so when it is opened otherwise.
    if (!document || !g || texte.empty()) {
        etat->setText(QStringLiteral("Aucun programme : lancez d'abord la génération du grafcet."));
    } else if (!document->IsGenerer()) {
        etat->setText(QStringLiteral("Le programme n'est pas à jour ou contient des erreurs : "
                                     "relancez la génération."));
    } else {
        QString erreur;
        // The machines: the user's data directory first, then the bundled one.
        const Reglages reglages;
        // The bundled directory is added only when it differs from the user's.
        std::vector<std::string> dossiers{reglages.RepertoireDonnees()};
        if (Reglages::DonneesFournies() != dossiers.front())
            dossiers.push_back(Reglages::DonneesFournies());
        controleur->SetDossiersMachines(dossiers);
        // On failure, the error becomes the state line, in red.
        if (controleur->Charge(texte, *g, reglages.RepertoireDonnees(), erreur)) {
            etat->setText(QStringLiteral("Programme généré ; variables utilisées : %1.").arg(variables->NbVariables()));
            pret = true;
        } else {
            etat->setText(erreur);
            etat->setStyleSheet(QStringLiteral("color: #b00000"));
        }
    }
    // Called in both cases, so the machine tabs match whether or not a machine came with the
    // program.
    MontreMachine();
    if (pret) {
        // Clears any red left by an earlier failed load.
        etat->setStyleSheet(QString());
        DefinitPistes();
        entrees->Reconstruit();
        sorties->Reconstruit();
        if (!controleur->MessageMachine().isEmpty())
            MontreMessage(controleur->MessageMachine(), true);
        // Once more, now that the log and the timing chart are ready for
        // the initial evolution.
        controleur->Reinitialise();
    } else {
        // Without a program, the chart loses its run states, the tracks become empty, the panels
        // are rebuilt empty, and Actualise() disables the commands.
        if (g)
            g->RazEtat();
        DefinitPistes();
        entrees->Reconstruit();
        sorties->Reconstruit();
        journal->Efface();
        attente->Efface(QStringLiteral("Aucun programme à exécuter."));
        vue->SetSurcouche({}, {});
        Actualise();
    }
    vue->Rafraichit();
}

void GrafcetWindow::MontreMachine()
{
    // The machine tab and the diagram tab are shown only with a machine. Without one, the inputs
    // tab is selected and the traces fall back to the timing chart.
    const bool avecMachine = controleur->Machine() != nullptr;
    machine->Reconstruit();
    ongletsEntrees->setTabVisible(0, avecMachine);
    ongletsTraces->setTabVisible(1, avecMachine);
    ongletsEntrees->setCurrentIndex(avecMachine ? 0 : 1);
    if (!avecMachine)
        ongletsTraces->setCurrentIndex(0);
    // The outputs panel moves only when the machine appears or goes. Adding it as a tab takes it
    // out of its box, so removing the tab puts it back in the box's layout and shows it again.
    if (avecMachine != machineMontree) {
        machineMontree = avecMachine;
        // The machine shows its outputs itself: the outputs and memories
        // go in a tab beside it, so that the machine gets the room.
        if (avecMachine) {
            ongletsEntrees->addTab(sorties, QStringLiteral("Sorties et mémoires"));
            blocSorties->hide();
        } else {
            ongletsEntrees->removeTab(ongletsEntrees->indexOf(sorties));
            blocSorties->layout()->addWidget(sorties);
            sorties->show();
            blocSorties->show();
        }
        ReglePanneaux();
    }
}

void GrafcetWindow::ReglePanneaux()
{
    // The machine needs room. Done again once shown: before, the splitter
    // has no height to share.
    const int h = droite->height() > 100 ? droite->height() : height() - 90;
    // With a machine, the hidden outputs box gets 0: h = 600 gives 390, 0 and 210 px. Without one
    // it gives 270, 150 and 180.
    droite->setSizes(machineMontree ? QList<int>{h * 13 / 20, 0, h * 7 / 20}
                                    : QList<int>{h * 9 / 20, h * 5 / 20, h * 6 / 20});
}

int GrafcetWindow::SignalNomme(const QString& label, QString* erreur)
{
    // Returns the signal's index, or a negative value with a message when the label names no
    // signal.
    const int i = controleur->IndiceSignal(VersOctets(label));
    if (i < 0 && erreur)
        *erreur = QStringLiteral("« %1 » n'est pas un signal de la partie opérative.").arg(label);
    return i;
}

// Passes fait through unchanged; only a refusal shows the reason in the window and copies it to
// erreur.
bool GrafcetWindow::Refus(bool fait, const QString& raison, QString* erreur)
{
    if (!fait) {
        MontreMessage(raison, true);
        if (erreur)
            *erreur = raison;
    }
    return fait;
}

bool GrafcetWindow::ForceEntree(const QString& label, int valeur, QString* erreur)
{
    QString raison;
    const int i = SignalNomme(label, &raison);
    // For an unknown label the controller is not called and the reason is SignalNomme()'s;
    // otherwise the controller's refusal fills it. The next two methods follow the same pattern.
    return Refus(i >= 0 && controleur->Force(i, valeur, &raison), raison, erreur);
}

bool GrafcetWindow::LibereEntree(const QString& label, QString* erreur)
{
    QString raison;
    const int i = SignalNomme(label, &raison);
    return Refus(i >= 0 && controleur->Libere(i, &raison), raison, erreur);
}

bool GrafcetWindow::AppuieEntree(const QString& label, int valeur, QString* erreur)
{
    QString raison;
    const int i = SignalNomme(label, &raison);
    return Refus(i >= 0 && controleur->Appuie(i, valeur, &raison), raison, erreur);
}

void GrafcetWindow::SurEvenementMachine(const moteur::EvenementMachine& ev)
{
    using G = moteur::EvenementMachine::Genre;
    const QString label = VersQString(ev.label);
    const QString piece = QString::fromStdString(ev.piece);
    switch (ev.genre) {
    // Each machine event is logged at its own time; sensor and press events are left to the timing
    // chart.
    case G::Force: journal->Note(ev.temps, QStringLiteral("%1 forcé à %2").arg(label).arg(ev.valeur)); break;
    case G::Libere: journal->Note(ev.temps, QStringLiteral("%1 libéré").arg(label)); break;
    case G::Defaut:
        journal->Note(ev.temps, QStringLiteral("Défaut de « %1 » : %2").arg(piece, QString::fromStdString(ev.message)));
        break;
    case G::FinDefaut: journal->Note(ev.temps, QStringLiteral("Fin du défaut de « %1 »").arg(piece)); break;
    case G::Capteur:
    case G::Appui: break; // on the timing chart
    }
}

void GrafcetWindow::DefinitPistes()
{
    // Steps come first, limited by both nbEtapes and the number of places, named "X" plus their
    // name, with the first ten ticked. Then come the pinout's signals, each ticked when the
    // program uses it. Without an engine the chart gets no track. pistes is built in the same
    // order as the names, which Echantillonne() relies on.
    pistes.clear();
    QStringList noms;
    std::vector<bool> analogiques, coches;
    const moteur::Moteur* m = controleur->Moteur();
    if (m) {
        const moteur::Programme& p = m->LProgramme();
        for (std::size_t i = 0; i < p.nbEtapes && i < p.places.size(); ++i) {
            pistes.push_back({true, static_cast<int>(i)});
            noms << QStringLiteral("X") + QString::fromStdString(m->NomPlace(static_cast<std::uint32_t>(i)));
            analogiques.push_back(false);
            coches.push_back(static_cast<int>(i) < ETAPES_COCHEES);
        }
        const auto& signaux = controleur->Brochage().signaux;
        for (std::size_t i = 0; i < signaux.size(); ++i) {
            pistes.push_back({false, static_cast<int>(i)});
            noms << VersQString(signaux[i].label);
            const bool analogique = signaux[i].genre == Signal::Genre::EntreeAnalogique
                                    || signaux[i].genre == Signal::Genre::SortieAnalogique;
            analogiques.push_back(analogique);
            coches.push_back(Utilise(p, signaux[i]));
        }
    }
    chrono->DefinitPistes(noms, analogiques, coches);
}

void GrafcetWindow::Echantillonne()
{
    const moteur::Moteur* m = controleur->Moteur();
    // No engine or no track means no sample.
    if (!m || pistes.empty())
        return;
    std::vector<std::int32_t> valeurs;
    valeurs.reserve(pistes.size());
    // One value per track, in the chart's order: 1 or 0 for a step's activity, the controller's
    // value for a signal.
    for (const Piste& p : pistes)
        valeurs.push_back(p.etape ? (m->Active(static_cast<std::uint32_t>(p.indice)) ? 1 : 0)
                                  : controleur->Valeur(p.indice));
    chrono->Echantillonne(m->Maintenant(), valeurs);
}

void GrafcetWindow::SurEvolution(const moteur::Evolution& ev)
{
    // Each evolution is logged, then sampled on the chart.
    if (const moteur::Moteur* m = controleur->Moteur())
        journal->Ajoute(ev, *m);
    Echantillonne();
}

void GrafcetWindow::MontreMessage(const QString& texte, bool erreur)
{
    message->setText(texte);
    message->setStyleSheet(erreur ? QStringLiteral("color: #b00000; font-weight: bold; background: #ffe8e8; padding: 3px")
                                  : QStringLiteral("color: #1f4f8f; padding: 3px"));
    // An empty text hides the label.
    message->setVisible(!texte.isEmpty());
}

void GrafcetWindow::Actualise()
{
    const moteur::Moteur* m = controleur->Moteur();
    Grafcet* g = document ? document->PGraf() : nullptr;
    const bool pret = m != nullptr && g != nullptr;
    // The commands follow the controller: Démarrer only while ready, not blocked and not running;
    // Pause only while running; Pas à pas whenever not blocked.
    journal->Publie();
    demarrer->setEnabled(pret && !controleur->Bloque() && !controleur->EnMarche());
    pause->setEnabled(pret && controleur->EnMarche());
    pasAPas->setEnabled(pret && !controleur->Bloque());
    reinitialiser->setEnabled(pret);
    enregistrer->setEnabled(pret);
    rejouer->setEnabled(pret);
    vitesse->setEnabled(pret);
    // Without an engine and a chart, the clock and situation are emptied and nothing else is
    // refreshed.
    if (!pret) {
        temps->setText(QString());
        situation->setText(QString());
        return;
    }

    // The chart receives the engine's step states for drawing.
    g->SetEtat(moteur::EtatsGrafcet(*m, *g).data());
    const std::vector<moteur::Attente> attentes =
        moteur::CeQueLeGrafcetAttend(*m, controleur->Brochage(), controleur->Numeros());
    std::vector<VueGrafcet::MarqueTransition> marques;
    bool transitoire = false;
    // Each transition the chart waits on is marked with its explanation; the situation is
    // transient when any of them can be crossed now.
    for (const auto& a : attentes) {
        marques.push_back({static_cast<int>(a.transition), a.franchissable,
                           PanneauAttente::Html(a, *m, NomTransition(a.transition))});
        transitoire = transitoire || a.franchissable;
    }
    std::vector<VueGrafcet::TexteEtape> textes;
    const std::size_t nbEtapes = m->LProgramme().nbEtapes;
    // Active places beyond nbEtapes are not steps and get no duration text.
    for (std::uint32_t p : m->Actives())
        if (p < nbEtapes)
            textes.push_back({static_cast<int>(p), QString::fromStdString(moteur::TexteSecondes(m->DureeActivite(p)))});
    vue->SetSurcouche(std::move(marques), std::move(textes));
    // The chart follows the run: when no active step is in view, it scrolls
    // to one.
    bool visible = false;
    const SGrafcet* premiere = nullptr;
    for (std::uint32_t p : m->Actives()) {
        if (p >= nbEtapes)
            continue;
        if (const SGrafcet* e = g->LSymb(static_cast<short>(p), ETAPE)) {
            premiere = premiere ? premiere : e;
            // Its middle, not just the link above it, must be on screen.
            visible = visible || vue->viewport()->rect().contains(vue->RectVue(*e).center());
        }
    }
    // Scrolls only while the view is shown, to the first active step that has a symbol.
    if (premiere && !visible && vue->isVisible())
        vue->Montre(*premiere);
    attente->Montre(attentes, *m);
    machine->Actualise();
    // Refreshed only while its tab is shown; showing the tab refreshes it.
    if (diagramme->isVisible())
        diagramme->Actualise();
    entrees->Actualise();
    sorties->Actualise();
    chrono->SetMaintenant(m->Maintenant());
    Echantillonne();

    // 1234 ms reads "t = 1,234 s".
    temps->setText(QStringLiteral("t = %1 s").arg(
        QString::number(static_cast<double>(m->Maintenant()) / 1000.0, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','))));
    QString mode;
    // The first matching state wins: blocked, then replay, running, step by step, paused.
    if (controleur->Bloque())
        mode = QStringLiteral("arrêtée");
    else if (controleur->EnRejeu())
        mode = QStringLiteral("rejeu du scénario");
    else if (controleur->EnMarche())
        mode = QStringLiteral("en marche");
    else if (controleur->ModePasAPas())
        mode = QStringLiteral("pas à pas");
    else
        mode = QStringLiteral("en pause");
    QString s;
    QString couleur;
    // Blocked outranks transient; in step mode, the transient message says the next press crosses
    // the evolution.
    if (controleur->Bloque()) {
        s = QStringLiteral("Évolution sans fin");
        couleur = QStringLiteral("#b00000");
    } else if (transitoire) {
        s = controleur->ModePasAPas() ? QStringLiteral("Situation transitoire : « Pas à pas » franchit l'évolution suivante")
                                      : QStringLiteral("Situation transitoire");
        couleur = QStringLiteral("#b35900");
    } else {
        s = QStringLiteral("Situation stable");
        couleur = QStringLiteral("#00782f");
    }
    // A machine too heavy for real time: the clock falls behind, and a
    // slower speed is offered.
    if (controleur->EnMarche() && controleur->EnRetard())
        mode += QStringLiteral(" — <span style='color:#b35900'>la simulation ne suit pas le temps réel : "
                               "choisissez une vitesse plus lente</span>");
    situation->setText(QStringLiteral("<span style='color:%1'><b>%2</b></span> — %3").arg(couleur, s, mode));
    situation->setToolTip(s);
    // While blocked, each refresh repeats the controller's error and asks for a reset.
    if (controleur->Bloque())
        MontreMessage(QStringLiteral("Exécution arrêtée : %1 Réinitialisez pour reprendre.").arg(controleur->MessageErreur()),
                      true);
}

bool GrafcetWindow::EnregistreScenario(const QString& chemin, QString* erreur)
{
    // Without a loaded program there is nothing to save. The recorded input changes are written
    // under a heading that names the document, if there is one.
    if (!controleur->Pret()) {
        if (erreur)
            *erreur = QStringLiteral("Aucun programme à exécuter : il n'y a pas de scénario.");
        return false;
    }
    const QString nom = document ? QFile::decodeName(QByteArray::fromStdString(document->GetTitle())) : QString();
    const std::string texte = moteur::EcritScenario(
        controleur->ScenarioEnregistre(),
        (QStringLiteral("Scénario enregistré par la simulation") + (nom.isEmpty() ? QString() : QStringLiteral(" de ") + nom))
            .toStdString());
    // EcritFichier writes the file whole or not at all; success is reported in the window.
    if (!EcritFichier(chemin, QByteArray::fromStdString(texte), erreur))
        return false;
    MontreMessage(QStringLiteral("Scénario enregistré dans %1.").arg(chemin), false);
    return true;
}

bool GrafcetWindow::RejoueScenario(const QString& chemin, QString* erreur)
{
    QString raison;
    QFile f(chemin);
    const QFileInfo info(chemin);
    // Checks run in order, and the first failure gives the reason: no program, a path that is not
    // a regular file, a file over TAILLE_MAX_SCENARIO, a file that cannot be opened, text that
    // cannot be parsed, a refusal by the controller. A missing path goes on to the open, whose
    // error is reported.
    if (!controleur->Pret()) {
        raison = QStringLiteral("Aucun programme à exécuter.");
    } else if (info.exists() && !info.isFile()) {
        // A device or a pipe would be read without end.
        raison = QStringLiteral("Impossible de lire le scénario %1 : ce n'est pas un fichier ordinaire").arg(chemin);
    } else if (info.exists() && static_cast<std::uint64_t>(info.size()) > moteur::TAILLE_MAX_SCENARIO) {
        raison = QStringLiteral("Impossible de lire le scénario %1 : %2")
                     .arg(chemin, QString::fromUtf8(moteur::SCENARIO_TROP_GRAND));
    } else if (!f.open(QIODevice::ReadOnly)) {
        raison = QStringLiteral("Impossible de lire le scénario %1 : %2").arg(chemin, f.errorString());
    } else {
        const QByteArray octets = f.readAll();
        moteur::Scenario s;
        std::string e;
        std::size_t ligne = 0;
        if (!moteur::LitScenario(octets.toStdString(), s, e, ligne))
            raison = QStringLiteral("Scénario %1 illisible, %2").arg(chemin, QString::fromStdString(e));
        else if (controleur->Rejoue(s, raison))
            journal->Note(0, QStringLiteral("Rejeu du scénario %1").arg(QFileInfo(chemin).fileName()));
    }
    // Any reason is shown in the window and copied to erreur.
    if (!raison.isEmpty()) {
        MontreMessage(raison, true);
        if (erreur)
            *erreur = raison;
        return false;
    }
    MontreMessage(QStringLiteral("Rejeu du scénario %1.").arg(chemin), false);
    return true;
}

void GrafcetWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Panel sizes are set once, at the first show, when the splitter has a height.
    if (!montree) {
        montree = true;
        ReglePanneaux();
    }
    if (!filtreInstalle) {
        // The filter sees every key event of the application while the window is shown;
        // hideEvent() removes it.
        qApp->installEventFilter(this);
        filtreInstalle = true;
    }
}

void GrafcetWindow::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (filtreInstalle) {
        qApp->removeEventFilter(this);
        filtreInstalle = false;
    }
}

bool GrafcetWindow::eventFilter(QObject* objet, QEvent* e)
{
    // The input shortcuts work wherever the focus is in the window, except
    // in the fields that take digits and letters.
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(objet);
    // Keys from other windows, spin boxes, line edits and editable lists are left alone.
    if (!w || w->window() != this || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w))
        return false;
    if (auto* liste = qobject_cast<QComboBox*>(w); liste && liste->isEditable())
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Keys with Ctrl, Alt or Meta stay shortcuts, such as Ctrl+R; Shift does not keep a key from
    // the input panel.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The input panel's answer decides: true consumes the key, false lets it go on.
    return entrees->Touche(k->key(), e->type() == QEvent::KeyPress, k->isAutoRepeat());
}

void GrafcetWindow::closeEvent(QCloseEvent* e)
{
    // Accepted, then signalled; WA_DeleteOnClose then deletes the window, and the destructor's
    // second call returns at once.
    e->accept();
    SignaleFermeture();
}

void GrafcetWindow::SignaleFermeture()
{
    // Runs once, whichever comes first of closing and destruction.
    if (fermee)
        return;
    fermee = true;
    controleur->Decharge();
    // The editor shows the same chart: it must not keep the run's states.
    if (Grafcet* g = document ? document->PGraf() : nullptr)
        g->RazEtat();
    emit Fermee();
}
