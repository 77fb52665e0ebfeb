#include "annulation/Historique.h"

#include <QUndoCommand>
#include <utility>

#include "Grafcet.h"
#include "edition/NomsChangements.h"
#include "doc/TGrafDoc.h"
#include "edition/Edition.h"
#include "generation/BGene.h"
#include "vue/veldraWindowView.h"

namespace {

// The add and deleted counters, which some gestures move without editing
// the chart (an add that adds nothing).
std::pair<short, short> Compteurs(const Grafcet& g) { return {g.LNb(0), g.LNb(1)}; }

QByteArray Compresse(const std::string& etat)
{
    return qCompress(QByteArray::fromRawData(etat.data(), static_cast<qsizetype>(etat.size())));
}

} // namespace

// One change: the states before and after it. The states are shared with
// the neighbouring steps (each one's "after" is the next one's "before").
class Changement : public QUndoCommand {
public:
    Changement(Historique& h, QByteArray a, QByteArray b, const QString& nom)
        : QUndoCommand(nom), historique(h), avant(std::move(a)), apres(std::move(b))
    {
    }
    void undo() override { historique.Restaure(avant); }
    // What lies beside the chart moved without a step: the state this step
    // leads to (comes from) follows, so that undoing and redoing give it.
    void ApresDevient(const QByteArray& etat) { apres = etat; }
    void AvantDevient(const QByteArray& etat) { avant = etat; }
    void redo() override
    {
        // Pushed once the change is made: only a later redo puts it back.
        if (fait) {
            fait = false;
            return;
        }
        historique.Restaure(apres);
    }

private:
    Historique& historique;
    QByteArray avant;
    QByteArray apres;
    bool fait = true;
};

Historique::Historique(TGrafDoc& d, QObject* parent) : QObject(parent), doc(d)
{
    pile.setUndoLimit(LIMITE);
    if (Grafcet* g = doc.PGraf()) {
        courant = g->EtatEdition(&fichierCourant);
        compteurs = Compteurs(*g);
    }
    if (!courant.empty())
        courantCompresse = Compresse(courant);
    // A document read from a file, or new and empty, is as saved; one
    // changed before its history began is not.
    if (doc.IsDirty())
        pile.resetClean();
    connect(&pile, &QUndoStack::indexChanged, this, &Historique::Synchronise);
    connect(&pile, &QUndoStack::cleanChanged, this, &Historique::Synchronise);
}

Historique::~Historique()
{
    // The steps go first: their undo must never run into a history half gone.
    disconnect(&pile, nullptr, this, nullptr);
    pile.clear();
}

void Historique::Suit(veldraWindowView* vue)
{
    if (!vue)
        return;
    vues.emplace_back(vue);
    connect(vue, &veldraWindowView::ChangementCommence, this, &Historique::Commence);
    connect(vue, &veldraWindowView::ChangementTermine, this, &Historique::Termine);
    connect(vue, &veldraWindowView::DiagrammeModifie, this, &Historique::Signale);
}

void Historique::Commence(const QString& nom)
{
    if (profondeur++ == 0) {
        nomEnCours = nom;
        saleAvant = doc.IsDirty();
        signale = false;
    } else if (nomEnCours.isEmpty()) {
        nomEnCours = nom;
    }
}

void Historique::Termine()
{
    if (profondeur == 0 || --profondeur > 0)
        return;
    const QString nom = nomEnCours;
    nomEnCours.clear();
    // Every edit says so (the view's Modifie): a gesture that said nothing
    // changed nothing but perhaps the counters, and a large chart is not
    // written out for it.
    const Grafcet* g = doc.PGraf();
    if (signale || (g && Compteurs(*g) != compteurs))
        Constate(nom);
}

void Historique::Signale()
{
    if (restauration)
        return;
    if (profondeur > 0) {
        signale = true;
        return;
    }
    saleAvant = doc.IsDirty();
    Constate(QString());
}

void Historique::Constate(const QString& nom)
{
    Grafcet* g = doc.PGraf();
    if (!g || restauration)
        return;
    std::size_t fichier = 0;
    std::string etat = g->EtatEdition(&fichier);
    compteurs = Compteurs(*g);
    if (!etat.empty() && !courant.empty() && fichier == fichierCourant
        && etat.compare(0, fichier, courant, 0, fichier) == 0) {
        // The chart is the same, whatever the gesture said: the document
        // is as it was before it. Only what lies beside it may have moved
        // (a counter, an add that added nothing): kept for the next step,
        // but no step of its own, which would undo nothing to be seen.
        if (etat != courant) {
            courant = std::move(etat);
            courantCompresse = Compresse(courant);
            const int i = pile.index();
            // Both steps are this history's own, held by its stack.
            if (auto* c = dynamic_cast<const Changement*>(pile.command(i - 1)))
                const_cast<Changement*>(c)->ApresDevient(courantCompresse);
            if (auto* c = dynamic_cast<const Changement*>(pile.command(i)))
                const_cast<Changement*>(c)->AvantDevient(courantCompresse);
        }
        if (doc.IsDirty() != saleAvant) {
            doc.SetDirty(saleAvant);
            emit Change();
        }
        return;
    }
    if (etat.empty() || courant.empty()) {
        // A chart the diagram file cannot hold (a text too long for it)
        // has no state to go back to, and none to come back from: the steps
        // around it are dropped rather than lead to a wrong chart.
        pile.clear();
        pile.resetClean();
        courant = std::move(etat);
        fichierCourant = fichier;
        courantCompresse = courant.empty() ? QByteArray() : Compresse(courant);
        doc.SetDirty(true);
        emit Change();
        return;
    }
    QByteArray compresse = Compresse(etat);
    courant = std::move(etat);
    fichierCourant = fichier;
    const QByteArray avant = courantCompresse;
    courantCompresse = compresse;
    pile.push(new Changement(*this, avant, compresse, nom.isEmpty() ? annulation::NomParDefaut() : nom));
}

void Historique::Restaure(const QByteArray& compresse)
{
    Grafcet* g = doc.PGraf();
    if (!g)
        return;
    const QByteArray octets = qUncompress(compresse);
    const std::string etat(octets.constData(), static_cast<std::size_t>(octets.size()));
    restauration = true;
    for (const QPointer<veldraWindowView>& v : vues) {
        if (!v)
            continue;
        // A drag, a return link or a selection in progress points at
        // elements that are about to be replaced: given up, as a right
        // click gives them up. The generation dialog's entries point at
        // them too: its result no longer matches.
        v->AbandonneGeste();
        for (BGene* b : v->findChildren<BGene*>(Qt::FindDirectChildrenOnly))
            b->close();
    }
    // The bytes were written by the chart itself: they are always read back.
    if (g->RestaureEtatEdition(etat)) {
        courant = g->EtatEdition(&fichierCourant);
        compteurs = Compteurs(*g);
        courantCompresse = compresse;
    }
    // The generated program no longer matches; the modified flag follows
    // the step reached (Synchronise).
    doc.Modif();
    for (const QPointer<veldraWindowView>& v : vues) {
        if (!v)
            continue;
        v->Repeint();
        v->MetAJourIndice();
        emit v->ModeChange();
    }
    restauration = false;
}

void Historique::Synchronise()
{
    doc.SetDirty(!pile.isClean());
    emit Change();
}

bool Historique::Defaire()
{
    if (!PeutDefaire())
        return false;
    pile.undo();
    return true;
}

bool Historique::Refaire()
{
    if (!PeutRefaire())
        return false;
    pile.redo();
    return true;
}

void Historique::Enregistre()
{
    pile.setClean();
    Synchronise();
}
