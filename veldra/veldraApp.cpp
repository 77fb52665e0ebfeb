#include "veldraApp.h"


#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <cstdio>

#include "ControleDonnees.h"
#include "FenetreAide.h"
#include "PoliceSymboles.h"
#include "SelectionCible.h"
#include "ConversionTexte.h"
#include "Textes.h"
#include "cible/TCarteC.h"
#include "generation/CommandeGeneration.h"
#include "impression/ServicesImpression.h"
#include "impression/VerificationImprimante.h"
#include "cible/TPartOp.h"
#include "pop/Cible.h"
#include "Interlocuteur.h"
#include "GestionnaireDocuments.h"
#include "platform/Reglages.h"
#include "recuperation/DepotCopies.h"
#include "recuperation/DialogueRecuperation.h"
#include "recuperation/ScenarioEssai.h"
#include "veldraAboutDlg.h"
#include "veldraFrame.h"
#include "veldraMDIClient.h"

veldraApp::veldraApp(Interlocuteur* i)
    : interlocuteurQt(i ? nullptr : std::make_unique<InterlocuteurQt>()), interlocuteur(i ? *i : *interlocuteurQt)
{
    // Damaged or missing settings and data never stop the start: what is
    // wrong is told once the window is up, and the editor works with what
    // it could read.
    Reglages::RemplaceDonnees({});
    constats = controle::Reglages(reglagesIntouchables);
    // The first start gives the user a data directory of his own; without
    // one the bundled directory serves.
    std::string erreur;
    if (!reglagesIntouchables && !Reglages().SemeDonnees(&erreur))
        constats << QStringLiteral("Votre dossier de données n'a pas pu être créé : ") + QString::fromLocal8Bit(erreur.c_str())
                        + QStringLiteral(".\nVeldra utilise les données fournies avec le programme.");
    const Reglages reglages;
    carte = reglages.Carte();
    nomPop = reglages.NomPop();
    constats << controle::Donnees(carte);
    donnees = Reglages().RepertoireDonnees();
}

SelectionCible veldraApp::Cible() const
{
    SelectionCible s;
    s.carte = carte;
    s.nomPop = nomPop;
    s.donnees = donnees;
    return s;
}

void veldraApp::ErreurReglages(const QString& texte)
{
    interlocuteur.Avertissement(frame.get(), QStringLiteral("Veldra"), texte);
}

void veldraApp::ChoisitCarte()
{
    Reglages reglages;
    // The card is read again: another window may have changed it.
    std::string valeur;
    if (reglages.Lit(Reglages::CLE_CIBLE, "CARTE", valeur))
        carte = reglages.Carte();
    char choix = carte;
    TCarteC dialogue(interlocuteur, frame.get(), &choix);
    if (dialogue.Execute() != 1)
        return;
    carte = choix;
    reglages.Ecrit(Reglages::CLE_CIBLE, "CARTE", std::to_string(static_cast<unsigned char>(carte)));
    std::string erreur;
    if (!reglages.Sauve(&erreur))
        ErreurReglages(QStringLiteral("Impossible d'enregistrer le choix de la carte : ") + QString::fromStdString(erreur));
    frame->ChangeLibelle(cmd::CARTE, textes::NomCarte(static_cast<unsigned char>(carte)));
    donnees = Reglages().RepertoireDonnees();
    // The part chosen for the former card is not the new card's: one of the
    // new card's parts is asked for, or none is kept.
    if (VerifieCible(donnees, static_cast<unsigned char>(carte), nomPop).partieAbsente) {
        ChoisitPartieOperative();
        if (!VerifieCible(donnees, static_cast<unsigned char>(carte), nomPop).trouvee)
            MetPartie(std::string());
    }
}

void veldraApp::ChoisitPartieOperative()
{
    std::string nom = nomPop;
    TPartOp dialogue(interlocuteur, frame.get(), carte, &nom);
    if (dialogue.Execute() != 1)
        return;
    MetPartie(nom);
}

void veldraApp::MetPartie(const std::string& nom)
{
    nomPop = nom;
    Reglages reglages;
    reglages.Ecrit(Reglages::CLE_CIBLE, "P_OPERA", nomPop);
    std::string erreur;
    if (!reglages.Sauve(&erreur))
        ErreurReglages(QStringLiteral("Impossible d'enregistrer le choix de la partie opérative : ") + QString::fromStdString(erreur));
    frame->ChangeLibelle(cmd::PARTIE_OPERATIVE, textes::LibellePartie(VersQString(nomPop)));
    donnees = Reglages().RepertoireDonnees();
}

veldraApp::~veldraApp()
{
    // The frame owns the client and the views; the documents go after them.
    // No copy is written while they go.
    if (gestionnaire)
        gestionnaire->MetDepot(nullptr);
    frame.reset();
    generation.reset();
    gestionnaire.reset();
}

QRect veldraApp::PremierePlace(const QRect& disponible)
{
    const QRect interieur = disponible.marginsRemoved(BORDS);
    QRect place(QPoint(0, 0), TAILLE_HABITUELLE.boundedTo(interieur.size()));
    place.moveCenter(interieur.center());
    return place;
}

void veldraApp::InitMainWindow()
{
    // The faces of equations ("VELDRA", "Norim Font", "Norim Fonts") before any window uses them.
    EnregistrePoliceSymboles();
    client = new veldraMDIClient;
    gestionnaire = std::make_unique<GestionnaireDocuments>(*client, nullptr, interlocuteur);
    impression = std::make_unique<ServicesImpression>(compteurImpression, interlocuteur);
    verification = std::make_unique<VerificationImprimante>(*impression);
    // The windows know they are painting a page while the counter is raised.
    gestionnaire->impression = impression.get();
    gestionnaire->cible = [this] { return Cible(); };
    client->impression = impression.get();
    generation = std::make_unique<CommandeGeneration>(client);
    generation->vueCourante = [this] { return gestionnaire->VueCourante(); };
    generation->carte = [this] { return CarteRelue(); };
    generation->cible = [this] { return Cible(); };
    generation->cibleRefusee = [this](const QString& raison, bool carteInconnue) {
        interlocuteur.Avertissement(frame.get(), QStringLiteral("Génération"),
                                    QStringLiteral("Génération impossible : %1.\n\n%2")
                                        .arg(raison, carteInconnue ? QStringLiteral("Choisissez une carte de commande.")
                                                                   : QStringLiteral("Choisissez la partie opérative.")));
        const SelectionCible avant = Cible();
        if (carteInconnue)
            ChoisitCarte();
        else
            ChoisitPartieOperative();
        const SelectionCible apres = Cible();
        return apres.carte != avant.carte || apres.nomPop != avant.nomPop;
    };
    frame = std::make_unique<veldraFrame>(*this, client, *gestionnaire, *generation);
    frame->ChangeLibelle(cmd::CARTE, textes::NomCarte(static_cast<unsigned char>(carte)));
    frame->ChangeLibelle(cmd::PARTIE_OPERATIVE, textes::LibellePartie(VersQString(nomPop)));
    connect(generation.get(), &CommandeGeneration::Fait, frame.get(), &veldraFrame::MetAJourCommandes);
    // Where the user left it last time; a first start, or a place the
    // screens no longer offer, gets the usual size within the screen's
    // free area (a 1024 x 600 laptop has less than that).
    const std::string geometrie = Reglages().Lit(CLE_FENETRE, "GEOMETRIE", "");
    if (geometrie.empty() || !frame->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometrie)))) {
        if (const QScreen* ecran = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen())
            frame->setGeometry(PremierePlace(ecran->availableGeometry()));
        else
            frame->resize(TAILLE_HABITUELLE);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { RetientFenetre(); });
    // The recovery copies of the changed diagrams.
    depot = std::make_unique<DepotCopies>();
    gestionnaire->MetDepot(depot.get());
    int intervalle = INTERVALLE_COPIES;
    bool essai = false;
    if (const int demande = qEnvironmentVariableIntValue("VELDRA_ESSAI_INTERVALLE_COPIES", &essai); essai && demande > 0)
        intervalle = demande;
    minuterieCopies = new QTimer(this);
    minuterieCopies->setInterval(intervalle);
    connect(minuterieCopies, &QTimer::timeout, gestionnaire.get(), &GestionnaireDocuments::CopieModifies);
    minuterieCopies->start();
    connect(client, &QMdiArea::subWindowActivated, gestionnaire.get(), &GestionnaireDocuments::CopieModifies);
    // The default printer may change while the editor runs: checked when it comes to the front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState e) {
        if (e == Qt::ApplicationActive && verification)
            verification->Verifie();
        else if (e != Qt::ApplicationActive && gestionnaire)
            gestionnaire->CopieModifies();
    });
}

short veldraApp::CarteRelue()
{
    std::string valeur;
    if (Reglages().Lit(Reglages::CLE_CIBLE, "CARTE", valeur))
        carte = Reglages().Carte();
    return short(static_cast<unsigned char>(carte));
}

int veldraApp::Run(const QStringList& fichiers)
{
    if (!frame)
        InitMainWindow();
    frame->show();
    // Once the event loop runs, so that the offer of the recovery copies
    // and a message about a file that cannot be opened stand over the frame.
    QTimer::singleShot(0, this, [this, fichiers] {
        SignaleDonnees();
        ProposeRecuperation();
        if (!fichiers.isEmpty())
            OuvreFichiers(fichiers);
        // For the tests only: a script of edits (recuperation/ScenarioEssai.h).
        const QString scenario = qEnvironmentVariable("VELDRA_ESSAI_EDITIONS");
        if (!scenario.isEmpty()) {
            QFile f(scenario);
            QString erreur;
            if (!f.open(QIODevice::ReadOnly) || !scenario::Joue(QString::fromUtf8(f.readAll()), *frame, *gestionnaire, &erreur))
                std::fprintf(stderr, "veldra: scénario %s : %s\n", qPrintable(scenario), qPrintable(erreur));
            else
                std::fprintf(stderr, "veldra: scénario joué\n");
        }
    });
    return QApplication::exec();
}

void veldraApp::RetientFenetre()
{
    // A settings file that could not be read is left as it is.
    if (!frame || reglagesIntouchables)
        return;
    Reglages r;
    r.Ecrit(CLE_FENETRE, "GEOMETRIE", frame->saveGeometry().toBase64().toStdString());
    r.Sauve(); // a settings file that cannot be written loses the place only
}

void veldraApp::OuvreFichiers(const QStringList& fichiers)
{
    bool nomenclature = false;
    for (const QString& f : fichiers) {
        if (f.endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive)) {
            // The nomenclature window shows the selected operative part:
            // one window for any number of list files named.
            if (nomenclature)
                continue;
            nomenclature = true;
        }
        gestionnaire->OuvreChemin(f);
    }
}

void veldraApp::SignaleDonnees()
{
    if (constats.isEmpty())
        return;
    const QString texte = constats.join(QStringLiteral("\n\n"));
    constats.clear();
    interlocuteur.Avertissement(frame.get(), QStringLiteral("Veldra"), texte);
}

void veldraApp::ProposeRecuperation()
{
    if (!depot || !gestionnaire)
        return;
    const QList<DepotCopies::Copie> copies = depot->Abandonnees();
    if (copies.isEmpty())
        return;
    DialogueRecuperation dialogue(copies, frame.get());
    const bool valide = interlocuteur.Dialogue(dialogue) == 1;
    QStringList supprimees;
    for (int i = 0; i < copies.size(); ++i) {
        if (valide && dialogue.ChoixDe(i) == DialogueRecuperation::SUPPRIMER)
            supprimees << copies[i].titre;
    }
    // Deleting loses the work for good: asked once more.
    bool supprime = false;
    if (!supprimees.isEmpty()) {
        supprime = interlocuteur.Question(frame.get(), QStringLiteral("Veldra"),
                                          QStringLiteral("Supprimer définitivement la copie de récupération de :\n%1\n\n"
                                                         "Les modifications qu'elle contient seront perdues.")
                                              .arg(supprimees.join(QStringLiteral("\n"))),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   == QMessageBox::Yes;
    }
    for (int i = 0; i < copies.size(); ++i) {
        const auto choix = valide ? dialogue.ChoixDe(i) : DialogueRecuperation::IGNORER;
        if (choix == DialogueRecuperation::SUPPRIMER && supprime) {
            depot->Supprime(copies[i]);
            continue;
        }
        // Taken for this editor, so that another one started meanwhile does
        // not offer it too; an ignored copy is offered again by the next
        // start, once this editor has stopped.
        const QString nom = depot->Adopte(copies[i]);
        if (!nom.isEmpty() && choix == DialogueRecuperation::RECUPERER)
            gestionnaire->Recupere(nom);
    }
}

bool veldraApp::Execute(int id)
{
    switch (id) {
    case cmd::NOUVEAU:
        gestionnaire->Nouveau();
        frame->TexteZoom()->setText(QStringLiteral("Zoom 2"));
        return true;
    case cmd::A_PROPOS: {
        veldraAboutDlg dialogue(frame.get());
        interlocuteur.Dialogue(dialogue);
        return true;
    }
    case cmd::AIDE:
        FenetreAide::Montre(frame.get());
        return true;
    case cmd::CARTE:
        ChoisitCarte();
        return true;
    case cmd::PARTIE_OPERATIVE:
        ChoisitPartieOperative();
        return true;
    default:
        return false;
    }
}

bool veldraApp::Etat(int id, EtatCommande& etat)
{
    switch (id) {
    case cmd::NOUVEAU:
    case cmd::A_PROPOS:
    case cmd::AIDE:
    case cmd::CARTE:
    case cmd::PARTIE_OPERATIVE:
        etat.actif = true;
        return true;
    default:
        return false;
    }
}
