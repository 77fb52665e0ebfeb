// The diagram file: a 16-bit record count, then one record per element; and
// the editing state an undo puts back, written with the same records.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Grafcet.h"
#include "elements/Elements.h"

namespace {

constexpr std::size_t TEXTE_MAX = std::numeric_limits<short>::max();

// A comment with no text is neither written nor counted.
bool EstCommentaireVide(const SGrafcet& s)
{
    const auto* c = dynamic_cast<const CText*>(&s);
    return c && c->Texte().empty();
}

const std::string* TexteDe(const SGrafcet& s)
{
    if (const auto* t = dynamic_cast<const Transition*>(&s))
        return &t->Texte();
    if (const auto* c = dynamic_cast<const CText*>(&s))
        return &c->Texte();
    if (const auto* a = dynamic_cast<const Action*>(&s))
        return &a->Texte();
    return nullptr;
}

// Little-endian fields; each read says whether the file held them.
class Lecteur {
public:
    explicit Lecteur(FILE* f) : fichier(f) {}

    bool Mot(short& v)
    {
        unsigned char o[2];
        if (std::fread(o, 1, 2, fichier) != 2)
            return false;
        v = static_cast<short>(static_cast<std::uint16_t>(o[0] | (o[1] << 8)));
        return true;
    }

    bool Octet(unsigned char& v) { return std::fread(&v, 1, 1, fichier) == 1; }

    // n bytes into a terminated buffer; a negative length is a broken record.
    bool Texte(short n, std::vector<char>& tampon)
    {
        if (n < 0)
            return false;
        tampon.assign(static_cast<std::size_t>(n) + 1, '\0');
        return std::fread(tampon.data(), 1, static_cast<std::size_t>(n), fichier)
               == static_cast<std::size_t>(n);
    }

private:
    FILE* fichier;
};

void EcritEntier(FILE* f, int v)
{
    const auto u = static_cast<std::uint32_t>(v);
    EcritMot(f, static_cast<short>(u & 0xFFFF));
    EcritMot(f, static_cast<short>(u >> 16));
}

bool LitEntier(Lecteur& lire, int& v)
{
    short bas = 0, haut = 0;
    if (!lire.Mot(bas) || !lire.Mot(haut))
        return false;
    v = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(bas))
                         | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(haut)) << 16));
    return true;
}

// Where a bar of the last deletion's links lies in the state: in the chart
// (rank among the elements the file writes) or in the deleted list.
enum : unsigned char { DANS_GRAFCET = 0, DANS_EFFACES = 1 };

} // namespace

bool Grafcet::EFichier(FILE* f) const
{
    std::size_t nombre = 0;
    for (const auto& s : symboles) {
        if (EstCommentaireVide(*s))
            continue;
        const std::string* texte = TexteDe(*s);
        if (texte && texte->size() > TEXTE_MAX)
            return false;
        ++nombre;
    }
    if (nombre > static_cast<std::size_t>(std::numeric_limits<short>::max()))
        return false;

    EcritMot(f, static_cast<short>(nombre));
    for (const auto& s : symboles) {
        if (!EstCommentaireVide(*s))
            s->EFichier(f);
    }
    return std::ferror(f) == 0;
}

bool Grafcet::LFichier(FILE* f)
{
    Lecteur lire(f);
    short nombre = 0;
    if (!lire.Mot(nombre))
        return false;

    std::vector<char> texte;
    for (short i = 0; i < nombre; ++i) {
        short x, y, gauche, droite, bas, liaison;
        unsigned char type;
        if (!lire.Mot(x) || !lire.Mot(y) || !lire.Mot(gauche) || !lire.Mot(droite)
            || !lire.Mot(bas) || !lire.Mot(liaison) || !lire.Octet(type))
            return false;
        const TPoint ancre(x, y);
        const TRect r(gauche, y, droite, bas);

        short numero = 0;
        switch (type) {
        case ETAPE_INITIALE:
        case ETAPE:
        case MACRO:
        case MACRO_E:
        case MACRO_F:
            if (!lire.Mot(numero))
                return false;
            break;
        case TRANSITION:
        case COMMENTAIRE:
        case ACTION: {
            short longueur = 0;
            if (!lire.Mot(longueur) || !lire.Texte(longueur, texte))
                return false;
            break;
        }
        default:
            break;
        }

        std::unique_ptr<SGrafcet> s;
        switch (type) {
        case ETAPE_INITIALE:
        case ETAPE:
            s = std::make_unique<Etape>(static_cast<short>(type), ancre, r, numero);
            break;
        case TRANSITION:
            s = std::make_unique<Transition>(ancre, r, texte.data());
            break;
        case DIV_OU:
            s = std::make_unique<DivOu>(ancre, r, liaison);
            break;
        case CONV_OU:
            s = std::make_unique<ConvOu>(ancre, r, liaison);
            break;
        case DIV_ET:
            s = std::make_unique<DivEt>(ancre, r, liaison);
            break;
        case CONV_ET:
            s = std::make_unique<ConvEt>(ancre, r, liaison);
            break;
        case RETOUR:
            s = std::make_unique<Retour>(ancre, r);
            break;
        case MACRO:
            s = std::make_unique<Macro>(ancre, r, numero);
            break;
        case MACRO_E:
            s = std::make_unique<MacroE>(ancre, r, numero);
            break;
        case MACRO_F:
            s = std::make_unique<MacroF>(ancre, r, numero);
            break;
        case COMMENTAIRE:
            s = std::make_unique<CText>(ancre, r, texte.data());
            break;
        case ACTION:
            s = std::make_unique<Action>(ancre, r, texte.data());
            break;
        default:
            // Unknown codes: the 13 fixed bytes are skipped, reading goes on.
            break;
        }
        AjouteSymbole(std::move(s));
    }
    return true;
}

std::string Grafcet::EtatEdition(std::size_t* fichier) const
{
    // The deleted list keeps every element, an empty comment too: each is
    // written by its own record, after a count.
    if (effaces.size() > static_cast<std::size_t>(std::numeric_limits<short>::max()))
        return {};
    for (const auto& e : effaces) {
        const std::string* texte = TexteDe(*e);
        if (texte && texte->size() > TEXTE_MAX)
            return {};
    }
    // A bar the deletion took a link from is named by its place, since the
    // elements are new ones once the state is put back.
    struct Lien {
        unsigned char liste;
        short rang;
        int droite;
    };
    std::vector<Lien> liens;
    for (const LienRetire& l : liensRetires) {
        short rang = 0;
        bool trouve = false;
        for (const auto& s : symboles) {
            if (EstCommentaireVide(*s))
                continue;
            if (s.get() == l.barre) {
                liens.push_back({DANS_GRAFCET, rang, l.droite});
                trouve = true;
                break;
            }
            ++rang;
        }
        for (std::size_t i = 0; !trouve && i < effaces.size(); ++i) {
            if (effaces[i].get() == l.barre) {
                liens.push_back({DANS_EFFACES, static_cast<short>(i), l.droite});
                trouve = true;
            }
        }
        // A bar that is in neither list has nothing to be given back to.
    }

    char* tampon = nullptr;
    std::size_t taille = 0;
    FILE* f = ::open_memstream(&tampon, &taille);
    if (!f)
        return {};
    bool ok = EFichier(f);
    const long longueur = std::ftell(f);
    if (ok) {
        EcritMot(f, static_cast<short>(effaces.size()));
        for (const auto& e : effaces)
            e->EFichier(f);
        EcritMot(f, static_cast<short>(liens.size()));
        for (const Lien& l : liens) {
            EcritOctet(f, l.liste);
            EcritMot(f, l.rang);
            EcritEntier(f, l.droite);
        }
        EcritMot(f, nbAjout);
        EcritMot(f, nbEfface);
        ok = std::ferror(f) == 0;
    }
    ok = std::fclose(f) == 0 && ok;
    std::string etat;
    if (ok && tampon)
        etat.assign(tampon, taille);
    if (fichier)
        *fichier = ok && longueur > 0 ? static_cast<std::size_t>(longueur) : 0;
    std::free(tampon);
    return etat;
}

bool Grafcet::RestaureEtatEdition(const std::string& etat)
{
    if (etat.empty())
        return false;
    // Read whole into containers of their own first, so that bytes that do
    // not hold a complete state change nothing.
    std::string copie = etat;
    FILE* f = ::fmemopen(copie.data(), copie.size(), "rb");
    if (!f)
        return false;
    Grafcet grafcetLu;
    Grafcet effacesLus;
    Lecteur lire(f);
    bool ok = grafcetLu.LFichier(f) && effacesLus.LFichier(f);
    std::vector<LienRetire> liens;
    short nombre = 0, ajouts = 0, effacements = 0;
    if (ok)
        ok = lire.Mot(nombre) && nombre >= 0;
    for (short i = 0; ok && i < nombre; ++i) {
        unsigned char liste = 0;
        short rang = 0;
        int droite = 0;
        ok = lire.Octet(liste) && lire.Mot(rang) && LitEntier(lire, droite);
        const ListeSymboles* l = liste == DANS_GRAFCET ? &grafcetLu.symboles
                                 : liste == DANS_EFFACES ? &effacesLus.symboles
                                                          : nullptr;
        ok = ok && l && rang >= 0 && static_cast<std::size_t>(rang) < l->size();
        if (ok)
            liens.push_back({(*l)[static_cast<std::size_t>(rang)].get(), droite});
    }
    ok = ok && lire.Mot(ajouts) && lire.Mot(effacements);
    unsigned char reste = 0;
    ok = ok && !lire.Octet(reste); // nothing may follow
    std::fclose(f);
    if (!ok)
        return false;

    symboles = std::move(grafcetLu.symboles);
    effaces = std::move(effacesLus.symboles);
    liensRetires = std::move(liens);
    nbAjout = ajouts;
    nbEfface = effacements;
    defauts.clear();
    return true;
}
