// The action compiler: each item of an action list, "{condition}name=value|",
// compiles to one coded record against the operative part.
#include <cmath>
#include <cstring>
#include <limits>

#include "conteneurs/ListV.h"
#include "conteneurs/POpera.h"
#include "generation/Hexa.h"
#include "variables/ProfilPrive.h"

namespace {

void Inscrit(ListV* vars, const composant& c)
{
    if (vars)
        vars->Ajoute(c);
}

// A value naming a memory byte or word ("M12", "W3"): its number, read in `base`.
bool Reference(const std::string& valeur, char lettre, int base, int& k)
{
    return !valeur.empty() && valeur[0] == lettre && hexa::Lit(valeur.substr(1), base, k);
}

// Memory and word numbers go into one-byte fields (the record's and the
// template's): a larger one would be cut to another memory without a word,
// so the item is refused instead.
bool NumeroValide(int k) { return k >= 0 && k <= 0xFF; }

// A value written for a field of `chiffres` hexadecimal digits. A larger one
// would be cut, or would push the following fields of the program text along.
// Negative values keep their two's complement as they always did.
bool Tient(int v, int chiffres) { return v < 0 || v < (1 << (4 * chiffres)); }

std::string Minuscules(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The parameter written in a carriage function's name from its fourth
// character on (hexadecimal, 0 when none), limited to 0..max.
int Parametre(const std::string& nom, int max)
{
    int p = 0;
    if (nom.size() > 3)
        hexa::Lit(nom.substr(3), 16, p);
    if (p < 0)
        p = 0;
    return p > max ? max : p;
}

} // namespace

bool POpera::EAction(std::string& out, const std::string& n, const std::string& valeur, char op,
                     ListV* vars, std::string* raison)
{
    Composant* comp = Resout(n);
    if (!comp)
        return false;
    composant r = comp->LComposant();
    const int i = r.indice;
    const int m = r.masque;
    const bool carteH = carte == 1 || carte == 16;
    std::string record;

    // The memory or word template a value names gets the number written in it.
    auto gabarit = [&](char lettre, int k) -> bool {
        Composant* g = Resout(valeur);
        if (!g)
            return false;
        composant t = g->LComposant();
        t.indice = static_cast<unsigned char>(k);
        EcritChamp(t.label, std::string(1, lettre) + hexa::X2(k));
        g->MComposant(t);
        Inscrit(vars, t);
        return true;
    };

    switch (r.nature) {
    case natures::LOGIQUE: {
        int v = 0;
        if (valeur.empty()) {
            record = "E" + hexa::X2(i) + hexa::X2(m);
        } else {
            hexa::Lit(valeur, 16, v);
            if (!Tient(v, 2))
                return false;
            record = "EB" + hexa::X2(i) + hexa::X2(m) + hexa::X2(v);
        }
        Inscrit(vars, r);
        break;
    }

    case natures::ANALOGIQUE: {
        if (valeur.empty())
            return true;
        int k = 0;
        if (!carteH) {
            if (Reference(valeur, 'M', 16, k)) {
                if (!NumeroValide(k) || !gabarit('M', k))
                    return false;
                record = "V1" + hexa::X2(k);
            } else {
                hexa::Lit(valeur, 16, k);
                if (!Tient(k, 2))
                    return false;
                record = "V0" + hexa::X2(k);
            }
        } else {
            // Checked before anything is written: a refused item leaves no
            // half record behind.
            std::string suite;
            if (i == 7) {
                if (Reference(valeur, 'W', 10, k)) {
                    if (!NumeroValide(k) || !gabarit('W', k))
                        return false;
                    suite = "1" + hexa::X2(k);
                } else {
                    hexa::Lit(valeur, 16, k);
                    if (!Tient(k, 4))
                        return false;
                    suite = "0" + hexa::X4(k);
                }
            } else if (Reference(valeur, 'M', 10, k)) {
                if (!NumeroValide(k) || !gabarit('M', k))
                    return false;
                suite = "1" + hexa::X2(k);
            } else {
                hexa::Lit(valeur, 16, k);
                if (!Tient(k, 2))
                    return false;
                suite = "0" + hexa::X2(k & 0xFF);
            }
            out += "H" + hexa::X2(i);
            record = suite;
        }
        Inscrit(vars, r);
        break;
    }

    case natures::INTERNE: { // memory bit, byte or word
        int num = 0;
        const char lettre = n[0];
        if (lettre != 'B' && lettre != 'M' && lettre != 'W')
            return true;
        if (!hexa::Lit(n.substr(1), 10, num) || num < 0)
            return false;
        if (lettre == 'B') {
            const int b = num / 8;
            if (b > 0xFF)
                return false;
            const int k = 1 << (num % 8);
            r.indice = static_cast<unsigned char>(b);
            r.masque = static_cast<unsigned char>(k);
            EcritChamp(r.label, "B" + hexa::X2(num));
            comp->MComposant(r);
            int v = 0;
            if (valeur.empty()) {
                record = "B" + hexa::X2(b) + hexa::X2(k);
            } else {
                hexa::Lit(valeur, 16, v);
                if (!Tient(v, 2))
                    return false;
                record = "BB" + hexa::X2(b) + hexa::X2(k) + hexa::X2(v);
            }
        } else {
            if (!NumeroValide(num))
                return false;
            int k = 0;
            int source = op;
            if (Reference(valeur, lettre, 10, k)) {
                source = 3;
                if (!NumeroValide(k) || !gabarit(lettre, k))
                    return false;
            } else {
                hexa::Lit(valeur, 10, k);
                if (!Tient(k, lettre == 'M' ? 2 : 4))
                    return false;
            }
            record = std::string(1, lettre) + hexa::X2(num) + hexa::X1(source)
                     + (lettre == 'M' ? hexa::X2(k & 0xFF) : hexa::X4(k));
            EcritChamp(r.label, std::string(1, lettre) + hexa::X2(num));
            r.indice = static_cast<unsigned char>(num);
            // The template may have been renamed by the value just above.
            comp->MComposant(r);
        }
        Inscrit(vars, r);
        break;
    }

    case natures::CHARIOT: { // its code is the index
        const int code = i;
        int k = 0;
        if (code <= 3 || code == 7) {
            int source = 0;
            if (Reference(valeur, 'M', 10, k)) {
                source = 1;
                if (!NumeroValide(k) || !gabarit('M', k))
                    return false;
            } else {
                hexa::Lit(valeur, 16, k);
                if (!Tient(k, 4))
                    return false;
            }
            record = "F" + hexa::X2(code) + hexa::X1(source) + hexa::X4(k);
            Inscrit(vars, r);
        } else if (code <= 6) {
            int source = 0;
            if (Reference(valeur, 'W', 10, k)) {
                source = 1;
                if (!NumeroValide(k) || !gabarit('W', k))
                    return false;
            } else {
                hexa::Lit(valeur, 10, k);
                if (!Tient(k, 4))
                    return false;
            }
            // Function 6 is function 5 in the other direction.
            int emis = code;
            if (code == 6) {
                emis = 5;
                // A word is sent as its number alone, and the card moves
                // by the word's value: the direction would be lost, and the
                // carriage would go forward.
                if (source == 1) {
                    if (raison) {
                        std::string avance = "la fonction d'avance";
                        for (const auto& c : composants) {
                            const composant& a = c.LComposant();
                            if (a.nature == natures::CHARIOT && a.indice == 5) {
                                avance = LitChamp(a.label) + "=" + valeur;
                                break;
                            }
                        }
                        *raison = n + "=" + valeur + " d\xE9place le chariot vers l'avant (la carte lit le sens dans "
                                  "le mot) ; pour reculer, mettre une valeur n\xE9gative dans le mot et \xE9" "crire "
                                  + avance;
                    }
                    return false;
                }
                // The opposite of the value written must fit the field too;
                // the smallest integer has no opposite at all.
                if (source == 0) {
                    if (k == std::numeric_limits<int>::min())
                        return false;
                    k = -k;
                    if (!Tient(k, 4))
                        return false;
                }
            }
            record = "F" + hexa::X2(emis) + (source == 0 ? "0" + hexa::X4(k) : "1" + hexa::X2(k));
            composant copie = r;
            copie.indice = static_cast<unsigned char>(emis);
            Inscrit(vars, copie);
        } else if (code == 8) {
            std::string texte = valeur.substr(0, 8);
            texte.resize(8, ' ');
            record = "F" + hexa::X2(8) + texte;
        } else if (code <= 13) {
            Composant* cible = Resout(valeur);
            if (!cible)
                cible = Resout(Minuscules(valeur));
            if (!cible)
                return false;
            const composant& t = cible->LComposant();
            if (code == 9) {
                if (t.nature != natures::LOGIQUE)
                    return false;
                record = "F" + hexa::X2(9) + hexa::X1(Parametre(n, 7)) + hexa::X2(t.indice)
                         + hexa::X2(t.masque);
            } else {
                if (t.nature != natures::ANALOGIQUE && t.nature != natures::INTERNE)
                    return false;
                int indice = t.indice;
                // A memory or word is the one whose number is written: the
                // template's own number is that of its last use. It is
                // registered like any other use, so its area is sized for it.
                const char lettre = valeur.empty() ? '\0' : static_cast<char>(valeur[0] & ~0x20);
                int k = 0;
                if (t.nature == natures::INTERNE && (lettre == 'M' || lettre == 'W')
                    && hexa::Lit(valeur.substr(1), 10, k)) {
                    if (!NumeroValide(k))
                        return false;
                    composant nomme = t;
                    nomme.indice = static_cast<unsigned char>(k);
                    EcritChamp(nomme.label, std::string(1, lettre) + hexa::X2(k));
                    cible->MComposant(nomme);
                    Inscrit(vars, nomme);
                    indice = k;
                }
                record = "F" + hexa::X2(code);
                if (code != 12)
                    record += hexa::X1(Parametre(n, 6));
                record += hexa::X1(t.nature) + hexa::X2(indice);
            }
        }
        break;
    }

    case natures::POSITION: {
        if (valeur.empty())
            return false;
        auto comptes = [this](float f) {
            const float tours = f / echelle;
            const float millimetres = tours * 33.2f;
            const float pas = millimetres * 2000.0f;
            // Out-of-range results keep the record's eight digits.
            if (!std::isfinite(pas) || pas >= 2147483648.0f || pas < -2147483648.0f)
                return pas < 0 ? static_cast<int>(0x80000000u) : 0x7FFFFFFF;
            return static_cast<int>(pas);
        };
        const char c0 = valeur[0];
        if ((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '+') {
            float f = 0.0f;
            LitReel(valeur, f);
            record = "D" + hexa::X2(i) + hexa::X8(comptes(f));
            Inscrit(vars, r);
            break;
        }
        Composant* nomme = Resout(valeur);
        if (!nomme)
            return false;
        const composant cst = nomme->LComposant();
        for (const auto& k : constantes) {
            if (k.LNumero() == cst.indice) {
                record = "D" + hexa::X2(i) + hexa::X8(comptes(k.LValeur()));
                Inscrit(vars, r);
                Inscrit(vars, cst);
            }
        }
        break;
    }

    default: // step variables, constants: nothing to do
        break;
    }

    out += record;
    return true;
}
