#include "doc/TGrafDoc.h"

#include <iterator>
#include <sys/stat.h>

#include "Grafcet.h"
#include "doc/LectureDiagramme.h"
#include "io/EcritureSure.h"

namespace {

struct Propriete {
    const char* nom;
    int drapeaux;
};

constexpr Propriete ProprietesGrafcet[] = {
    {"Type", TDocument::pfGetText},
    {"Grafcet", TDocument::pfGetBinary},
    {"Variable", TDocument::pfGetBinary},
    {"Generer", TDocument::pfGetBinary},
};

constexpr int NbProprietes = static_cast<int>(std::size(ProprietesGrafcet));

const Propriete* Cherche(int index)
{
    const int rang = index - (TGrafDoc::PrevProperty + 1);
    return rang >= 0 && rang < NbProprietes ? &ProprietesGrafcet[rang] : nullptr;
}

const char* const DocumentFerme = "le grafcet est fermé";

} // namespace

TGrafDoc::TGrafDoc(TDocument* parent) : TFileDocument(parent), graf(std::make_unique<Grafcet>())
{
}

TGrafDoc::~TGrafDoc() = default;

bool TGrafDoc::OuvreLecture(LectureDiagramme& lecture, bool& absent)
{
    absent = false;
    switch (lecture.Ouvre()) {
    case LectureDiagramme::Acces::Ouvert:
        return true;
    case LectureDiagramme::Acces::Absent:
        absent = true;
        return false;
    case LectureDiagramme::Acces::Refuse:
        break;
    }
    erreur = "impossible de lire " + lecture.Chemin() + " : " + lecture.Raison();
    return false;
}

void TGrafDoc::Lit(LectureDiagramme& lecture)
{
    const LectureDiagramme::Resultat r = lecture.Lit(*graf);
    avertissementLiaisons = lecture.AvertissementLiaisons();
    charge = true;
    incomplet = r != LectureDiagramme::Resultat::Complet;
    if (r == LectureDiagramme::Resultat::ErreurLecture)
        erreur = "erreur de lecture de " + GetDocPath() + " : " + lecture.Raison();
    else if (r == LectureDiagramme::Resultat::Incomplet)
        erreur = "le fichier " + GetDocPath() + " est incomplet : seuls les éléments complets ont été lus";
}

bool TGrafDoc::Open(short, const char* path)
{
    erreur.clear();
    incomplet = false;
    avertissementLiaisons.clear();
    if (path)
        SetDocPath(path);
    if (!graf) {
        erreur = DocumentFerme;
        return false;
    }
    // Nothing at the path is a diagram not saved yet, not a failure.
    LectureDiagramme lecture(GetDocPath());
    bool absent = false;
    const bool ouvert = OuvreLecture(lecture, absent);
    if (!ouvert && !absent)
        return false;
    if (ouvert)
        Lit(lecture);
    SetDirty(false);
    generer = false;
    return ouvert;
}

bool TGrafDoc::Close()
{
    if (!TFileDocument::Close())
        return false;
    graf.reset();
    return true;
}

bool TGrafDoc::Commit(bool force)
{
    erreur.clear();
    if (!IsDirty() && !force)
        return true;
    if (!graf) {
        erreur = DocumentFerme;
        return false;
    }
    if (GetDocPath().empty()) {
        erreur = "le grafcet n'a pas encore de nom de fichier";
        return false;
    }
    const Grafcet& g = *graf;
    if (!EcritureSure(GetDocPath(), [&g](FILE* f) { return g.EFichier(f); }, &erreur))
        return false;
    charge = true;
    SetDirty(false);
    generer = false;
    return true;
}

bool TGrafDoc::Revert(bool clear)
{
    erreur.clear();
    if (clear)
        return TFileDocument::Revert(true);
    if (!graf) {
        erreur = DocumentFerme;
        return false;
    }
    // The file is opened before anything is given up, so that a revert that
    // cannot read leaves the diagram and its unsaved changes alone.
    LectureDiagramme lecture(GetDocPath());
    bool absent = false;
    if (!OuvreLecture(lecture, absent)) {
        if (absent)
            erreur = "aucun fichier à relire pour ce grafcet";
        return false;
    }
    if (!TFileDocument::Revert(false))
        return false;
    // Reading appends: the current diagram goes first. The second EffaceTout
    // gives up the deletion made by the first, so the old elements are
    // destroyed and cannot come back over the file's content through Recupere.
    graf->EffaceTout();
    graf->EffaceTout();
    incomplet = false;
    Lit(lecture);
    SetDirty(false);
    generer = false;
    return true;
}

Grafcet* TGrafDoc::PGraf()
{
    // Only a file that is there and a diagram nobody has edited yet are read:
    // reading also clears the dirty and generated flags, which must not wipe
    // the edits or the generation of a diagram that has no file yet.
    if (graf && !charge && !IsDirty()) {
        struct stat st {};
        if (!GetDocPath().empty() && ::stat(GetDocPath().c_str(), &st) == 0)
            Open(0, nullptr);
    }
    return graf.get();
}

void TGrafDoc::Modif()
{
    SetDirty(true);
    generer = false;
}

ListV* TGrafDoc::LVariab()
{
    return graf ? graf->ListVar() : nullptr;
}

int TGrafDoc::PropertyCount() const
{
    return NextProperty - 1;
}

int TGrafDoc::FindProperty(const char* name) const
{
    if (name) {
        for (int i = 0; i < NbProprietes; ++i) {
            if (std::strcmp(ProprietesGrafcet[i].nom, name) == 0)
                return PrevProperty + 1 + i;
        }
    }
    return TFileDocument::FindProperty(name);
}

const char* TGrafDoc::PropertyName(int index) const
{
    if (index < TFileDocument::NextProperty)
        return TFileDocument::PropertyName(index);
    const Propriete* p = Cherche(index);
    return p ? p->nom : nullptr;
}

int TGrafDoc::PropertyFlags(int index) const
{
    if (index < TFileDocument::NextProperty)
        return TFileDocument::PropertyFlags(index);
    const Propriete* p = Cherche(index);
    return p ? p->drapeaux : 0;
}

int TGrafDoc::GetProperty(int index, void* dest, int textlen) const
{
    if (textlen > 0) {
        if (index == PropType)
            return CopieTexte("Grafcet", dest, textlen);
        return TFileDocument::GetProperty(index, dest, textlen);
    }
    switch (index) {
    case 0:
        return generer ? 1 : 0;
    case PropGenerer: {
        const short valeur = generer ? 1 : 0;
        if (dest)
            std::memcpy(dest, &valeur, sizeof valeur);
        return valeur;
    }
    case PropGrafcet:
    case PropVariable:
        // Nothing reads them; the container and the variable list are given out
        // by PGraf and LVariab, so no caller's buffer is written with a pointer.
        return 1;
    default:
        return TFileDocument::GetProperty(index, dest, textlen);
    }
}
