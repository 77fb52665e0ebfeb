/*
 * Reads and writes a scenario: one event per line, a time in seconds followed by NAME=VALUE,
 * "force NAME=VALUE", "libere NAME" or "fin", with "#" starting a comment. LitScenario cuts the
 * text into lines, strips comments and blanks, and passes each line to LitLigne, which parses the
 * time with LitTemps and the value with LitValeur. LitScenario itself checks that times never
 * decrease and that nothing follows "fin"; on any failure it empties the scenario and reports the
 * line number and a French message. EcritScenario goes the other way: the header becomes comment
 * lines and each event becomes one line, with its time printed in seconds to three decimals by
 * Secondes.
 */
#include "Scenario.h"

#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/Cp1252.h"

namespace moteur {

namespace {

// Ten thousand years in seconds: far beyond any run, far below the int64
// overflow of the time in milliseconds.
constexpr std::int64_t SECONDES_MAX = 315'360'000'000LL;

// Newline is not a blank because lines are split on '\n' first; '\r' counts as blank so CRLF lines
// trim cleanly.
bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// An all-blank view comes back empty.
std::string_view Rogne(std::string_view s)
{
    while (!s.empty() && Blanc(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blanc(s.back()))
        s.remove_suffix(1);
    return s;
}

bool Chiffre(char c) { return c >= '0' && c <= '9'; }

// What the user wrote, quoted in a message; invalid bytes are not echoed.
std::string Cite(std::string_view s)
{
    if (!Utf8Valide(s))
        return "« (octets non UTF-8) »";
    return "« " + std::string(s) + " »";
}

// Milliseconds to seconds with three decimals: 2500 gives "2.500", -1500 gives "-1.500". The
// magnitude is negated in unsigned arithmetic, so even the int64 minimum does not overflow.
std::string Secondes(std::int64_t ms)
{
    const bool negatif = ms < 0;
    const std::uint64_t a = negatif ? 0 - static_cast<std::uint64_t>(ms) : static_cast<std::uint64_t>(ms);
    char tampon[40];
    std::snprintf(tampon, sizeof tampon, "%s%llu.%03llu", negatif ? "-" : "",
                  static_cast<unsigned long long>(a / 1000), static_cast<unsigned long long>(a % 1000));
    return tampon;
}

} // namespace

// TIME: seconds, digits with at most three decimals after a point.
bool LitTemps(std::string_view t, std::int64_t& ms, std::string& raison)
{
    // Without a point, substr(0, npos) makes the integer part the whole text and the decimals
    // empty.
    const std::size_t point = t.find('.');
    const std::string_view entier = t.substr(0, point);
    const std::string_view decimales = point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
    auto chiffres = [](std::string_view s) {
        for (char c : s)
            if (!Chiffre(c))
                return false;
        return true;
    };
    // Only text made of digits and commas, such as "2,5", gets the separator hint; "2,5x" falls
    // through to the general message.
    if (t.find(',') != std::string_view::npos && t.find_first_not_of("0123456789,") == std::string_view::npos) {
        raison = "temps " + Cite(t) + " invalide : le séparateur décimal est le point (par exemple 2.5)";
        return false;
    }
    // "-2" and "-.5" are reported as negative; "-x" falls through to the general message.
    if (!t.empty() && t.front() == '-' && t.size() > 1 && (Chiffre(t[1]) || t[1] == '.')) {
        raison = "temps " + Cite(t) + " négatif : le scénario commence à 0";
        return false;
    }
    // Rejects "" and ".5" (no integer part), "2." (point without decimals) and "2.5.1" (the second
    // point is not a digit).
    if (entier.empty() || !chiffres(entier) || !chiffres(decimales)
        || (point != std::string_view::npos && decimales.empty())) {
        raison = "temps " + Cite(t) + " invalide : un nombre de secondes est attendu en tête de ligne (par exemple 2 ou 2.5)";
        return false;
    }
    if (decimales.size() > 3) {
        raison = "temps " + Cite(t) + " : trois décimales au plus (la milliseconde)";
        return false;
    }
    // The bound is checked after each digit, so s never overflows however many digits there are,
    // and s * 1000 stays within int64.
    std::int64_t s = 0;
    for (char c : entier) {
        s = s * 10 + (c - '0');
        if (s > SECONDES_MAX) {
            raison = "temps " + Cite(t) + " trop grand";
            return false;
        }
    }
    std::int64_t fraction = 0;
    // Decimals are padded to three digits: "2.5" gives 500, so 2500 ms; "2.05" gives 50, so 2050
    // ms.
    for (std::size_t k = 0; k < 3; ++k)
        fraction = fraction * 10 + (k < decimales.size() ? decimales[k] - '0' : 0);
    ms = s * 1000 + fraction;
    return true;
}

namespace {

// VALUE: a decimal integer, optionally signed, within 32 bits.
bool LitValeur(std::string_view v, std::int32_t& valeur, std::string& raison)
{
    // At most one sign is accepted; "+5" and "-5" are valid, "--5" fails the digit check.
    std::string_view chiffres = v;
    bool negatif = false;
    if (!chiffres.empty() && (chiffres.front() == '-' || chiffres.front() == '+')) {
        negatif = chiffres.front() == '-';
        chiffres.remove_prefix(1);
    }
    bool ok = !chiffres.empty();
    for (char c : chiffres)
        ok = ok && Chiffre(c);
    if (!ok) {
        raison = "valeur " + Cite(v) + " invalide : un entier décimal est attendu (par exemple 0 ou 1)";
        return false;
    }
    // Accumulation stops once past INT32_MAX + 1, so n cannot overflow; that extra unit lets
    // "-2147483648" through, and the range check below then rejects "2147483648".
    std::int64_t n = 0;
    for (char c : chiffres) {
        n = n * 10 + (c - '0');
        if (n > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
            raison = "valeur " + Cite(v) + " hors des limites d'un entier de 32 bits";
            return false;
        }
    }
    if (negatif)
        n = -n;
    if (n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min()) {
        raison = "valeur " + Cite(v) + " hors des limites d'un entier de 32 bits";
        return false;
    }
    valeur = static_cast<std::int32_t>(n);
    return true;
}

std::size_t PremierBlanc(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (Blanc(s[i]))
            return i;
    return std::string_view::npos;
}

// One line without its comment, trimmed and not empty. False with the reason.
bool LitLigne(std::string_view l, Evenement& e, std::string& raison)
{
    // The time is the text up to the first blank; a line with no blank is parsed whole as a time,
    // and only if that succeeds is the missing event reported.
    const std::size_t blanc = PremierBlanc(l);
    const std::string_view temps = l.substr(0, blanc);
    if (!LitTemps(temps, e.temps, raison))
        return false;
    if (blanc == std::string_view::npos) {
        raison = "événement manquant après le temps (NOM=VALEUR ou « fin »)";
        return false;
    }
    const std::string_view reste = Rogne(l.substr(blanc));
    const std::string_view premierMot = reste.substr(0, PremierBlanc(reste));
    // "fin" must stand alone. "fin=1" is not this case: its first word is "fin=1", so it assigns
    // an input named "fin".
    if (premierMot == "fin") {
        if (premierMot.size() != reste.size()) {
            raison = "texte en trop après « fin » : " + Cite(Rogne(reste.substr(3)));
            return false;
        }
        e.fin = true;
        return true;
    }
    // "force NAME=VALUE" and "libere NAME". An input may itself be named
    // "force" or "libere" ("2 force=1", "2 force = 1" keep their meaning): the
    // word is a keyword only when a name follows it before any "=".
    std::string_view corps = reste;
    // The word is a keyword only if it has no '=' and text follows. In "force = 1" what follows
    // starts with '=', so "force" is the input name; in "force=1" the first word holds the '='.
    const bool motSeul = premierMot.find('=') == std::string_view::npos && premierMot.size() < reste.size();
    const std::string_view apresMot = motSeul ? Rogne(reste.substr(premierMot.size())) : std::string_view();
    const bool nomApres = motSeul && !apresMot.empty() && apresMot.front() != '=';
    // Both the unaccented and the accented spellings are accepted.
    if (nomApres && (premierMot == "libere" || premierMot == "libère")) {
        if (apresMot.find('=') != std::string_view::npos) {
            raison = "« libere » prend un nom seul, sans valeur : " + Cite(apresMot);
            return false;
        }
        if (PremierBlanc(apresMot) != std::string_view::npos) {
            raison = "texte en trop après le nom : " + Cite(Rogne(apresMot.substr(PremierBlanc(apresMot))))
                     + " (un événement par ligne)";
            return false;
        }
        if (!Utf8Valide(apresMot)) {
            raison = "nom d'entrée invalide : le fichier doit être en UTF-8";
            return false;
        }
        e.genre = Evenement::Genre::Libere;
        e.nom = std::string(apresMot);
        return true;
    }
    if (nomApres && premierMot == "force") {
        e.genre = Evenement::Genre::Force;
        // From here on, the name and value are parsed from the text after the keyword.
        corps = apresMot;
        if (corps.find('=') == std::string_view::npos) {
            raison = "« = » manquant : « force NOM=VALEUR » est attendu, pas " + Cite(reste);
            return false;
        }
    }
    const std::size_t egal = corps.find('=');
    if (egal == std::string_view::npos) {
        raison = "« = » manquant : NOM=VALEUR ou « fin » est attendu après le temps, pas " + Cite(reste);
        return false;
    }
    // Name and value are trimmed around the '=', so "a = 1" reads like "a=1".
    const std::string_view nom = Rogne(corps.substr(0, egal));
    const std::string_view valeur = Rogne(corps.substr(egal + 1));
    if (nom.empty()) {
        raison = "nom d'entrée manquant avant « = »";
        return false;
    }
    if (PremierBlanc(nom) != std::string_view::npos) {
        raison = "nom " + Cite(nom) + " invalide : un nom d'entrée ne contient pas d'espace";
        return false;
    }
    if (!Utf8Valide(nom)) {
        raison = "nom d'entrée invalide : le fichier doit être en UTF-8";
        return false;
    }
    if (valeur.empty()) {
        raison = "valeur manquante après « " + std::string(nom) + "= »";
        return false;
    }
    const std::size_t blancValeur = PremierBlanc(valeur);
    if (blancValeur != std::string_view::npos) {
        raison = "texte en trop après la valeur : " + Cite(Rogne(valeur.substr(blancValeur)))
                 + " (un événement par ligne)";
        return false;
    }
    if (!LitValeur(valeur, e.valeur, raison))
        return false;
    e.nom = std::string(nom);
    return true;
}

} // namespace

bool LitScenario(const std::string& texte, Scenario& s, std::string& erreur, std::size_t& ligneErreur)
{
    s.evenements.clear();
    erreur.clear();
    ligneErreur = 0;
    std::string_view reste(texte);
    // A UTF-8 byte order mark is skipped.
    if (reste.substr(0, 3) == "\xEF\xBB\xBF")
        reste.remove_prefix(3);

    std::size_t numero = 0;
    std::size_t ligneFin = 0;
    // The scenario is emptied on failure, so the caller never sees a partial list; numero counts
    // from 1 and includes blank and comment lines.
    auto echec = [&](const std::string& raison) {
        erreur = "ligne " + std::to_string(numero) + " : " + raison;
        ligneErreur = numero;
        s.evenements.clear();
        return false;
    };
    while (!reste.empty()) {
        ++numero;
        const std::size_t nl = reste.find('\n');
        std::string_view ligne = reste.substr(0, nl);
        // A last line without a newline is still read, and a trailing newline adds no extra line.
        reste = nl == std::string_view::npos ? std::string_view() : reste.substr(nl + 1);
        // A label never holds "#": whatever follows it is a comment.
        ligne = Rogne(ligne.substr(0, ligne.find('#')));
        if (ligne.empty())
            continue;
        if (ligne.find('\0') != std::string_view::npos)
            return echec("caractère nul : ce n'est pas un fichier texte");
        // Any non-empty line after "fin" fails, and the message names the line of the "fin".
        if (ligneFin != 0)
            return echec("événement après « fin » (ligne " + std::to_string(ligneFin) + ")");
        Evenement e;
        std::string raison;
        if (!LitLigne(ligne, e, raison))
            return echec(raison);
        // Equal times are allowed, so several events can share an instant; only a decrease fails.
        if (!s.evenements.empty() && e.temps < s.evenements.back().temps)
            return echec("temps " + Secondes(e.temps) + " s antérieur à celui de la ligne "
                         + std::to_string(s.evenements.back().ligne) + " ("
                         + Secondes(s.evenements.back().temps) + " s) : les temps ne décroissent jamais");
        // The line number is stored after the checks; the message above quotes the previous
        // event's line.
        e.ligne = numero;
        if (e.fin)
            ligneFin = numero;
        s.evenements.push_back(std::move(e));
    }
    return true;
}

// The output is a scenario text, with each event line in the form LitScenario parses.
std::string EcritScenario(const Scenario& s, const std::string& entete)
{
    std::string texte;
    // The header becomes comment lines, so that the file reads back.
    std::string_view reste(entete);
    while (!reste.empty()) {
        const std::size_t nl = reste.find('\n');
        std::string_view ligne = reste.substr(0, nl);
        reste = nl == std::string_view::npos ? std::string_view() : reste.substr(nl + 1);
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.remove_suffix(1);
        // A header line already starting with "#" is kept as is, an empty one becomes "#", and any
        // other gets "# " in front: "Essai" becomes "# Essai".
        texte += ligne.substr(0, 1) == "#" ? "" : ligne.empty() ? "#" : "# ";
        texte += ligne;
        texte += '\n';
    }
    for (const Evenement& e : s.evenements) {
        // The time uses Secondes, so 2500 ms is written "2.500"; the release keyword is written
        // without its accent.
        texte += Secondes(e.temps);
        if (e.fin)
            texte += " fin\n";
        else if (e.genre == Evenement::Genre::Libere)
            texte += " libere " + e.nom + '\n';
        else
            texte += (e.genre == Evenement::Genre::Force ? " force " : " ") + e.nom + '=' + std::to_string(e.valeur) + '\n';
    }
    return texte;
}

} // namespace moteur
