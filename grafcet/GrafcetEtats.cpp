// The states the view shows on the elements, set for the whole diagram at
// once: the error marks of a generation, the active steps of a run, and the
// renumbering of the steps.
#include "Grafcet.h"

#include "elements/Elements.h"

namespace {

bool EstEtape(short type) { return type == ETAPE_INITIALE || type == ETAPE; }

} // namespace

void Grafcet::EErreur(TPoint p)
{
    if (SGrafcet* s = LSymb(p))
        s->MErreur(1);
}

void Grafcet::RazErreur()
{
    for (auto& s : symboles)
        s->MErreur(0);
    erreurs.clear();
}

void Grafcet::SetEtat(const char* etats)
{
    if (!etats) {
        RazEtat();
        return;
    }
    // The state vector: the steps in list order, then the exit, entry and
    // macro-step elements, each group by macro number.
    const short s = LNbSymb(ETAPE);
    const short m = LNbSymb(MACRO);
    for (short k = 0; k < s; ++k) {
        if (SGrafcet* e = LSymb(k, ETAPE))
            e->SetEtat(etats[k] != 0);
    }
    const short groupes[3] = {MACRO_F, MACRO_E, MACRO};
    for (int g = 0; g < 3; ++g) {
        for (short k = 0; k < m; ++k) {
            if (SGrafcet* e = LSymb(k, groupes[g]))
                e->SetEtat(etats[s + g * m + k] != 0);
        }
    }
}

void Grafcet::RazEtat()
{
    for (auto& e : symboles) {
        const short type = e->LType();
        if (EstEtape(type) || type == MACRO || type == MACRO_E || type == MACRO_F)
            e->SetEtat(false);
    }
}

void Grafcet::NumEtape()
{
    short numero = 10;
    for (auto& e : symboles) {
        if (EstEtape(e->LType())) {
            e->MNumero(numero);
            numero = static_cast<short>(numero + 10);
        }
    }
}
