/*
 * Implements the diagram nomenclature window: the constructor copies the diagram's variables in
 * the screen order, the static functions decide from the current document's properties whether a
 * window can be made, and the overrides feed the base class's drawing.
 */
#include "nomenclature/TNomGraf.h"

#include <cstring>

#include "ConversionTexte.h"
#include "SelectionCible.h"
#include "conteneurs/ListV.h"
#include "doc/TGrafDoc.h"

using namespace nomenclature;

TNomGraf::TNomGraf(QWidget* parent, TGrafDoc& doc, const QString& titre, SourceCible c)
    : FenetreNomenclature(parent), cible(std::move(c))
{
    setObjectName(QString::fromLatin1(NOM_CLASSE));
    setWindowTitle(titre);
    // With no variable list the window still holds one empty rubric per screen kind.
    if (const ListV* v = doc.LVariab())
        variables = ListeDe(*v, OrdreGrafEcran());
    else
        variables = Reordonne({}, OrdreGrafEcran());
}

bool TNomGraf::Disponible(const TDocument* courant)
{
    short valeur = 0;
    return courant && courant->GetProperty(0, &valeur, 0) == 1;
}

TNomGraf* TNomGraf::Cree(TDocument* courant, QWidget* parent, SourceCible cible)
{
    if (!courant)
        return nullptr;
    // A Type that is not found, empty or not exactly "Grafcet" gives no window, nor does a
    // document that is not a TGrafDoc.
    char type[16] = {};
    const int index = courant->FindProperty("Type");
    if (index == 0 || courant->GetProperty(index, type, sizeof type) == 0
        || std::strcmp(type, "Grafcet") != 0)
        return nullptr;
    auto* doc = dynamic_cast<TGrafDoc*>(courant);
    return doc ? new TNomGraf(parent, *doc, QString::fromLatin1(TITRE), std::move(cible)) : nullptr;
}

EnTete TNomGraf::Entete() const
{
    // The target is read at every draw, so a change of selection shows in the heading without
    // reopening.
    const SelectionCible s = cible ? cible() : SelectionReglages();
    return {NomCarte(static_cast<unsigned char>(s.carte)), VersQString(s.nomPop)};
}

Liste TNomGraf::ListeEcran() const { return variables; }

Liste TNomGraf::ListePapier() const { return Reordonne(variables, OrdreGrafPapier()); }

StyleEcran TNomGraf::Style() const { return {QColor(0, 0, 0), {{2, 1}}, {3, 1}}; }

QString TNomGraf::TitrePapier() const { return QString::fromUtf8(TITRE_GRAFCET); }
