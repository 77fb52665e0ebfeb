#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "Commandes.h"
#include "SelectionCible.h"
#include "veldraMDIChild.h"

class DepotCopies;
class EtatImpression;
class Interlocuteur;
class QWidget;
class Historique;
class TGrafDoc;
class veldraMDIClient;
class veldraMDIChild;
class veldraWindowView;

// The document manager: it opens, saves and closes documents through their
// two templates (diagrams ".gra", nomenclatures ".lst"), makes one MDI
// child per view and the nomenclature windows, asks before a changed
// diagram is closed, and deletes a diagram document with its last view.
class GestionnaireDocuments : public QObject, public CibleCommandes, public GardienEnfants {
    Q_OBJECT
public:
    // Everything it asks or tells the user goes through `interlocuteur`,
    // which it also gives the views and nomenclature windows it makes.
    GestionnaireDocuments(veldraMDIClient& client, QWidget* fenetre, Interlocuteur& interlocuteur);
    ~GestionnaireDocuments() override;

    // The zoom the zoom buttons of the toolbar ask for new views.
    std::function<short()> zoomDemande = [] { return short(2); };
    // The target selected for the application: the target nomenclature
    // shows its operative part.
    std::function<SelectionCible()> cible;
    // The printing state the new windows follow.
    const EtatImpression* impression = nullptr;

    // Where the recovery copies of the changed diagrams go; none: no copies.
    void MetDepot(DepotCopies* d) { depot = d; }
    DepotCopies* Depot() const { return depot; }
    // Writes a recovery copy of each diagram changed since its last copy,
    // and removes the copy of a diagram that has no unsaved change left.
    // The first copy that cannot be written is told once.
    void CopieModifies();
    // Opens the recovery copy named `nom` of the store as a changed diagram
    // under its original path (untitled when it had none); the file itself
    // is only written when the user saves. The copy now belongs to that
    // window. False, with a message, when the copy cannot be read.
    bool Recupere(const QString& nom);
    // The bytes a save of `doc` writes; false when the diagram cannot be
    // written (the save would refuse it too).
    static bool Octets(TGrafDoc& doc, QByteArray& octets);

    // A new untitled, empty diagram.
    veldraWindowView* Nouveau();
    // Opens a file through the template that matches its name: a diagram
    // opens in a new view, or, when it is open already, its window comes
    // forward (restored if minimised); false (with a message) when it cannot
    // be opened.
    bool OuvreChemin(const QString& chemin);
    // Dropped files: every diagram opens; names that match no template are skipped.
    void OuvreFichiersDeposes(const QStringList& chemins);

    // "Exporter...": the active chart as an SVG, PNG or PDF picture at its
    // view's zoom; false (with a message) when it could not be written.
    bool Exporte(const QString& chemin);
    // Opens the i-th recent file; a file gone since is dropped from the
    // list with a message.
    bool OuvreRecent(int i);

    bool Sauvegarde(TGrafDoc& doc, QWidget* parent);
    bool SauvegardeSous(TGrafDoc& doc, QWidget* parent);

    // Asked before a child closes: a changed diagram is saved on Yes,
    // dropped on No; Cancel keeps the window.
    bool PeutFermer(veldraMDIChild* enfant) override;
    // The child is gone: its document goes with it.
    void Oublie(veldraMDIChild* enfant) override;
    // "Nomenclature > Cible": the operative part of the selected target, in
    // a new window. "Nomenclature > Grafcet": the variables of the current
    // diagram's last generation, when it is current.
    void NomenclatureCible();
    void NomenclatureGrafcet();

    // Closes every child after the questions; false when one refused.
    bool ToutFerme();

    // The document of the active child, null when none.
    TGrafDoc* DocumentCourant() const;
    veldraWindowView* VueCourante() const;
    // The undo history of the active diagram, null when none.
    Historique* HistoriqueCourant() const;
    std::size_t NombreDocuments() const { return ouverts.size(); }

    bool Execute(int id) override;
    bool Etat(int id, EtatCommande& etat) override;

    // The title a diagram shows: its file name, or "Sans titre" when it has none.
    static QString Titre(const TGrafDoc& doc);

signals:
    // A view was created, with its child (the frame sizes it and follows its zoom).
    void VueCreee(veldraMDIChild* enfant, veldraWindowView* vue);
    // A document was saved, opened or closed: the command states may change.
    void DocumentsChanges();
    // A diagram was opened or saved under a name: the recent files changed.
    void RecentsChanges();

private:
    void Retient(const QString& chemin);
    struct Ouvert {
        std::unique_ptr<TGrafDoc> doc;
        QPointer<veldraMDIChild> enfant;
        // Goes before the document it points at.
        std::unique_ptr<Historique> historique;
        // Its recovery copy's name in the store (empty: none), and the
        // bytes last copied there.
        QString copie;
        QByteArray copiee;
    };
    void RetireCopie(TGrafDoc& doc);
    veldraWindowView* Montre(std::unique_ptr<TGrafDoc> doc);
    Ouvert* Trouve(const veldraMDIChild* enfant);
    void MetTitre(Ouvert& o);

    veldraMDIClient& client;
    QWidget* fenetre;
    std::vector<Ouvert> ouverts;
    Interlocuteur& interlocuteur;
    bool fermetureGeneree = false;
    DepotCopies* depot = nullptr;
    bool erreurCopieDite = false;
};
