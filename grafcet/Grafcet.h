#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "conteneurs/ListV.h"
#include "elements/SGrafcet.h"

class TDC;
class POpera;
class Action;

// The diagram container: it owns every element of one diagram, in the order
// in which they were appended. That order decides which element answers a
// lookup by position ("the element hit at p" is always the first one in list
// order whose hit test accepts p), and is the order of drawing and of the
// diagram file.
//
// Chain editing keeps chains connected without link objects: an element
// follows another when it is anchored on its attach point, so inserting
// pushes the rest of a chain down and deleting pulls it up, through the move
// marks of the elements.
class Grafcet {
public:
    using ListeSymboles = std::vector<std::unique_ptr<SGrafcet>>;

    Grafcet();
    ~Grafcet();
    Grafcet(const Grafcet&) = delete;
    Grafcet& operator=(const Grafcet&) = delete;

    ListV* ListVar() { return &variables; }
    // 0: the add counter; anything else: the deleted counter.
    short LNb(short quel) const { return quel == 0 ? nbAjout : nbEfface; }
    void Dessine(TDC& dc);

    // ---- the diagram file ----

    // Writes the diagram file at the stream's position. Returns false, writing
    // nothing, when the diagram cannot be represented in the file (a text
    // longer than 32767 bytes or more than 32767 records), and false when a
    // write failed.
    bool EFichier(FILE* f) const;
    // Reads a diagram file from the stream's position and appends its elements.
    // Returns false when the file ended before the records it announces: the
    // elements of the complete records are kept, the broken record is not.
    // A bar's link count is kept as the file says it (a branch moved away
    // may come back); what follows branches only follows those there.
    bool LFichier(FILE* f);

    // ---- the editing state, for undoing ----

    // The chart's bytes as the diagram file holds them, followed by what the
    // editing relies on and the file does not hold: the last deletion (the
    // elements Recupere gives back and the bar links it took) and the add
    // and deleted counters. Empty when the chart cannot be written as a
    // diagram file (see EFichier). `fichier`, when given, receives the
    // length of the diagram file's bytes it starts with.
    std::string EtatEdition(std::size_t* fichier = nullptr) const;
    // Puts back a state EtatEdition gave: every element is replaced by a
    // new one, and the faults of the last generation, which point at the
    // old ones, are forgotten. False, changing nothing, when the bytes are
    // not such a state.
    bool RestaureEtatEdition(const std::string& etat);

    // ---- lookups by position ----

    bool Test(TPoint p) const;
    short LType(TPoint p) const;
    SGrafcet* LSymb(TPoint p) const;
    short LNumero(TPoint p) const;
    void MNumero(TPoint p, short n);
    std::string LString(TPoint p) const;
    void MString(TPoint p, std::string s);
    bool coord(TPoint& p, short& type) const;
    bool LDebut(TPoint& p, short& type) const;
    bool CoordG(TPoint& p, short& type) const;
    void LPoint(TPoint& p) const;
    void LPremierS(TPoint& p) const;
    void LLiaison(TPoint& p, short& xmin, short& xmax) const;
    void SEL(TPoint p, short& dist, TPoint& meilleur) const;
    bool LRect(TPoint p, TRect& r) const;
    short LDivergence(TPoint& p) const;

    // ---- lookups by type and number ----

    short LNbSymb(short type) const;
    SGrafcet* LSymb(short n, short type) const;
    short Rang(TPoint p, short type) const;
    // The next branch of the bar at p not yet returned (marked); when every
    // branch has been returned, *trouve (if given) is false.
    TPoint LDivergence(short i, short n, TPoint p, bool* trouve = nullptr);
    TPoint LConvergence(short i, short n, TPoint p, bool* trouve = nullptr);

    // ---- marks, moves and selection ----

    void SetModif(TPoint p, short marque);
    void RazModif();
    void Deplace(short dx, short dy);
    // The user's move of the selection (the marked elements): a branch
    // moved away from its bar no longer counts among its links.
    void DeplaceSelection(short dx, short dy);
    // Selects (marks) the elements anchored in sel, each step with its
    // action block and each action block with its step, and gives the
    // rectangle that covers them all: false, changing nothing, when no
    // element is anchored there.
    bool LRegion(TRect sel, TRect& limites);
    bool TestRegion(TRect r) const;
    // What a selection never takes apart: a step's action block (BlocDe),
    // an action block's step (the step whose block it is). Null for any
    // other element, and for a step or a block that has none.
    SGrafcet* Partenaire(const SGrafcet& e) const;

    // ---- errors, states and numbering ----

    void EErreur(TPoint p);
    void RazErreur();
    void SetEtat(const char* etats);
    void RazEtat();
    void NumEtape();

    // ---- chain editing ----

    void CEInsere(short& dx, short& dy, short type, short precedent) const;
    void Ajoute(short type, TPoint& p, short precedent, short inutilise = 0);
    void Insere(short type, TPoint& p, short precedent, TPoint posPrecedent);
    void AjouteDiv(short type, short typeDiv, TPoint branche, TPoint posDiv);
    // Joins the branch that ends at finBranche to the convergence at
    // posConv. False, changing nothing, when the bar would cross another
    // chain to reach it (LienCroise).
    bool AjouteConv(short a, short b, TPoint posConv, TPoint finBranche);
    // Whether joining the branch that ends at finBranche to the convergence
    // at posConv would lay the bar across another chain: an element of a
    // column between the bar's end and the branch, between the bar's row
    // and the level it would go down to; or stretch the branch over one: an
    // element of its own column between its end and the bar's row.
    bool LienCroise(TPoint posConv, TPoint finBranche) const;
    void AjouteRetour(TPoint debut, TPoint coin, TPoint fin);
    void Effacer(TPoint p, short cascade);
    void Effacer();
    void EffaceTout();
    void Recupere();
    // Closes the gap below a deleted element: its type's height, plus `mou`
    // when the element was stretched beyond its minimum.
    void Efface(short type, TPoint p, short mou = 0);
    void SelectS(TPoint p, short x0, short& dy);
    void SelectDiv(short marque, short& dy);
    void SelectConv(TPoint p, short x0, short& dy);
    // dy: the move of the operation (negative when a deletion closes a
    // gap, 0 when unknown).
    void VerifConv(short type, short dy = 0);
    void ELiaison();
    void Liaison(short type, TPoint p);
    short LXmax(short x, short limite, short exclu, short niveau) const;

    // ---- code generation ----

    void SetPop(char carte, const char* nom);
    void InitVI(POpera* pop);
    bool GGraf(std::string& out);
    bool GRecept(std::string& out, POpera* pop);
    bool GAction(std::string& out, POpera* pop);
    void GConf(std::string& out);
    bool ERecept(TPoint p, std::string& out);
    // Compiles a receptivity or an action's condition; false when a term
    // cannot be compiled. *raison (if given) gets why each term that names
    // a component but asks what its record cannot say is refused, in
    // French, joined by " ; ".
    bool EEquation(std::string& out, std::string equation, POpera* pop, std::string* raison = nullptr);
    // The error labels of the last generation, in the order they were found.
    const std::vector<std::string>& LErLab() const { return erreurs; }
    char LCarte() const { return static_cast<char>(carte); }
    const std::string& LNomPop() const { return nomPop; }

    // ---- read access for the generator, the renderers and the tools ----

    // The element list and the last deletion, in list order.
    const ListeSymboles& Symboles() const { return symboles; }
    const ListeSymboles& Effaces() const { return effaces; }
    // Appends an element the container takes ownership of (the file reader
    // and the tools build diagrams this way).
    void AjouteSymbole(std::unique_ptr<SGrafcet> s);
    // Creates an element of class T from `args`, appends it and returns it.
    template <class T, class... Args>
    T* Place(Args&&... args)
    {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* brut = s.get();
        symboles.push_back(std::move(s));
        return brut;
    }
    const std::vector<std::string>& Erreurs() const { return erreurs; }

    // ---- what the last generation found, element by element ----

    // One fault of the last generation, in the order found. `element` is
    // the element it was found on (the one marked in error; null when it
    // concerns none), `autre` the element that says more: the step of an
    // action block, the divergence of a branch, what lies below a step
    // without transition, the second of two transitions. `texte` is the
    // text concerned: for the kinds that list a label (LErLab), that label.
    // The pointers are only good until the chart is next edited.
    struct Defaut {
        enum Genre : short {
            SANS_ETAPE,
            FIN_MACRO_ABSENTE,   // label; element: the macro-step
            MACRO_NON_UTILISEE,  // label; element: its entry or exit
            MACRO_NON_DEFINIE,   // label; element: its macro-step or exit
            BRANCHE_SANS_TRANSITION,
            TRANSITION_ATTENDUE,
            DEUX_TRANSITIONS,
            SANS_SUITE,          // a transition (or its OR convergence) leads to nothing
            SANS_TRANSITION,     // a step, macro-step or entry not followed by a transition
            RECEPTIVITE,         // label; element: the transition
            CONDITION,           // label; element: the action block, autre: its step
            ACTION,              // label; element: the action block, autre: its step
            CONDITION_SEULE,     // a condition that governs no action
            SANS_BLOC,           // element: the step without action block
        };
        Defaut(Genre g, SGrafcet* e = nullptr, SGrafcet* a = nullptr, std::string t = {}, short b = 0)
            : genre(g), element(e), autre(a), texte(std::move(t)), branche(b)
        {
        }
        Genre genre;
        SGrafcet* element = nullptr;
        SGrafcet* autre = nullptr;
        std::string texte;
        short branche = 0; // BRANCHE_SANS_TRANSITION: 1 for the leftmost branch
        // ACTION: why an item that names a component is refused; empty when
        // the name resolves to nothing. RECEPTIVITE, CONDITION: why terms
        // that name a component are refused (a negation or an edge on a
        // comparison, an edge on a step timer); empty when no term says.
        std::string raison;
        // Whether this kind lists its text in LErLab.
        bool Etiquette() const
        {
            return genre == FIN_MACRO_ABSENTE || genre == MACRO_NON_UTILISEE || genre == MACRO_NON_DEFINIE
                   || genre == RECEPTIVITE || genre == CONDITION || genre == ACTION;
        }
    };
    const std::vector<Defaut>& Defauts() const { return defauts; }

private:
    std::vector<Defaut> defauts;

private:
    // Moves p to the attach point of the element just placed (p.y + 2, then coord).
    void VaAuBout(TPoint& p) const;
    void PlaceEtape(short type, TPoint p);
    // The last deletion is given up for a new one: its elements are destroyed.
    void VideEffaces()
    {
        effaces.clear();
        liensRetires.clear();
    }
    // Removes one link from the bar of that type hit at p; returns the bar
    // and its right end before, or nullptr when there is none. `branche`,
    // the bar the branch is known to hang from, is taken before any other
    // bar hit there (a divergence that starts a branch of it, its anchor
    // on its bottom row).
    SGrafcet* RetireLien(short type, TPoint p, int& droite, const SGrafcet* branche = nullptr);
    // How many links each bar counts beyond the branches drawn, taken
    // before an operation; after it, RameneLiaisons takes from each bar the
    // links it counts beyond that for branches the operation removed or
    // moved away (a bar of a damaged file keeps what it held), keeping the
    // bar's length. `retenir`: recovering the deletion gives them back.
    using ExcesLiaisons = std::vector<std::pair<const SGrafcet*, short>>;
    ExcesLiaisons Exces() const;
    void RameneLiaisons(const ExcesLiaisons& avant, bool retenir);
    void RetireVersEffaces(std::size_t index);
    void DemarqueSuite(SGrafcet& convergence);
    // The action block of a step: the first action block in list order that
    // lies at the step's anchor + (20, 12), whatever else lies there too.
    SGrafcet* BlocDe(const SGrafcet& etape) const;
    // The partner of every selected element is selected too, so that a
    // move or a deletion of the selection never parts a step from its
    // action block, whoever marked it.
    void CompleteSelection();
    // Chain marking; `absorbe` lets a stretched element take the move in.
    void MarqueChaine(TPoint p, short x0, short& dy, bool absorbe);
    // The highest element of a chain in p's column anchored at p.y - 1 or
    // below, less than dy lower: what a chain ending at p.y - 1 would cover
    // if it moved down by dy (a bar that starts right where the chain ends
    // is covered too). nullptr when none.
    const SGrafcet* Couvert(TPoint p, short dy) const;
    // The first element hit at p that is not a return link: the element of
    // the chain there, even when a return link starts at the same point.
    SGrafcet* Maillon(TPoint p) const;
    // Code generation helpers.
    bool Successeurs(SGrafcet& e, std::string& out);
    void CompileActions(Action& bloc, std::string& out, std::string& conditions, int& compteur,
                        POpera* pop, bool& ok);
    short RangDe(const SGrafcet* e, short type) const;
    // Where the branches drawn touch a divergence or convergence bar, in
    // list order (see EstBrancheDe), whatever its link count says.
    std::vector<TPoint> Branches(const SGrafcet& barre);

    std::vector<std::string> erreurs;
    ListV variables;
    ListeSymboles symboles;
    unsigned char drapeauEquation;
    short nbAjout;
    ListeSymboles effaces;
    // The bar links the last deletion took, with each bar's right end
    // before, so that recovering it gives them back. The bars stay alive
    // as long as the deleted list does: only a new deletion destroys
    // elements, and it empties both.
    struct LienRetire {
        SGrafcet* barre;
        int droite;
    };
    std::vector<LienRetire> liensRetires;
    // While a recovery makes room, the elements still to be put back: a
    // branch among them hangs from its divergence as if it were there.
    const ListeSymboles* aRecuperer = nullptr;
    short nbEfface;
    short nbErreurStruct;
    unsigned char carte;
    std::string nomPop;
};
