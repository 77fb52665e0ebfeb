/*
 * Keeps the list of open diagrams; each entry ties a document it owns to its MDI child window, its
 * undo history, and its recovery copy's name and bytes. Montre is the single path that puts a
 * document in a window, whether new, read from disk or recovered from a copy. Saving, closing and
 * the periodic copy find the entry again by document or child pointer. Menu commands arrive by
 * identifier through Execute and Etat. Recovery copies are written only while a depot is set, and
 * are removed once a document no longer differs from its file.
 */
#include "GestionnaireDocuments.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <QMdiSubWindow>
#include <QMessageBox>

#include "ExportDessin.h"
#include "FichiersRecents.h"
#include "Grafcet.h"
#include "Icones.h"
#include "Interlocuteur.h"
#include "MenuFenetres.h"
#include "Textes.h"
#include "annulation/Historique.h"
#include "doc/TGrafDoc.h"
#include "nomenclature/TNomDoc.h"
#include "nomenclature/TNomGraf.h"
#include "nomenclature/TNomView.h"
#include "recuperation/DepotCopies.h"
#include "veldraMDIChild.h"
#include "veldraMDIClient.h"
#include "vue/veldraWindowView.h"

namespace {

const QString TITRE = QStringLiteral("Veldra");

// Case is ignored, so "PLAN.GRA" counts as a diagram.
bool EstDiagramme(const QString& chemin) { return chemin.endsWith(".gra", Qt::CaseInsensitive); }
bool EstNomenclature(const QString& chemin) { return chemin.endsWith(".lst", Qt::CaseInsensitive); }

} // namespace

GestionnaireDocuments::GestionnaireDocuments(veldraMDIClient& c, QWidget* f, Interlocuteur& i)
    : client(c), fenetre(f), interlocuteur(i)
{
}

// The children and their views go with the frame; the documents, here, after them.
GestionnaireDocuments::~GestionnaireDocuments() = default;

QString GestionnaireDocuments::Titre(const TGrafDoc& doc)
{
    return textes::TitreDocument(doc.GetDocPath());
}

void GestionnaireDocuments::MetTitre(Ouvert& o)
{
    // A null child is skipped; otherwise the title carries " *" while the document has unsaved
    // changes.
    if (o.enfant)
        o.enfant->setWindowTitle(Titre(*o.doc) + (o.doc->IsDirty() ? QStringLiteral(" *") : QString()));
}

veldraWindowView* GestionnaireDocuments::Montre(std::unique_ptr<TGrafDoc> doc)
{
    // The view holds a reference to the document, which the entry owns until Oublie, so the
    // document must outlive the view.
    auto* vue = new veldraWindowView(*doc, zoomDemande());
    vue->MetInterlocuteur(&interlocuteur);
    vue->MetSourceCible(cible);
    vue->SuitImpression(impression);
    auto* enfant = new veldraMDIChild(*this, vue);
    enfant->setWindowIcon(IconeDiagramme());
    // The history starts from the chart the view has read.
    auto historique = std::make_unique<Historique>(*doc);
    historique->Suit(vue);
    // The entry is looked up by child on each signal instead of being captured: a pointer to it
    // would dangle once Oublie erases it.
    connect(historique.get(), &Historique::Change, this, [this, enfant] {
        if (Ouvert* o = Trouve(enfant))
            MetTitre(*o);
        emit DocumentsChanges();
    });
    // The two trailing members start empty: no recovery copy exists yet for this document.
    ouverts.push_back({std::move(doc), enfant, std::move(historique), {}, {}});
    MetTitre(ouverts.back());
    connect(vue, &veldraWindowView::DiagrammeModifie, this, [this, enfant] {
        if (Ouvert* o = Trouve(enfant))
            MetTitre(*o);
        emit DocumentsChanges();
    });
    // Added, maximised and made active before VueCreee is sent, so listeners see the new child as
    // the active window.
    client.addSubWindow(enfant);
    enfant->showMaximized();
    client.setActiveSubWindow(enfant);
    emit VueCreee(enfant, vue);
    emit DocumentsChanges();
    return vue;
}

veldraWindowView* GestionnaireDocuments::Nouveau()
{
    // An empty document with no path; saving it will go through Save As.
    return Montre(std::make_unique<TGrafDoc>(nullptr));
}

bool GestionnaireDocuments::OuvreChemin(const QString& chemin)
{
    const QString absolu = QFileInfo(chemin).absoluteFilePath();
    // Tested before the diagram ending, so a .lst never gets the warning that only .gra and .lst
    // files open.
    if (EstNomenclature(absolu)) {
        // The nomenclature shows the selected operative part, whatever list file was named.
        NomenclatureCible();
        return true;
    }
    if (!EstDiagramme(absolu)) {
        // Doing nothing would leave the user wondering: say what is opened.
        interlocuteur.Avertissement(fenetre, TITRE, QString::fromUtf8(textes::IMPOSSIBLE_OUVRIR) + "\n" + absolu + "\n"
                                      + QStringLiteral("Seuls les grafcets (.gra) et les nomenclatures (.lst) "
                                                       "s'ouvrent dans Veldra."));
        return false;
    }
    for (auto& o : ouverts) {
        // Both sides are made absolute, so the same file named once relatively and once absolutely
        // is found open.
        if (QFileInfo(QString::fromStdString(o.doc->GetDocPath())).absoluteFilePath() == absolu) {
            // Already open: its window comes forward, as the user wanted to
            // see it; reading the file again would lose its changes.
            MenuFenetres::Avance(client, o.enfant);
            return true;
        }
    }
    if (!QFileInfo(absolu).isFile()) {
        interlocuteur.Avertissement(fenetre, TITRE, QString::fromUtf8(textes::IMPOSSIBLE_OUVRIR) + "\n" + absolu);
        return false;
    }
    auto doc = std::make_unique<TGrafDoc>(nullptr);
    // Set before Montre because the path is what the view's set-up reads from.
    doc->SetDocPath(absolu.toLocal8Bit().constData());
    // The reference keeps the document reachable after the unique_ptr is moved out; the entry in
    // ouverts keeps it alive.
    TGrafDoc& d = *doc;
    Montre(std::move(doc)); // the view's set-up reads the file
    // An incomplete file stays open with a warning; any other recorded read error closes the new
    // window and fails.
    if (d.Incomplet()) {
        interlocuteur.Avertissement(fenetre, TITRE, QString::fromUtf8(textes::ERREUR_LECTURE) + "\n"
                                      + QStringLiteral("Le fichier est incomplet : seuls les éléments lus en entier sont affichés.\n")
                                      + absolu);
    } else if (!d.DerniereErreur().empty()) {
        const QString raison = QString::fromStdString(d.DerniereErreur());
        // Montre made the new child active, so the active subwindow is the one just opened.
        if (QMdiSubWindow* s = client.activeSubWindow())
            s->close();
        interlocuteur.Avertissement(fenetre, TITRE, QString::fromUtf8(textes::IMPOSSIBLE_OUVRIR) + "\n" + raison);
        return false;
    }
    // Told once, as the document opens; the counts stay as read, so the
    // file is saved back unchanged unless the user edits it.
    if (!d.AvertissementLiaisons().empty())
        interlocuteur.Avertissement(fenetre, TITRE, QString::fromStdString(d.AvertissementLiaisons()) + "\n" + absolu);
    // Only a file that opened, fully or in part, enters the recent list.
    Retient(absolu);
    return true;
}

void GestionnaireDocuments::Retient(const QString& chemin)
{
    // A settings file that cannot be written costs the list, not the file:
    // nothing to tell the user here.
    FichiersRecents::Ajoute(chemin);
    emit RecentsChanges();
}

void GestionnaireDocuments::OuvreFichiersDeposes(const QStringList& chemins)
{
    for (const QString& c : chemins) {
        // Other dropped files are skipped without a word, unlike a path given to OuvreChemin,
        // which warns.
        if (EstDiagramme(c) || EstNomenclature(c))
            OuvreChemin(c);
    }
}

bool GestionnaireDocuments::SauvegardeSous(TGrafDoc& doc, QWidget* parent)
{
    const QString chemin = interlocuteur.NomAEnregistrer(parent, QString(), QString::fromStdString(doc.GetDocPath()),
                                                          QString::fromUtf8(textes::FILTRE_GRAFCET), QStringLiteral("gra"));
    if (chemin.isEmpty())
        return false;
    // Kept so a failed write can put the old path back, leaving the document named as before the
    // dialog.
    const std::string ancien = doc.GetDocPath();
    doc.SetDocPath(chemin.toLocal8Bit().constData());
    if (!doc.Commit(true)) {
        interlocuteur.Avertissement(parent, TITRE, QString::fromUtf8(textes::ERREUR_ECRITURE) + "\n"
                                     + QString::fromStdString(doc.DerniereErreur()));
        doc.SetDocPath(ancien.c_str());
        return false;
    }
    for (auto& o : ouverts) {
        if (o.doc.get() != &doc)
            continue;
        // What the file holds now is the state the history calls saved.
        if (o.historique)
            o.historique->Enregistre();
        MetTitre(o);
    }
    // What the copy held is in the file now.
    RetireCopie(doc);
    Retient(chemin);
    emit DocumentsChanges();
    return true;
}

bool GestionnaireDocuments::Sauvegarde(TGrafDoc& doc, QWidget* parent)
{
    // A document never saved has an empty path and goes through Save As, where cancelling the
    // dialog returns false.
    if (std::string(doc.GetDocPath()).empty())
        return SauvegardeSous(doc, parent);
    // An unchanged document is not written; the user is told and the call counts as success.
    if (!doc.IsDirty()) {
        interlocuteur.Information(parent, TITRE, QString::fromUtf8(textes::DOCUMENT_INCHANGE));
        return true;
    }
    if (!doc.Commit(false)) {
        interlocuteur.Avertissement(parent, TITRE, QString::fromUtf8(textes::ERREUR_ECRITURE) + "\n"
                                     + QString::fromStdString(doc.DerniereErreur()));
        return false;
    }
    for (auto& o : ouverts) {
        if (o.doc.get() != &doc)
            continue;
        // What the file holds now is the state the history calls saved.
        if (o.historique)
            o.historique->Enregistre();
        MetTitre(o);
    }
    RetireCopie(doc);
    emit DocumentsChanges();
    return true;
}

GestionnaireDocuments::Ouvert* GestionnaireDocuments::Trouve(const veldraMDIChild* enfant)
{
    for (auto& o : ouverts) {
        if (o.enfant == enfant)
            return &o;
    }
    return nullptr;
}

bool GestionnaireDocuments::PeutFermer(veldraMDIChild* enfant)
{
    Ouvert* o = Trouve(enfant);
    if (!o)
        return true;
    // A clean document closes without asking; a copy left from a moment when it was changed is
    // removed.
    if (!o->doc->IsDirty()) {
        RetireCopie(*o->doc);
        return true;
    }
    // Its window is brought forward first so the user sees which document the question is about.
    client.setActiveSubWindow(enfant);
    switch (interlocuteur.Question(fenetre, TITRE, QString::fromUtf8(textes::DOCUMENT_CHANGE),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        // The window closes only if the save succeeds; cancelling the name dialog of an untitled
        // document keeps it open.
        return Sauvegarde(*o->doc, fenetre);
    case QMessageBox::No:
        // The changes are given up on purpose: their copy goes with them.
        RetireCopie(*o->doc);
        return true;
    // Cancel, or the box dismissed any other way, keeps the window open.
    default:
        return false;
    }
}

void GestionnaireDocuments::Oublie(veldraMDIChild* enfant)
{
    for (auto it = ouverts.begin(); it != ouverts.end(); ++it) {
        if (it->enfant == enfant) {
            // The view goes with the child; the document after its last view.
            if (QWidget* vue = enfant->widget()) {
                // Detached before deletion so the child no longer holds the deleted widget.
                enfant->setWidget(nullptr);
                delete vue;
            }
            it->doc->Close();
            // Erasing the entry frees the document and its history, after the view that refers to
            // them is gone.
            ouverts.erase(it);
            emit DocumentsChanges();
            return;
        }
    }
}

bool GestionnaireDocuments::ToutFerme()
{
    for (QMdiSubWindow* s : client.subWindowList()) {
        // The first window that refuses stops the loop with false; the windows before it are
        // already closed.
        if (!s->close())
            return false;
    }
    return true;
}

TGrafDoc* GestionnaireDocuments::DocumentCourant() const
{
    for (const auto& o : ouverts) {
        // Matched against the active child, so a nomenclature window, which has no entry, gives
        // null.
        if (o.enfant == client.activeSubWindow())
            return o.doc.get();
    }
    return nullptr;
}

Historique* GestionnaireDocuments::HistoriqueCourant() const
{
    for (const auto& o : ouverts) {
        if (o.enfant == client.activeSubWindow())
            return o.historique.get();
    }
    return nullptr;
}

veldraWindowView* GestionnaireDocuments::VueCourante() const
{
    // Nomenclature windows are plain QMdiSubWindow, so the cast gives null for them.
    auto* enfant = qobject_cast<veldraMDIChild*>(client.activeSubWindow());
    return enfant ? enfant->Vue() : nullptr;
}

void GestionnaireDocuments::NomenclatureCible()
{
    // cible is called at this moment, so the nomenclature shows the operative part selected now,
    // not one chosen later.
    auto* vue = new TNomView(cible ? std::make_unique<TNomDoc>(nullptr, cible(), interlocuteur)
                                  : std::make_unique<TNomDoc>(nullptr, interlocuteur));
    vue->SuitImpression(impression);
    // Nomenclature windows get no entry in ouverts: they delete themselves on close and never ask
    // to save.
    auto* enfant = new QMdiSubWindow;
    enfant->setWidget(vue);
    enfant->setAttribute(Qt::WA_DeleteOnClose);
    enfant->setWindowIcon(IconeNomenclature());
    enfant->setWindowTitle(QStringLiteral("Nomenclature"));
    client.addSubWindow(enfant);
    enfant->showMaximized();
}

void GestionnaireDocuments::NomenclatureGrafcet()
{
    TNomGraf* vue = TNomGraf::Cree(DocumentCourant(), nullptr, cible);
    // Nothing opens when Cree gives null.
    if (!vue)
        return;
    vue->SuitImpression(impression);
    auto* enfant = new QMdiSubWindow;
    enfant->setWidget(vue);
    enfant->setAttribute(Qt::WA_DeleteOnClose);
    enfant->setWindowIcon(IconeNomenclature());
    enfant->setWindowTitle(QString::fromUtf8(TNomGraf::LEGENDE));
    client.addSubWindow(enfant);
    enfant->showMaximized();
}

bool GestionnaireDocuments::Exporte(const QString& chemin)
{
    TGrafDoc* doc = DocumentCourant();
    veldraWindowView* vue = VueCourante();
    Grafcet* g = doc ? doc->PGraf() : nullptr;
    // Both are needed: the chart to draw and the view's zoom, which exportation::Exporte then pins
    // to 1–3.
    if (!g || !vue)
        return false;
    QString erreur;
    if (!exportation::Exporte(*g, chemin, vue->LZoom(), &erreur)) {
        interlocuteur.Avertissement(fenetre, TITRE, erreur);
        return false;
    }
    return true;
}

bool GestionnaireDocuments::OuvreRecent(int i)
{
    const QStringList liste = FichiersRecents::Liste();
    // An index outside the list, such as a slot that is now empty, does nothing.
    if (i < 0 || i >= liste.size())
        return false;
    if (!QFileInfo(liste[i]).isFile()) {
        // One missing file was found, but every missing file is dropped at once and all of them
        // are named in the message.
        const QStringList retires = FichiersRecents::RetireAbsents();
        emit RecentsChanges();
        interlocuteur.Avertissement(fenetre, TITRE, QStringLiteral("Ce fichier n'existe plus ; il est retiré de la liste des "
                                                 "fichiers récents :\n")
                                      + retires.join(QStringLiteral("\n")));
        return false;
    }
    return OuvreChemin(liste[i]);
}

bool GestionnaireDocuments::Execute(int id)
{
    // Recent-file commands form a range whose offset is the list position: FICHIER_RECENT_PREMIER
    // + 2 opens the third file.
    if (id >= cmd::FICHIER_RECENT_PREMIER && id <= cmd::FICHIER_RECENT_DERNIER) {
        OuvreRecent(id - cmd::FICHIER_RECENT_PREMIER);
        return true;
    }
    switch (id) {
    case cmd::EXPORTER:
        if (TGrafDoc* d = DocumentCourant()) {
            // The diagram's name with the picture's ending, beside it.
            QString suggestion = QString::fromStdString(d->GetDocPath());
            // For "/plans/four.gra" the suggestion is "/plans/four.svg"; completeBaseName keeps
            // inner dots, so "four.v2.gra" gives "four.v2.svg".
            suggestion = suggestion.isEmpty() ? QStringLiteral("grafcet.svg")
                                              : QFileInfo(suggestion).path() + "/"
                                                    + QFileInfo(suggestion).completeBaseName() + ".svg";
            const QString chemin = interlocuteur.NomAEnregistrer(fenetre, QStringLiteral("Exporter le grafcet"), suggestion,
                                                                 exportation::Filtres(), QStringLiteral("svg"));
            if (!chemin.isEmpty())
                Exporte(chemin);
        }
        return true;
    case cmd::OUVRIR: {
        // Both filters go in one string separated by ";;", the form Qt file dialogs take.
        const QString chemin = interlocuteur.NomAOuvrir(
            fenetre, QString(),
            QString::fromUtf8(textes::FILTRE_GRAFCET) + ";;" + QString::fromUtf8(textes::FILTRE_NOMENCLATURE));
        if (!chemin.isEmpty())
            OuvreChemin(chemin);
        return true;
    }
    case cmd::FERMER:
        if (QMdiSubWindow* s = client.activeSubWindow())
            s->close();
        return true;
    case cmd::NOMENCLATURE_CIBLE:
        NomenclatureCible();
        return true;
    case cmd::NOMENCLATURE_GRAFCET:
        NomenclatureGrafcet();
        return true;
    case cmd::SAUVEGARDER:
        if (TGrafDoc* d = DocumentCourant())
            Sauvegarde(*d, fenetre);
        return true;
    case cmd::SAUVEGARDER_SOUS:
        if (TGrafDoc* d = DocumentCourant())
            SauvegardeSous(*d, fenetre);
        return true;
    case cmd::DEFAIRE:
        if (Historique* h = HistoriqueCourant())
            h->Defaire();
        return true;
    case cmd::REFAIRE:
        if (Historique* h = HistoriqueCourant())
            h->Refaire();
        return true;
    default:
        // False: the identifier is not one of this class's commands.
        return false;
    }
}

bool GestionnaireDocuments::Etat(int id, EtatCommande& etat)
{
    switch (id) {
    case cmd::OUVRIR:
    case cmd::NOMENCLATURE_CIBLE:
        etat.actif = true;
        return true;
    case cmd::NOMENCLATURE_GRAFCET:
        // Available once the current diagram has been generated without error.
        etat.actif = TNomGraf::Disponible(DocumentCourant());
        return true;
    case cmd::FERMER:
        // Any document window closes, nomenclatures too.
        etat.actif = client.activeSubWindow() != nullptr;
        return true;
    case cmd::SAUVEGARDER:
    case cmd::SAUVEGARDER_SOUS:
    case cmd::EXPORTER:
        etat.actif = DocumentCourant() != nullptr;
        return true;
    case cmd::DEFAIRE:
    case cmd::REFAIRE: {
        // The caption names the change: "Défaire l'ajout d'une étape".
        const Historique* h = HistoriqueCourant();
        const bool defaire = id == cmd::DEFAIRE;
        etat.actif = h && (defaire ? h->PeutDefaire() : h->PeutRefaire());
        const QString nom = !h ? QString() : defaire ? h->NomDefaire() : h->NomRefaire();
        const QString verbe = defaire ? QStringLiteral("Défaire") : QStringLiteral("Refaire");
        // With nothing to undo or redo, or a change with no name, the label is the bare verb, such
        // as "Défaire".
        etat.libelle = (etat.actif && !nom.isEmpty() ? verbe + " " + nom : verbe).toStdString();
        return true;
    }
    default:
        // Recent slots are always enabled; a missing file is dealt with when chosen, in
        // OuvreRecent.
        if (id >= cmd::FICHIER_RECENT_PREMIER && id <= cmd::FICHIER_RECENT_DERNIER) {
            etat.actif = true;
            return true;
        }
        return false;
    }
}

// Serialises the chart into memory through the POSIX open_memstream, so the recovery copy holds
// what a save would write.
bool GestionnaireDocuments::Octets(TGrafDoc& doc, QByteArray& octets)
{
    const Grafcet* g = doc.PGraf();
    if (!g)
        return false;
    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* f = ::open_memstream(&tampon, &taille);
    if (!f)
        return false;
    // The very function the save writes the file with.
    const bool ok = g->EFichier(f) && std::ferror(f) == 0;
    // The buffer and its size are final only after fclose; the bytes are kept only if writing and
    // closing both worked, and the buffer is freed either way.
    const bool ferme = std::fclose(f) == 0;
    if (ok && ferme)
        octets = QByteArray(tampon, static_cast<qsizetype>(taille));
    std::free(tampon);
    return ok && ferme;
}

void GestionnaireDocuments::RetireCopie(TGrafDoc& doc)
{
    for (auto& o : ouverts) {
        if (o.doc.get() != &doc)
            continue;
        // Every entry of the document loses its copy's name and bytes, even with no depot, so the
        // next copy starts under a new name.
        if (depot && !o.copie.isEmpty())
            depot->Retire(o.copie);
        o.copie.clear();
        o.copiee.clear();
    }
}

void GestionnaireDocuments::CopieModifies()
{
    if (!depot)
        return;
    for (auto& o : ouverts) {
        if (!o.doc->IsDirty()) {
            // Saved, or undone back to what the file holds.
            if (!o.copie.isEmpty())
                RetireCopie(*o.doc);
            continue;
        }
        QByteArray octets;
        // Skipped when serialising fails, or when the bytes equal the last copy, so a changed
        // document left idle is not rewritten each round.
        if (!Octets(*o.doc, octets) || (!o.copie.isEmpty() && octets == o.copiee))
            continue;
        // A document keeps one copy name from its first copy until that copy is removed.
        const QString nom = o.copie.isEmpty() ? depot->NouveauNom() : o.copie;
        QString erreur;
        // The copy is stored with the document's path, its title and the UTC time beside the
        // bytes.
        if (depot->Ecrit(nom, octets, QString::fromLocal8Bit(o.doc->GetDocPath()), Titre(*o.doc),
                         QDateTime::currentDateTimeUtc(), &erreur)) {
            // Name and bytes are remembered only after a successful write.
            o.copie = nom;
            o.copiee = octets;
        } else if (!erreurCopieDite) {
            // Once: the next attempts come every half minute, and the user
            // can still save; a box each time would stop the work.
            erreurCopieDite = true;
            interlocuteur.Avertissement(
                fenetre, TITRE,
                QStringLiteral("Impossible d'écrire la copie de récupération de « %1 » dans %2 :\n%3\n\n"
                               "Veldra continue sans cette protection contre les arrêts inattendus ; "
                               "enregistrez votre travail régulièrement.")
                    .arg(Titre(*o.doc), depot->Dossier(), erreur));
        }
    }
}

bool GestionnaireDocuments::Recupere(const QString& nom)
{
    if (!depot)
        return false;
    const DepotCopies::Copie copie = depot->Lit(nom);
    auto doc = std::make_unique<TGrafDoc>(nullptr);
    // Read by a separate Open, not by Montre, so a copy that cannot be read is reported before any
    // window exists.
    const bool lu = doc->Open(0, QFile::encodeName(copie.Diagramme()).constData());
    // Accepted when read in full or marked incomplete; any other recorded error refuses, and the
    // copy is left in place.
    if (!lu || (!doc->DerniereErreur().empty() && !doc->Incomplet())) {
        interlocuteur.Avertissement(fenetre, TITRE,
                                    QStringLiteral("Impossible de récupérer « %1 » : la copie %2 ne se lit pas.\n%3\n"
                                                   "La copie est gardée.")
                                        .arg(copie.titre, copie.Diagramme(),
                                             QString::fromStdString(doc->DerniereErreur())));
        return false;
    }
    QByteArray octets;
    {
        QFile f(copie.Diagramme());
        // Read back as stored so the entry can remember the copy's bytes; if the file does not
        // open, they stay empty.
        if (f.open(QIODevice::ReadOnly))
            octets = f.readAll();
    }
    // The diagram as it was, under its own name, with its changes still to
    // be saved: nothing is written over the file until the user says so.
    doc->SetDocPath(copie.chemin.toLocal8Bit().constData());
    // Marked changed, so the title shows the star and closing asks to save.
    doc->Modif();
    TGrafDoc& d = *doc;
    const bool incomplet = d.Incomplet();
    {
        // The new window becoming active copies the changed diagrams: this
        // one has its copy already, named below.
        DepotCopies* garde = depot;
        // With depot null, any copy started during Montre returns at once, so this document does
        // not take a second copy name.
        depot = nullptr;
        Montre(std::move(doc));
        depot = garde;
    }
    // Found by the address kept in d, since the unique_ptr now sits in the entry.
    for (auto& o : ouverts) {
        if (o.doc.get() == &d) {
            o.copie = nom;
            o.copiee = octets;
            MetTitre(o);
        }
    }
    // Taken before Montre moved the document, and reported once the window shows.
    if (incomplet)
        interlocuteur.Avertissement(fenetre, TITRE,
                                    QStringLiteral("La copie de récupération de « %1 » est incomplète : seuls les "
                                                   "éléments lus en entier sont affichés.")
                                        .arg(copie.titre));
    return true;
}
