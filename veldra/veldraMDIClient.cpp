/*
 * The MDI area that holds the document windows, arranges them, prints the active one and turns
 * dropped local files into a signal. As a command target, Execute handles the window layout and
 * printing commands and Etat enables them, while any other id returns false so the frame's chain
 * goes on.
 */
#include "veldraMDIClient.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

#include "Textes.h"
#include "doc/TGrafDoc.h"
#include "impression/ServicesImpression.h"
#include "nomenclature/FenetreNomenclature.h"
#include "veldraMDIChild.h"
#include "vue/ImprimableVue.h"
#include "vue/veldraWindowView.h"

// Keeps only the local-file URLs of a drop, in order; null data or only remote URLs give an empty
// list, which both drop handlers ignore.
QStringList CheminsDeposes(const QMimeData* donnees)
{
    QStringList chemins;
    if (!donnees)
        return chemins;
    for (const QUrl& url : donnees->urls()) {
        if (url.isLocalFile())
            chemins << url.toLocalFile();
    }
    return chemins;
}

veldraMDIClient::veldraMDIClient(QWidget* parent) : QMdiArea(parent)
{
    setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool veldraMDIClient::Execute(int id)
{
    switch (id) {
    case cmd::CASCADE:
        cascadeSubWindows();
        return true;
    case cmd::MOSAIQUE:
        tileSubWindows();
        return true;
    case cmd::TOUT_FERMER:
        closeAllSubWindows();
        return true;
    case cmd::IMPRIMER:
    case cmd::APERCU:
    case cmd::CONFIGURER_IMPRESSION: {
        // Claimed even without printing services, so no later target in the frame's chain runs it.
        if (!impression)
            return true;
        if (id == cmd::CONFIGURER_IMPRESSION) {
            impression->ConfigureImpression(window());
            return true;
        }
        QMdiSubWindow* actif = activeSubWindow();
        auto imprime = [&](Imprimable& imprimable) {
            if (id == cmd::IMPRIMER)
                impression->Imprime(window(), imprimable);
            else
                impression->Apercu(window(), imprimable);
        };
        // A diagram is one page; a nomenclature has as many as its lines need.
        if (auto* enfant = qobject_cast<veldraMDIChild*>(actif); enfant && enfant->Vue()) {
            // A window that is neither a diagram child nor a nomenclature prints nothing, but the
            // command still counts as handled.
            ImprimableVue imprimable(*enfant->Vue(), textes::TitreDocument(enfant->Vue()->Document().GetDocPath()));
            imprime(imprimable);
        } else if (auto* nom = actif ? qobject_cast<FenetreNomenclature*>(actif->widget()) : nullptr) {
            ImprimableFenetre<FenetreNomenclature> imprimable(*nom, actif->windowTitle());
            imprime(imprimable);
        }
        return true;
    }
    default:
        return false;
    }
}

bool veldraMDIClient::Etat(int id, EtatCommande& etat)
{
    switch (id) {
    case cmd::CASCADE:
    case cmd::MOSAIQUE:
    case cmd::TOUT_FERMER:
        etat.actif = !subWindowList().isEmpty();
        return true;
    case cmd::IMPRIMER:
    case cmd::APERCU:
    case cmd::CONFIGURER_IMPRESSION:
        // Printing and preview depend on the services' answer for whether a window is active; the
        // setup command needs only the services to exist.
        etat.actif = impression && impression->Actif(activeSubWindow() != nullptr);
        if (id == cmd::CONFIGURER_IMPRESSION)
            etat.actif = impression != nullptr;
        return true;
    default:
        return false;
    }
}

void veldraMDIClient::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void veldraMDIClient::dropEvent(QDropEvent* e)
{
    const QStringList chemins = CheminsDeposes(e->mimeData());
    if (chemins.isEmpty())
        return;
    e->acceptProposedAction();
    emit FichiersDeposes(chemins);
}
