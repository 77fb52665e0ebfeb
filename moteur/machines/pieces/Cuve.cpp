// A tank of water: filled by "remplissage" (a valve, full flow) and the
// proportional valve "vanne" (analog, flow in proportion to its value over
// "pleine_échelle_vanne"), drained by "vidange". It gives the level "niveau"
// (analog, 0 to "pleine_échelle_niveau" for empty to full), the level
// switches "haut" (volume >= "niveau_haut") and "bas" (volume <=
// "niveau_bas"), the temperature "température" (analog, tenths of °C) and the
// safety thermostat "thermostat" (true from "thermostat" °C until it has
// cooled by "hystérésis").
//
// Physics, exact in integers: the volume in microlitres (a flow of F mL/s
// adds F µL each millisecond); the heat content in µL x tenth of °C, the
// water coming in at "température_eau"; the heating power of the part named
// by "chauffage" (its "puissance" quantity, W) less the losses "pertes" (W/K)
// towards "ambiante", with water's heat capacity 4.186 J/(g K) (1 mL = 1 g).
// The water does not go past 100 °C (it boils); what overflows is lost.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "machines/Machine.h"
#include "machines/Piece.h"
#include "machines/Texte.h"

namespace moteur {

namespace {

constexpr std::int64_t CAPACITE = 4186;      // 0.4186 mJ per µL and tenth of °C, x 10 000
constexpr std::int64_t EBULLITION = 1000;    // tenths of °C

class Cuve : public Piece {
public:
    Cuve() : Piece("cuve")
    {
        remplissage = DeclareSignal("remplissage", Role::Actionneur);
        vanne = DeclareSignal("vanne", Role::Actionneur, NatureSignal::Analogique);
        vidange = DeclareSignal("vidange", Role::Actionneur);
        niveau = DeclareSignal("niveau", Role::Capteur, NatureSignal::Analogique);
        haut = DeclareSignal("haut", Role::Capteur);
        bas = DeclareSignal("bas", Role::Capteur);
        temperature = DeclareSignal("température", Role::Capteur, NatureSignal::Analogique);
        thermostat = DeclareSignal("thermostat", Role::Capteur);
        DeclareNombre("volume", volume, 3, 1, 100'000'000);
        DeclareNombre("niveau_départ", niveauDepart, 3, 0, 100'000'000);
        DeclareNombre("niveau_haut", niveauHaut, 3, 0, 100'000'000);
        DeclareNombre("niveau_bas", niveauBas, 3, 0, 100'000'000);
        DeclareNombre("débit_remplissage", debitRemplissage, 3, 0, 100'000'000);
        DeclareNombre("débit_vidange", debitVidange, 3, 0, 100'000'000);
        DeclareNombre("température_départ", tDepart, 1, 0, EBULLITION);
        DeclareNombre("température_eau", tEau, 1, 0, EBULLITION);
        DeclareNombre("ambiante", tAmbiante, 1, -400, 600);
        DeclareNombre("pertes", pertes, 1, 0, 1'000'000);
        DeclareNombre("seuil_thermostat", seuilThermostat, 1, 0, 2000);
        DeclareNombre("hystérésis", hysteresis, 1, 0, 1000);
        DeclareNombre("pleine_échelle_niveau", echelleNiveau, 0, 1, 65535);
        DeclareNombre("pleine_échelle_vanne", echelleVanne, 0, 1, 65535);
        DeclarePiece("chauffage", nomChauffage);
    }

    bool Verifie(std::string& erreur) override
    {
        if (!Piece::Verifie(erreur))
            return false;
        if (!Donne("niveau_haut"))
            niveauHaut = volume * 8 / 10;
        if (!Donne("niveau_bas"))
            niveauBas = volume / 100;
        for (auto [cle, v] : {std::pair{"niveau_départ", niveauDepart}, {"niveau_haut", niveauHaut}, {"niveau_bas", niveauBas}}) {
            if (v > volume) {
                erreur = std::string("« ") + cle + " » dépasse le volume de la cuve";
                return false;
            }
        }
        if (niveauBas >= niveauHaut) {
            erreur = "« niveau_bas » doit être sous « niveau_haut »";
            return false;
        }
        const Rectangle& r = Place();
        auto hauteurDe = [&](std::int64_t v) { return r.y + r.hauteur * (1.0 - static_cast<double>(v) / static_cast<double>(volume)); };
        Place(haut, {r.x + r.largeur, hauteurDe(niveauHaut)});
        Place(bas, {r.x + r.largeur, hauteurDe(niveauBas)});
        Place(niveau, {r.x, r.y + r.hauteur / 2});
        Place(temperature, {r.x + r.largeur / 2, r.y + r.hauteur * 0.75});
        Place(thermostat, {r.x + r.largeur / 2, r.y + r.hauteur * 0.9});
        return true;
    }

    bool Relie(Machine& machine, std::string& erreur) override
    {
        return AutrePiece(machine, "chauffage", nomChauffage, chauffage, erreur, {"chauffage"}, "un chauffage");
    }

    void Reinitialise() override
    {
        e = {};
        e.v = niveauDepart * 1000;
        e.h = e.v * tDepart;
        Thermostat(e);
        EntreesLues();
        Capteurs();
    }

    void EntreesLues() override
    {
        entree = Vrai(remplissage) ? debitRemplissage : 0;
        entreeVanne = 0;
        if (Lie(vanne)) {
            const std::int64_t o = std::clamp<std::int64_t>(Valeur(vanne), 0, echelleVanne);
            entreeVanne = debitRemplissage * o; // divided by the scale as it accumulates
        }
        sortie = Vrai(vidange) ? debitVidange : 0;
        Affiche();
    }

    // The sensors change at no fixed rate (the temperature of water coming
    // in while it heats...): the state is run forward on a copy, millisecond
    // by millisecond, to the first change of a sensor, so that the coupling
    // wakes up only then. At most a minute ahead.
    // The forecast is kept while nothing it depends on changes from
    // outside (the flows, the heater's power): the tank then follows the
    // very path forecast, and the next change is that much nearer. So a
    // tank costs, step after step, what it really moves, not a minute's
    // forecast each time.
    Temps ProchainChangement() const override
    {
        if (!Evolutif())
            return -1;
        const std::int64_t p = Puissance();
        if (prevision.valide && prevision.pour == Conditions(p) && prevision.depuis == e)
            return prevision.k;
        Etat copie = e;
        const Lectures avant = Lit(copie);
        Temps k = 1;
        for (; k <= 60'000; ++k) {
            Milliseconde(copie, p);
            if (Lit(copie) != avant)
                break;
        }
        prevision = {true, std::min<Temps>(k, 60'000), e, Conditions(p)};
        return prevision.k;
    }

    void Evolue(Temps dt) override
    {
        const std::int64_t p = Puissance();
        const bool suivie = prevision.valide && prevision.pour == Conditions(p) && prevision.depuis == e && dt < prevision.k;
        Temps k = 0;
        for (; k < dt && Evolutif(); ++k)
            Milliseconde(e, p);
        Capteurs();
        // Still on the forecast path, short of its change: nearer by dt.
        if (suivie && k == dt) {
            prevision.k -= dt;
            prevision.depuis = e;
        } else {
            prevision.valide = false;
        }
    }

private:
    struct Etat {
        std::int64_t v = 0, h = 0; // µL, µL x tenth of °C
        std::int64_t accChaleur = 0, accVanne = 0;
        bool securite = false;     // the safety thermostat tripped
        bool operator==(const Etat&) const = default;
    };
    // What a forecast depends on besides the state: the flows and the power.
    std::array<std::int64_t, 4> Conditions(std::int64_t puissance) const { return {entree, entreeVanne, sortie, puissance}; }
    struct Prevision {
        bool valide = false;
        Temps k = 0;
        Etat depuis;
        std::array<std::int64_t, 4> pour{};
    };
    struct Lectures {
        std::int64_t niveau = 0, temperature = 0;
        bool haut = false, bas = false, securite = false;
        bool operator!=(const Lectures& o) const
        {
            return niveau != o.niveau || temperature != o.temperature || haut != o.haut || bas != o.bas
                || securite != o.securite;
        }
    };

    std::int64_t Temperature(const Etat& x) const { return x.v > 0 ? x.h / x.v : tAmbiante; }
    // h x part / tout, rounded to nearest; the product may pass 64 bits for
    // a large tank.
    static std::int64_t Part(std::int64_t h, std::int64_t part, std::int64_t tout)
    {
        return static_cast<std::int64_t>((static_cast<__int128>(h) * part + tout / 2) / tout);
    }
    // The heater's power now (W): read when used, since the heater may come
    // after the tank in the file and update its power later in a scan.
    std::int64_t Puissance() const
    {
        return chauffage ? std::max<std::int64_t>(0, std::llround(chauffage->LitGrandeur("puissance"))) : 0;
    }
    bool Evolutif() const
    {
        if (entree > 0 || entreeVanne > 0 || (sortie > 0 && e.v > 0))
            return true;
        return e.v > 0 && (Puissance() > 0 || (pertes > 0 && Temperature(e) != tAmbiante));
    }
    Lectures Lit(const Etat& x) const
    {
        const std::int64_t max = volume * 1000;
        return {x.v * echelleNiveau / max, Temperature(x), x.v >= niveauHaut * 1000, x.v <= niveauBas * 1000, x.securite};
    }
    void Thermostat(Etat& x) const
    {
        const std::int64_t t = Temperature(x);
        if (t >= seuilThermostat)
            x.securite = true;
        else if (t <= seuilThermostat - hysteresis)
            x.securite = false;
    }

    void Milliseconde(Etat& x, std::int64_t puissance) const
    {
        // Water in, at its temperature.
        x.accVanne += entreeVanne;
        const std::int64_t parVanne = x.accVanne / echelleVanne;
        x.accVanne -= parVanne * echelleVanne;
        const std::int64_t in = entree + parVanne;
        x.v += in;
        x.h += in * tEau;
        // Water out, at the tank's temperature: it takes its exact share of
        // the heat (a share computed from the temperature rounded down would
        // leave the rest warmer, and the probe would flicker as it drains).
        const std::int64_t out = std::min(sortie, x.v);
        if (out > 0) {
            x.h -= Part(x.h, out, x.v);
            x.v -= out;
        }
        const std::int64_t max = volume * 1000;
        if (x.v > max) {
            x.h -= Part(x.h, x.v - max, x.v);
            x.v = max;
        }
        if (x.v <= 0) {
            x.v = x.h = 0;
            x.accChaleur = 0;
        } else {
            // Heat in, losses out.
            x.accChaleur += puissance * 10'000 - pertes * (Temperature(x) - tAmbiante) * 100;
            const std::int64_t dh = x.accChaleur / CAPACITE;
            x.accChaleur -= dh * CAPACITE;
            x.h = std::clamp<std::int64_t>(x.h + dh, 0, x.v * EBULLITION);
        }
        Thermostat(x);
    }

    void Capteurs()
    {
        const Lectures l = Lit(e);
        Ecrit(niveau, static_cast<std::int32_t>(l.niveau));
        Ecrit(haut, l.haut ? 1 : 0);
        Ecrit(bas, l.bas ? 1 : 0);
        Ecrit(temperature, static_cast<std::int32_t>(l.temperature));
        Ecrit(thermostat, l.securite ? 1 : 0);
        Affiche();
    }

    void Affiche()
    {
        const std::int64_t max = volume * 1000;
        const std::int64_t t = Temperature(e);
        const std::int64_t puissance = Puissance();
        // Rebuilt only when something shown changed: a scan calls it often.
        const std::array<std::int64_t, 6> cle{e.v, t, puissance, entree + entreeVanne, sortie, e.securite ? 1 : 0};
        if (cle == affiche && !grandeurs.empty())
            return;
        affiche = cle;
        positions.assign(1, {"niveau", static_cast<double>(e.v) / static_cast<double>(max), false});
        grandeurs.assign(1, {"niveau", static_cast<double>(e.v) / 1e6, "L"});
        grandeurs.push_back({"température", static_cast<double>(t) / 10.0, "°C"});
        grandeurs.push_back({"puissance", static_cast<double>(puissance), "W"});
        enMarche = entree > 0 || entreeVanne > 0 || (sortie > 0 && e.v > 0);
        texte = DecimalFr(e.v / 100'000, 1) + " L, " + DecimalFr(t, 1) + " °C";
        defaut.clear();
        if (e.securite)
            defaut = "surchauffe : le thermostat de sécurité est déclenché (" + DecimalFr(t, 1) + " °C)";
        else if (e.v >= max && (entree > 0 || entreeVanne > 0))
            defaut = "débordement : la cuve est pleine et le remplissage reste ouvert";
        else if (puissance > 0 && e.v <= niveauBas * 1000)
            defaut = "chauffe à vide : la résistance chauffe une cuve presque vide";
    }

    int remplissage = 0, vanne = 0, vidange = 0, niveau = 0, haut = 0, bas = 0, temperature = 0, thermostat = 0;
    std::int64_t volume = 10'000, niveauDepart = 0, niveauHaut = 8'000, niveauBas = 100;       // mL
    std::int64_t debitRemplissage = 500, debitVidange = 500;                                  // mL/s
    std::int64_t tDepart = 200, tEau = 150, tAmbiante = 200, seuilThermostat = 900, hysteresis = 50; // tenths of °C
    std::int64_t pertes = 0;                                                                  // tenths of W/K
    std::int64_t echelleNiveau = 255, echelleVanne = 255;
    std::string nomChauffage;
    Piece* chauffage = nullptr;

    Etat e;
    std::int64_t entree = 0, entreeVanne = 0, sortie = 0;
    mutable Prevision prevision;
    std::array<std::int64_t, 6> affiche{};
};

// A heater: its power "puissance" (W) when "commande" is a logical output
// that is true, or in proportion to an analog output's value over
// "pleine_échelle". A tank names it in its "chauffage" key.
class Chauffage : public Piece {
public:
    Chauffage() : Piece("chauffage")
    {
        commande = DeclareSignal("commande", Role::Actionneur, NatureSignal::LogiqueOuAnalogique);
        DeclareNombre("puissance", puissanceMax, 0, 0, 10'000'000);
        DeclareNombre("pleine_échelle", echelle, 0, 1, 65535);
    }
    void Reinitialise() override { EntreesLues(); }
    void EntreesLues() override
    {
        std::int64_t p = 0;
        if (Lie(commande)) {
            if (SignalCle("commande")->analogique)
                p = puissanceMax * std::clamp<std::int64_t>(Valeur(commande), 0, echelle) / echelle;
            else
                p = Vrai(commande) ? puissanceMax : 0;
        }
        if (!grandeurs.empty() && grandeurs[0].valeur == static_cast<double>(p))
            return;
        grandeurs.assign(1, {"puissance", static_cast<double>(p), "W"});
        enMarche = p > 0;
        texte = std::to_string(p) + " W";
    }
    Temps ProchainChangement() const override { return -1; }
    void Evolue(Temps) override {}

private:
    int commande = 0;
    std::int64_t puissanceMax = 10'000, echelle = 255;
};

const EnregistrementPiece c("cuve", [] { return std::make_unique<Cuve>(); });
const EnregistrementPiece h("chauffage", [] { return std::make_unique<Chauffage>(); });

} // namespace

} // namespace moteur
