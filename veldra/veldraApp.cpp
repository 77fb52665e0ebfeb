#include "veldraApp.h"


#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTimer>
#include <QLabel>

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
#include "Interlocuteur.h"
#include "GestionnaireDocuments.h"
#include "platform/Reglages.h"
#include "veldraAboutDlg.h"
#include "veldraFrame.h"
#include "veldraMDIClient.h"

veldraApp::veldraApp(Interlocuteur* i)
    : interlocuteurQt(i ? nullptr : std::make_unique<InterlocuteurQt>()), interlocuteur(i ? *i : *interlocuteurQt)
{
    // The first start gives the user a data directory of his own; without
    // one the bundled directory serves.
    std::string erreur;
    if (!Reglages().SemeDonnees(&erreur))
        qWarning("veldra: %s", erreur.c_str());
    const Reglages reglages;
    carte = reglages.Carte();
    nomPop = reglages.NomPop();
    donnees = reglages.RepertoireDonnees();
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
}

void veldraApp::ChoisitPartieOperative()
{
    std::string nom = nomPop;
    TPartOp dialogue(interlocuteur, frame.get(), carte, &nom);
    if (dialogue.Execute() != 1)
        return;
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
    frame.reset();
    generation.reset();
    gestionnaire.reset();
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
    frame = std::make_unique<veldraFrame>(*this, client, *gestionnaire, *generation);
    frame->ChangeLibelle(cmd::CARTE, textes::NomCarte(static_cast<unsigned char>(carte)));
    frame->ChangeLibelle(cmd::PARTIE_OPERATIVE, textes::LibellePartie(VersQString(nomPop)));
    connect(generation.get(), &CommandeGeneration::Fait, frame.get(), &veldraFrame::MetAJourCommandes);
    // Where the user left it last time; a first start, or a place the
    // screens no longer offer, gets the usual size.
    const std::string geometrie = Reglages().Lit(CLE_FENETRE, "GEOMETRIE", "");
    if (geometrie.empty() || !frame->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometrie))))
        frame->resize(1000, 720);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { RetientFenetre(); });
    // The default printer may change while the editor runs: checked when it comes to the front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState e) {
        if (e == Qt::ApplicationActive && verification)
            verification->Verifie();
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
    if (!fichiers.isEmpty()) {
        // Once the event loop runs, so that a message about a file that
        // cannot be opened stands over the frame.
        QTimer::singleShot(0, this, [this, fichiers] { OuvreFichiers(fichiers); });
    }
    return QApplication::exec();
}

void veldraApp::RetientFenetre()
{
    if (!frame)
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
