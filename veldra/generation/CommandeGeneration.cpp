#include "generation/CommandeGeneration.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <cstdio>
#include <memory>
#include <string>

#include "Grafcet.h"
#include "GrafcetWindow.h"
#include "SelectionCible.h"
#include "conteneurs/POpera.h"
#include "doc/TGrafDoc.h"
#include "generation/BGene.h"
#include "generation/GenereProgramme.h"
#include "generation/MontreErreur.h"
#include "io/EcritureSure.h"
#include "pop/Cible.h"
#include "dessin/SurfaceQt.h"
#include "vue/veldraWindowView.h"

namespace {

constexpr const char* FICHIER_PROGRAMME = "tmp.txt";

QString Texte(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

BGene* GenereDepuis(QWidget* vue, TGrafDoc& doc, const SelectionCible& cible, const QString& dossier)
{
    Grafcet* g = doc.PGraf();
    if (!g)
        return nullptr;

    // A fresh operative part: the passes modify it. GenereProgramme runs the
    // passes in the command's order, SetPop and InitVI included.
    auto pop = std::make_unique<POpera>(cible.carte, cible.nomPop, cible.donnees);
    doc.SetGenerer(false);

    // The dialog of an earlier generation would show a stale result.
    if (vue) {
        for (BGene* ancien : vue->findChildren<BGene*>(Qt::FindDirectChildrenOnly))
            ancien->close();
    }
    auto* dialogue = new BGene(vue);
    dialogue->show();
    dialogue->SetLine(1, Texte(BGene::EN_COURS));

    const ResultatGeneration r = GenereProgramme(*g, cible.carte, cible.nomPop, *pop);
    dialogue->SetLine(1, Texte(r.ligneGrafcet.c_str()));
    dialogue->SetLine(2, Texte(r.ligneAction.c_str()));
    dialogue->SetLine(3, Texte(r.ligneReceptivite.c_str()));
    if (r.reussi) {
        dialogue->EnableRun(cible.carte != 0 ? 3u : 2u);
        doc.SetGenerer(true);
    }
    // The errors, each with its kind and place, the sentences of a pass
    // that failed without naming anything, and the warnings, which join the
    // list whatever the result ("Généré" stays as it is).
    if (!r.reussi || !r.entrees.empty())
        dialogue->AjouteEntrees(r.entrees);
    // A click on an entry shows its elements in the view that generated.
    if (auto* v = qobject_cast<veldraWindowView*>(vue)) {
        QPointer<BGene> d = dialogue;
        QObject::connect(dialogue, &BGene::ElementsChoisis, v, [v, d](const std::vector<SGrafcet*>& elements) {
            MontreErreur(*v, elements, d.data());
        });
    }

    // The program file is replaced only once the new one is complete. Not
    // being able to write it does not change the generation (the run window
    // reads the document), but the file is then stale: the list says so.
    const std::string chemin =
        QDir(dossier.isEmpty() ? QDir::currentPath() : dossier).filePath(FICHIER_PROGRAMME).toStdString();
    const std::string& texte = r.texte;
    std::string erreur;
    if (!EcritureSure(
            chemin,
            [&texte](FILE* f) { return std::fwrite(texte.data(), 1, texte.size(), f) == texte.size(); },
            &erreur)) {
        dialogue->AjouteErreur(QStringLiteral("Impossible d'écrire %1 : %2")
                                   .arg(Texte(FICHIER_PROGRAMME), QString::fromUtf8(erreur.c_str())));
    }
    doc.EGraf(r.texte);
    // The marks of the elements in error show at once.
    if (auto* zone = qobject_cast<QAbstractScrollArea*>(vue))
        zone->viewport()->update();
    else if (vue)
        vue->update();
    return dialogue;
}

CommandeGeneration::CommandeGeneration(QWidget* c) : cadre(c) {}

bool CommandeGeneration::Execute(int id)
{
    if (id != cmd::GENERER && id != cmd::EXECUTION && id != cmd::SIMULATION)
        return false;
    veldraWindowView* vue = vueCourante ? vueCourante() : nullptr;
    if (!vue)
        return true;
    if (id == cmd::GENERER) {
        SelectionCible choisie = cible ? cible() : SelectionCible();
        // Another card's part would compile every name against the wrong
        // signals: the pair is checked as the command line checks it.
        auto verifie = [&choisie] {
            return VerifieCible(choisie.donnees, static_cast<unsigned char>(choisie.carte), choisie.nomPop);
        };
        if (const VerificationCible v = verifie(); !v.trouvee) {
            const bool nouveauChoix = cibleRefusee && cibleRefusee(QString::fromStdString(v.raison), v.carteInconnue);
            if (nouveauChoix && cible)
                choisie = cible();
            if (!nouveauChoix || !verifie().trouvee) {
                emit Fait();
                return true;
            }
        }
        BGene* dialogue = GenereDepuis(vue, vue->Document(), choisie, dossier);
        if (dialogue) {
            // The run buttons close the dialog, then run here.
            connect(dialogue, &BGene::Commande, this, [this](int commande) {
                Execute(commande);
            });
        }
        emit vue->DiagrammeModifie(); // the generated flag and the error marks changed
    } else {
        // The run window's modal loop returns when it closes.
        LanceExecution(cadre ? cadre->window() : nullptr, &vue->Document(),
                       id == cmd::EXECUTION ? (carte ? carte() : 0) : 0, vue);
    }
    emit Fait();
    return true;
}

bool CommandeGeneration::Etat(int id, EtatCommande& etat)
{
    veldraWindowView* vue = vueCourante ? vueCourante() : nullptr;
    switch (id) {
    case cmd::GENERER:
        etat.actif = vue != nullptr;
        etat.coche = false;
        return true;
    case cmd::EXECUTION:
    case cmd::SIMULATION: {
        // Only a diagram whose generated code still matches it can run.
        short genere = 0;
        const bool aJour = vue && vue->Document().GetProperty(TGrafDoc::PropGenerer, &genere, 0) == 1;
        etat.actif = aJour;
        if (!vue)
            etat.raison = "Aucun grafcet ouvert : ouvrir ou créer un grafcet, puis le générer (F9)";
        else if (!aJour)
            etat.raison = vue->Document().LGraf().empty()
                              ? "Le grafcet n'est pas encore généré : générer (F9)"
                              : "Le programme n'est pas à jour : générer à nouveau (F9)";
        if (id == cmd::EXECUTION && aJour && !(carte && carte() != 0)) {
            etat.actif = false;
            etat.raison = "La carte choisie est celle de la simulation : choisir dans le menu Cible la carte qui "
                          "pilote la partie opérative";
        }
        return true;
    }
    default:
        return false;
    }
}

void LanceExecution(QWidget* cadre, TGrafDoc* doc, short carte, QWidget* vue)
{
    QPointer<GrafcetWindow> fenetre = new GrafcetWindow(cadre, doc, carte, nullptr, vue);
    fenetre->SetSurface([](QPainter& p) { return std::make_unique<SurfaceQt>(p); });
    // The editor waits until the run is over: nothing else takes input.
    fenetre->setWindowModality(Qt::ApplicationModal);
    QEventLoop boucle;
    QObject::connect(fenetre, &GrafcetWindow::Fermee, &boucle, &QEventLoop::quit);
    fenetre->show();
    if (fenetre)
        boucle.exec();
}
