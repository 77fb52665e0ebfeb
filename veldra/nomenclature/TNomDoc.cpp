/*
 * Implements the target nomenclature document: it keeps the selected card, operative-part name and
 * data directory from construction, creates the POpera from them on the first Open, and on Close
 * asks whether to save edits. Its three extra properties follow the base document's, found by name
 * in NOMS and answered as text.
 */
#include "nomenclature/TNomDoc.h"

#include "Interlocuteur.h"
#include <cstring>

#include "SelectionCible.h"
#include "conteneurs/POpera.h"
#include "nomenclature/Rubriques.h"

namespace {

// Property names are bytes of the product's code page.
const char* const NOMS[] = {"Type", "Carte", "Parte Op\xE9rative"};

} // namespace

TNomDoc::TNomDoc(TDocument* parent, Interlocuteur& i) : TNomDoc(parent, nomenclature::SelectionReglages(), i) {}

TNomDoc::TNomDoc(TDocument* parent, const SelectionCible& cible, Interlocuteur& i)
    : TDocument(parent), interlocuteur(i), carte(cible.carte), nomPop(cible.nomPop), repertoire(cible.donnees)
{
}

TNomDoc::~TNomDoc()
{
    // The qualified call runs this class's Close; its result is ignored here.
    if (modifie)
        TNomDoc::Close();
}

bool TNomDoc::Open(int /*mode*/, const char* /*path*/)
{
    if (pop)
        return true;
    pop = std::make_unique<POpera>(carte, nomPop, repertoire);
    if (!pop->Complet())
        interlocuteur.Erreur(nullptr, QString::fromUtf8(TITRE),
               QStringLiteral("Le fichier %1 est incomplet : seuls les composants lus en entier "
                              "sont affichés, et la nomenclature ne pourra pas être enregistrée.")
                   .arg(QString::fromStdString(pop->Chemin())));
    return true;
}

bool TNomDoc::Close()
{
    // No question when nothing was edited, nothing was read, or LProtege is non-zero; the flag is
    // cleared in each of these cases, so a second close stays silent.
    if (!modifie || !pop || pop->LProtege() != 0) {
        modifie = false;
        return true;
    }
    const QString titre = QString::fromUtf8(TITRE);
    // Answering No falls through to clear the flag; only a failed save returns false with the flag
    // still set.
    if (interlocuteur.Question(nullptr, titre, QString::fromUtf8(QUESTION), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        std::string raison;
        if (!pop->Sauve(&raison)) {
            interlocuteur.Erreur(nullptr, titre, QStringLiteral("La nomenclature n'a pas été enregistrée : ")
                                  + QString::fromStdString(raison));
            return false;
        }
    }
    modifie = false;
    return true;
}

// By the enum, NextProperty - 1 is PropPartieOperative, so the count includes the base document's
// properties.
int TNomDoc::PropertyCount() const { return NextProperty - 1; }

int TNomDoc::FindProperty(const char* name) const
{
    if (!name)
        return 0;
    // Each NOMS entry maps to PropType plus its position, so "Carte" gives PropType + 1; null or
    // any other name gives 0, as base-document names are not looked up here.
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(name, NOMS[i]) == 0)
            return PropType + i;
    }
    return 0;
}

const char* TNomDoc::PropertyName(int index) const
{
    if (index >= PropType && index <= PropPartieOperative)
        return NOMS[index - PropType];
    if (index > PropPartieOperative)
        return nullptr;
    return TDocument::PropertyName(index);
}

int TNomDoc::PropertyFlags(int index) const
{
    if (index >= PropType && index <= PropPartieOperative)
        return pfGetText;
    if (index > PropPartieOperative)
        return 0;
    return TDocument::PropertyFlags(index);
}

int TNomDoc::GetProperty(int index, void* dest, int textlen) const
{
    // Lower indices go to the base document; the rest need a buffer with room, else 0.
    if (index < PropType)
        return TDocument::GetProperty(index, dest, textlen);
    // Text values only.
    if (index > PropPartieOperative || textlen <= 0 || !dest)
        return 0;
    switch (index) {
    case PropType:
        return CopieTexte("Nom. Cible", dest, textlen);
    case PropCarte:
        return CopieTexte("Carte", dest, textlen);
    default:
        return CopieTexte(nomPop, dest, textlen);
    }
}
