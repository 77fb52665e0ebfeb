/*
 * Builds the French names that undo and redo show for a change, each decided before the gesture or
 * command runs. NomPresse picks by the editor's mode: in creation it uses the click count and the
 * plan PlanCreation gives for the tool at p, in deletion the main name from PlanEffacement, and in
 * text mode the symbol under p. NomRelache depends only on the band's tracking state, the mode and
 * the click count. NomCommande maps command ids to names. NomParDefaut gives the fallback name.
 */
#include "edition/NomsChangements.h"

#include "Commandes.h"
#include "Grafcet.h"
#include "edition/Edition.h"
#include "edition/Indices.h"
#include "elements/SGrafcet.h"
#include "edition/Toile.h"

namespace annulation {

namespace {

QString Utf8(const char* texte) { return QString::fromUtf8(texte); }

// "de" before a name, elided or contracted: "d'une étape", "de l'étape 3",
// "de la transition", "du renvoi".
QString De(const QString& nom)
{
    // "une étape" and "un renvoi" also start with "un", so both get the elided "d'"; "le renvoi"
    // becomes "du renvoi"; anything else, such as "l'étape 3", just gets "de ".
    if (nom.startsWith(QLatin1String("un")))
        return QStringLiteral("d'") + nom;
    if (nom.startsWith(QLatin1String("le ")))
        return QStringLiteral("du ") + nom.mid(3);
    return QStringLiteral("de ") + nom;
}

QString NomCreation(const edition::Editeur& e, const Grafcet& g, TPoint p)
{
    // Once a gesture has begun, only the second click of the return-link tool names a change; any
    // other later click gives an empty name.
    if (e.Clics() > 0)
        return e.Outil() == RETOUR && e.Clics() == 2 ? Utf8("l'ajout d'un renvoi") : QString();
    // The first click is named from the plan the current tool would follow at p, so the name tells
    // an insertion apart from a plain addition.
    const edition::Creation plan = edition::PlanCreation(g, e.Outil(), p);
    switch (plan.genre) {
    case edition::Creation::PLACEMENT:
    case edition::Creation::AJOUT:
        return Utf8("l'ajout ") + De(edition::UnElement(e.Outil()));
    case edition::Creation::INSERTION:
        return Utf8("l'insertion ") + De(edition::UnElement(e.Outil()));
    case edition::Creation::PREMIERE_BRANCHE:
        return Utf8("l'ajout d'une branche");
    case edition::Creation::DEPART_RETOUR:
        // The first click of a return link adds the transition it starts
        // from when the chain does not end with one.
        return Utf8("l'ajout d'une transition");
    // A plan of BRANCHE or RIEN has no name of its own here and falls through to the empty result.
    case edition::Creation::BRANCHE:
    case edition::Creation::RIEN:
        break;
    }
    return {};
}

QString NomTexte(const Grafcet& g, TPoint p)
{
    SGrafcet* e = g.LSymb(p);
    // Without a symbol under p the press lands on empty ground, which text mode answers with a new
    // comment.
    switch (e ? e->LType() : AUCUN) {
    case AUCUN:
        return Utf8("l'ajout d'un commentaire");
    case ETAPE_INITIALE:
    case ETAPE:
    case MACRO:
    case MACRO_E:
    case MACRO_F:
        return Utf8("le changement de numéro ") + De(edition::NomElement(g, *e));
    case TRANSITION:
        return Utf8("la modification de la réceptivité");
    case ACTION:
        return Utf8("la modification des actions");
    case COMMENTAIRE:
        return Utf8("la modification du commentaire");
    // Bars and return links have no text to edit, so no name is given.
    default:
        return {};
    }
}

} // namespace

QString NomPresse(const edition::Editeur& e, const edition::Toile& t, TPoint p)
{
    const Grafcet* g = t.Graphe();
    if (!g)
        return {};
    switch (e.Courant()) {
    case edition::Mode::CREATION:
        return NomCreation(e, *g, p);
    case edition::Mode::EFFACEMENT: {
        // A step that goes with its action block names the change, even
        // when the click was on the block.
        const QString nom = edition::PlanEffacement(*g, p).principal;
        // An empty main name means the click deletes nothing, so no change is named.
        return nom.isEmpty() ? QString() : Utf8("l'effacement ") + De(nom);
    }
    case edition::Mode::TEXTE:
        return NomTexte(*g, p);
    default:
        return {};
    }
}

QString NomRelache(const edition::Editeur& e, const edition::Toile& t, TPoint)
{
    // With no band tracking the mouse, a release changes nothing.
    if (t.SuiviBande() == edition::Suivi::AUCUN)
        return {};
    // With no click counted yet, a band in creation or link mode is a branch being dragged.
    if (e.Clics() == 0 && e.Courant() == edition::Mode::CREATION)
        return Utf8("l'ajout d'une branche");
    if (e.Clics() == 0 && e.Courant() == edition::Mode::LIAISON)
        return Utf8("la liaison d'une branche");
    // A region band in selection mode only changes the selection marks and gets no name; only a
    // move is named.
    if (e.Courant() == edition::Mode::SELECTION && t.SuiviBande() == edition::Suivi::DEPLACEMENT)
        return Utf8("le déplacement de la sélection");
    return {};
}

QString NomCommande(int id)
{
    switch (id) {
    case cmd::EFFACER:
    case cmd::MODE_EFFACEMENT: // chosen with a selection, the bin deletes it
        return Utf8("l'effacement de la sélection");
    case cmd::TOUT_EFFACER:
        return Utf8("l'effacement de tout le grafcet");
    case cmd::ANNULER:
        return Utf8("la récupération du dernier effacement");
    case cmd::NUMEROTATION:
        return Utf8("la numérotation des étapes");
    default:
        return {};
    }
}

// Used when neither a gesture nor a command gave a name.
QString NomParDefaut() { return Utf8("la modification du grafcet"); }

} // namespace annulation
