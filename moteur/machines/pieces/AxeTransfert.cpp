#include "machines/pieces/AxeTransfert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Programme.h"

namespace moteur {

// ---------------------------------------------------------------- ProfilAxe

namespace {
// Below this, a distance (steps) or a speed (steps/s) is nothing: what is
// left over from the square roots of a plan.
constexpr double EPS = 1e-9;
} // namespace

void ProfilAxe::Ajoute(double duree, double p0, double v0, double a)
{
    if (duree <= EPS)
        return;
    segments.push_back({Duree(), duree, p0, v0, a});
}

double ProfilAxe::Duree() const
{
    return segments.empty() ? 0.0 : segments.back().debut + segments.back().duree;
}

void ProfilAxe::Planifie(double p, double v, double c, double vmax, double acc, double dec)
{
    segments.clear();
    cible = c;
    if (acc <= 0 || dec <= 0)
        return;
    // At most: stop a motion the wrong way, then one trapezoid.
    for (int tour = 0; tour < 3; ++tour) {
        const double d = cible - p;
        if (std::fabs(d) <= EPS && std::fabs(v) <= EPS)
            return;
        const double sens = d > 0 ? 1.0 : d < 0 ? -1.0 : (v > 0 ? -1.0 : 1.0);
        const double distance = std::fabs(d);
        const double u = v * sens; // speed towards the target
        const double arret = u > 0 ? u * u / (2 * dec) : 0;
        if (u < -EPS || arret > distance + EPS) {
            // Moving away, or too fast to stop in time: stop first.
            const double t = std::fabs(v) / dec;
            const double a = v > 0 ? -dec : dec;
            Ajoute(t, p, v, a);
            p += v * t + a * t * t / 2;
            v = 0;
            continue;
        }
        if (vmax <= EPS && u <= EPS)
            return; // no speed: the axis cannot go (the caller says so)
        if (u > vmax) {
            // Down to the speed limit, at it, then stop on the target.
            const double t1 = (u - vmax) / dec;
            Ajoute(t1, p, v, -sens * dec);
            const double d1 = (u * u - vmax * vmax) / (2 * dec);
            p += sens * d1;
            const double dFin = vmax * vmax / (2 * dec);
            const double reste = std::max(0.0, distance - d1 - dFin);
            Ajoute(reste / vmax, p, sens * vmax, 0);
            p += sens * reste;
            Ajoute(vmax / dec, p, sens * vmax, -sens * dec);
            return;
        }
        // Up to the peak speed (the limit, or less on a short move), at it,
        // then down to rest on the target.
        double pic = std::sqrt((2 * acc * dec * distance + dec * u * u) / (acc + dec));
        pic = std::max(u, std::min(vmax, pic));
        const double dMontee = (pic * pic - u * u) / (2 * acc);
        const double dDescente = pic * pic / (2 * dec);
        const double reste = std::max(0.0, distance - dMontee - dDescente);
        Ajoute((pic - u) / acc, p, v, sens * acc);
        p += sens * dMontee;
        if (pic > EPS)
            Ajoute(reste / pic, p, sens * pic, 0);
        p += sens * reste;
        Ajoute(pic / dec, p, sens * pic, -sens * dec);
        return;
    }
}

const ProfilAxe::Segment& ProfilAxe::SegmentA(double t) const
{
    const Segment* s = &segments.front();
    for (const Segment& x : segments) {
        if (x.debut <= t)
            s = &x;
    }
    return *s;
}

double ProfilAxe::Position(double t) const
{
    if (segments.empty() || t >= Duree())
        return cible;
    const Segment& s = SegmentA(t);
    const double tau = t - s.debut;
    return s.p0 + s.v0 * tau + s.a * tau * tau / 2;
}

double ProfilAxe::Vitesse(double t) const
{
    if (segments.empty() || t >= Duree())
        return 0;
    const Segment& s = SegmentA(t);
    return s.v0 + s.a * (t - s.debut);
}

// ---------------------------------------------------------------- the axis

namespace {

// The set-point record carries encoder counts: the generator converts
// millimetres through the pinion (mm per turn), the gear ratio 33.2 and
// 2000 counts per motor turn.
constexpr double REDUCTION = 33.2;
constexpr double POINTS_PAR_TOUR = 2000.0;
// Functions waiting on the card, at most.
constexpr std::size_t CAPACITE_FILE = 1000;

// The end of a plan, on the millisecond clock: the first millisecond at or
// after its exact end (what is left of the square roots does not push it to
// the next one).
Temps FinPlan(Temps debut, const ProfilAxe& p)
{
    return debut + static_cast<Temps>(std::ceil(p.Duree() * 1000.0 - 1e-6));
}

std::int64_t Puissance10(int p)
{
    std::int64_t r = 1;
    for (int i = 0; i < p; ++i)
        r *= 10;
    return r;
}

// Floor division: a copy of -0.25 mm in whole millimetres is -1, not 0, so
// that a position just behind the origin is never read as the origin.
std::int64_t Plancher(double x, int p)
{
    return static_cast<std::int64_t>(std::floor(x / static_cast<double>(Puissance10(p)) + 1e-9));
}

std::string Cadre(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

} // namespace

AxeTransfert::AxeTransfert() : Piece("axe")
{
    sFcr = DeclareSignal("fin_arrière", Role::Capteur);
    sFca = DeclareSignal("fin_avant", Role::Capteur);
    sOri = DeclareSignal("capteur_origine", Role::Capteur);
    sPp = DeclareSignal("pièce", Role::Capteur);
    sAru = DeclareSignal("arrêt_urgence", Role::Commutateur);
    sPot = DeclareSignal("potentiomètre", Role::Commutateur, NatureSignal::Analogique);
    sPince = DeclareSignal("pince", Role::Actionneur);
    sPerc = DeclareSignal("perçage", Role::Actionneur);
    sEject = DeclareSignal("éjecteur", Role::Actionneur);
    sVoy = DeclareSignal("voyant", Role::Voyant);
    adresses.resize(Signaux().size());

    DeclareNombre("pas_par_mm", pasParMm, 3, 1, 100'000'000);
    DeclareNombre("course", course, 3, 1'000, 100'000'000);
    DeclareNombre("origine", origine, 3, 0, 100'000'000);
    DeclareNombre("départ", depart, 3, 0, 100'000'000);
    DeclareNombre("pignon", pignon, 4, 1, 100'000'000);
    DeclareNombre("vitesse", vitesseDefaut, 0, 1, 1'000'000);
    DeclareNombre("accélération", accDefaut, 0, 1, 100'000'000);
    DeclareNombre("décélération", decDefaut, 0, 1, 100'000'000);
    DeclareNombre("gain", gainDefaut, 0, 1, 100'000);
    DeclareNombre("vitesse_suivi", vitesseMaxSui, 0, 1, 1'000'000);
    DeclareNombre("décélération_urgence", decUrgence, 0, 1, 100'000'000);
    DeclareNombre("poste_chargement", chargement, 3, -100'000'000, 100'000'000);
    DeclareNombre("poste_perçage", percage, 3, -100'000'000, 100'000'000);
    DeclareNombre("poste_évacuation", evacuation, 3, -100'000'000, 100'000'000);
    DeclareNombre("tolérance", tolerance, 3, 0, 100'000);
    DeclareNombre("durée_chargement", dureeChargement, 3, 1, 3'600'000);
    DeclareNombre("durée_perçage", dureePercage, 3, 1, 3'600'000);
    DeclareNombre("durée_pince", dureePince, 3, 1, 3'600'000);
    DeclareNombre("durée_éjection", dureeEjection, 3, 1, 3'600'000);
    DeclareNombre("pièces", stock, 0, 0, 1'000'000);
}

bool AxeTransfert::Verifie(std::string& erreur)
{
    if (!Piece::Verifie(erreur))
        return false;
    if (origine > course || depart > course) {
        erreur = "« origine » et « départ » doivent être sur la course de l'axe (0 à « course »)";
        return false;
    }
    const Rectangle& r = Place();
    Place(sFcr, {r.x, r.y + r.hauteur});
    Place(sFca, {r.x + r.largeur, r.y + r.hauteur});
    Place(sOri, {r.x + r.largeur * static_cast<double>(origine) / static_cast<double>(course), r.y + r.hauteur});
    Place(sPp, {r.x + r.largeur / 2, r.y});
    return true;
}

double AxeTransfert::Pas(std::int64_t mmMillieme) const
{
    return static_cast<double>(mmMillieme) * static_cast<double>(pasParMm) / 1e6;
}

void AxeTransfert::Reinitialise()
{
    horloge = 0;
    physique = Pas(depart);
    vitesse = 0;
    decalage = physique; // the counter starts at 0 where the carriage stands
    origineFaite = false;
    profil = ProfilAxe();
    debutProfil = 0;
    file.clear();
    tache = Tache();
    vit = vitesseDefaut;
    acc = accDefaut;
    dec = decDefaut;
    gain = gainDefaut;
    suivi = false;
    suiviValeur = 0;
    lpo = lvi = ler = Copie();
    affichage.clear();
    defaut.clear();
    piece = serree = percee = false;
    pince = ejecteur = charge = perce = 0;
    restants = static_cast<int>(stock);
    evacuees = percees = 0;
    aruAvant = false;
    motsLus.clear();
    EntreesLues();
    Capteurs();
}

double AxeTransfert::VitesseMax() const
{
    if (!suivi)
        return static_cast<double>(vit);
    const std::int32_t v = std::clamp(suiviValeur, 0, 255);
    return static_cast<double>(v) * static_cast<double>(vitesseMaxSui) / 255.0;
}

std::int32_t AxeTransfert::Memoire(bool mot, std::uint16_t n) const
{
    if (!lu)
        return 0;
    return mot ? lu->LitMot(n) : lu->LitOctet(n);
}

void AxeTransfert::LitMoteur(const Moteur& m)
{
    lu = &m;
    // The copy records name a memory without saying byte or word: it is
    // the word when the program reads that word anywhere.
    if (motsLus.empty()) {
        const Programme& p = m.LProgramme();
        motsLus.assign(256, 0);
        auto marque = [&](std::uint32_t n) {
            if (n < motsLus.size())
                motsLus[n] = 1;
        };
        auto equation = [&](const Equation& e) {
            for (const auto& produit : e.produits) {
                for (const Terme& t : produit) {
                    if (t.genre == Terme::Genre::Mot)
                        marque(t.indice);
                }
            }
        };
        for (const auto& e : p.receptivites)
            equation(e);
        for (const auto& e : p.conditions)
            equation(e);
        for (const auto& actions : p.actions) {
            for (const Ordre& o : actions) {
                if (o.genre == Ordre::Genre::Mot) {
                    marque(o.indice);
                    if (o.source == 3)
                        marque(static_cast<std::uint32_t>(o.valeur));
                }
            }
        }
        motsLus.push_back(0); // never empty again for this run
    }
    if (suivi && suiviNature == 2) {
        const std::int32_t v = Memoire(suiviIndice < 256 && motsLus[suiviIndice], suiviIndice);
        if (v != suiviValeur) {
            suiviValeur = v;
            if (tache.genre == Tache::Deplacement)
                Planifie(tache.cible);
        }
    }
}

void AxeTransfert::EcritMoteur(Moteur& m)
{
    auto ecrit = [&](const Copie& c, double valeur) {
        if (!c.active || c.nature != 2)
            return; // the card has no analog output to copy into
        const std::int64_t v = Plancher(valeur, c.p);
        if (c.indice < 256 && !motsLus.empty() && motsLus[c.indice])
            m.EcritMot(c.indice, static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFF));
        else
            m.EcritOctet(c.indice, static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFF));
    };
    ecrit(lpo, std::round(Compteur() * 1000.0) / 1000.0);
    ecrit(lvi, std::round(vitesse * 1000.0) / 1000.0);
    const double g = static_cast<double>(gain > 0 ? gain : gainDefaut);
    ecrit(ler, std::round(vitesse / g * 1000.0) / 1000.0);
}

void AxeTransfert::EntreesLues()
{
    const bool aru = Vrai(sAru);
    if (aru && !aruAvant) {
        Arrete("arrêt d'urgence : axe arrêté", true);
    } else if (!aru && aruAvant && defaut.rfind("arrêt d'urgence", 0) == 0) {
        defaut.clear();
    }
    aruAvant = aru;
    if (suivi && suiviNature == 1) {
        const std::int32_t v = Valeur(sPot);
        if (v != suiviValeur) {
            suiviValeur = v;
            if (tache.genre == Tache::Deplacement)
                Planifie(tache.cible);
        }
    }
    Capteurs();
}

void AxeTransfert::Commande(const moteur::Commande& c)
{
    if (Vrai(sAru))
        return; // the card ignores functions during an emergency stop
    // A chart that issues functions faster than the axis runs them would
    // fill the card without end: past its capacity they are refused.
    if (file.size() >= CAPACITE_FILE) {
        defaut = "file des fonctions pleine : fonction refusée";
        return;
    }
    file.push_back(c);
    Demarre();
    Capteurs();
}

void AxeTransfert::Demarre()
{
    while (tache.genre == Tache::Aucune && !file.empty()) {
        const moteur::Commande c = file.front();
        file.pop_front();
        Execute(c);
    }
}

void AxeTransfert::Planifie(double cibleCompteur)
{
    EtatAt(horloge);
    profil.Planifie(physique, vitesse, cibleCompteur + decalage, VitesseMax(), static_cast<double>(acc),
                    static_cast<double>(dec));
    debutProfil = horloge;
}

void AxeTransfert::EtatAt(Temps t)
{
    if (profil.Vide())
        return;
    const double s = static_cast<double>(t - debutProfil) / 1000.0;
    physique = profil.Position(s);
    vitesse = profil.Vitesse(s);
}

void AxeTransfert::Arrete(const std::string& message, bool)
{
    EtatAt(horloge);
    profil = ProfilAxe();
    vitesse = 0;
    tache = Tache();
    file.clear();
    if (!message.empty())
        defaut = message;
}

void AxeTransfert::Execute(const moteur::Commande& c)
{
    const Ordre& o = c.ordre;
    const double fin = Pas(course);
    auto deplace = [&](double cible) {
        // Towards an end of travel the axis stands on: refused, the fault stays.
        if ((physique >= fin && cible + decalage > physique) || (physique <= 0 && cible + decalage < physique))
            return;
        tache = Tache();
        tache.genre = Tache::Deplacement;
        tache.cible = cible;
        Planifie(cible);
        if (profil.Vide()) {
            if (std::fabs(physique - (cible + decalage)) > EPS)
                defaut = "vitesse nulle : l'axe ne peut pas se déplacer";
            tache = Tache();
        }
    };
    if (o.genre == Ordre::Genre::Consigne) {
        const double mm = static_cast<double>(o.valeur) * (static_cast<double>(pignon) / 1e4) / (REDUCTION * POINTS_PAR_TOUR);
        deplace(std::round(mm * static_cast<double>(pasParMm) / 1000.0));
        return;
    }
    if (o.genre != Ordre::Genre::Fonction)
        return;
    const bool variable = o.source == 1;
    const auto n = static_cast<std::uint16_t>(o.valeur & 0xFFFF);
    auto reglage = [&](std::int64_t& cible) {
        cible = variable ? Memoire(false, n) : o.valeur;
        // A move under way follows the new setting from now on.
        if (tache.genre == Tache::Deplacement)
            Planifie(tache.cible);
    };
    switch (o.indice) {
    case 0:
        suivi = false;
        reglage(vit);
        break;
    case 1:
        reglage(acc);
        break;
    case 2:
        reglage(dec);
        break;
    case 3:
        reglage(gain);
        break;
    case 4: // absolute, in steps; a word is read unsigned (positions ahead of the origin)
        deplace(variable ? static_cast<double>(Memoire(true, n)) : static_cast<double>(o.valeur));
        break;
    case 5: // relative; a word is read signed (two's complement)
    case 6: {
        double d = variable ? static_cast<double>(static_cast<std::int16_t>(Memoire(true, n)))
                            : static_cast<double>(o.valeur);
        if (o.indice == 6)
            d = -d;
        deplace(std::round(Compteur()) + d);
        break;
    }
    case 7:
        tache = Tache();
        tache.genre = Tache::Maintien;
        tache.fin = horloge + std::max<std::int64_t>(0, variable ? Memoire(false, n) : o.valeur);
        if (tache.fin <= horloge)
            tache = Tache();
        break;
    case 8:
        affichage = Cadre(o.texte);
        break;
    case 9: {
        tache = Tache();
        tache.genre = Tache::Origine;
        tache.port = static_cast<std::uint16_t>(o.valeur);
        tache.masque = o.masqueVariable;
        tache.sens = (o.source & 1) ? 1 : -1;
        // Already on the sensor: first move off it, the other way.
        tache.phase = CapteurOrigine() ? Tache::Degage : Tache::Cherche;
        const double loin = 10 * fin + 10 * std::fabs(decalage);
        const double sens = tache.phase == Tache::Degage ? -tache.sens : tache.sens;
        EtatAt(horloge);
        profil.Planifie(physique, vitesse, physique + sens * loin, VitesseMax(), static_cast<double>(acc),
                        static_cast<double>(dec));
        debutProfil = horloge;
        if (profil.Vide()) {
            defaut = "vitesse nulle : la prise d'origine ne peut pas se faire";
            tache = Tache();
        }
        break;
    }
    case 10:
    case 11:
    case 13: {
        Copie& copie = o.indice == 10 ? lpo : o.indice == 11 ? lvi : ler;
        copie = {true, o.nature, static_cast<std::uint16_t>(o.valeur), o.source};
        break;
    }
    case 12:
        suivi = true;
        suiviNature = o.nature;
        suiviIndice = static_cast<std::uint16_t>(o.valeur);
        suiviValeur = suiviNature == 1 ? Valeur(sPot) : Memoire(suiviIndice < motsLus.size() && motsLus[suiviIndice], suiviIndice);
        break;
    default:
        break;
    }
}

void AxeTransfert::Adresse(int signal, std::uint16_t port, std::uint8_t masque)
{
    if (signal >= 0 && static_cast<std::size_t>(signal) < adresses.size())
        adresses[static_cast<std::size_t>(signal)] = {true, port, masque};
}

bool AxeTransfert::MemeEntree(int signal) const
{
    const auto& a = adresses[static_cast<std::size_t>(signal)];
    if (a.connue)
        return a.port == tache.port && a.masque == tache.masque;
    // Where the signals' addresses are not known, the search can only be
    // on the axis's origin sensor.
    return signal == sOri && Lie(sOri);
}

bool AxeTransfert::CapteurOrigine() const
{
    // The axis's own sensors are known from its position; any other input
    // is read from the program's inputs.
    const double fin = Pas(course);
    if (MemeEntree(sOri))
        return physique <= Pas(origine) + EPS;
    if (MemeEntree(sFcr))
        return physique <= EPS;
    if (MemeEntree(sFca))
        return physique >= fin - EPS;
    return lu && lu->LitEntree(tache.port, tache.masque);
}

bool AxeTransfert::AuPoste(std::int64_t posteMillieme) const
{
    // The stations are places along the travel, given from the origin
    // sensor's edge, like the counter once the origin is taken.
    return vitesse == 0 && profil.Vide()
           && std::fabs(physique - Pas(origine + posteMillieme)) <= Pas(tolerance) + EPS;
}

Temps AxeTransfert::ProchainChangement() const
{
    const bool pinceBouge = Vrai(sPince) ? pince < dureePince : pince > 0;
    const bool ejecteurBouge = Vrai(sEject) ? ejecteur < dureeEjection : ejecteur > 0;
    if (tache.genre != Tache::Aucune || !file.empty() || pinceBouge || ejecteurBouge || charge > 0
        || (Vrai(sPerc) && perce > 0 && perce < dureePercage))
        return 1;
    // The loader or the drill about to start at this very position.
    if (!piece && AuPoste(chargement) && pince == 0 && (stock == 0 || restants > 0))
        return 1;
    if (Vrai(sPerc) && piece && !percee && AuPoste(percage))
        return 1;
    return -1;
}

void AxeTransfert::Evolue(Temps dt)
{
    for (Temps i = 0; i < dt; ++i) {
        ++horloge;
        // The stations count a millisecond of waiting only when the
        // carriage stood still through it.
        const bool immobile = profil.Vide();
        const double fin = Pas(course);
        if (!profil.Vide()) {
            EtatAt(horloge);
            const Temps finPlan = FinPlan(debutProfil, profil);
            if (vitesse > EPS && physique >= fin) {
                Arrete("fin de course avant atteinte : axe arrêté", true);
            } else if (vitesse < -EPS && physique <= 0) {
                Arrete(tache.genre == Tache::Origine ? "origine non trouvée : fin de course arrière atteinte"
                                                    : "fin de course arrière atteinte : axe arrêté",
                       true);
            } else if (tache.genre == Tache::Origine && tache.phase == Tache::Degage && !CapteurOrigine()) {
                tache.phase = Tache::Cherche;
                const double loin = 10 * fin + 10 * std::fabs(decalage);
                profil.Planifie(physique, vitesse, physique + tache.sens * loin, VitesseMax(),
                                static_cast<double>(acc), static_cast<double>(dec));
                debutProfil = horloge;
            } else if (tache.genre == Tache::Origine && tache.phase == Tache::Cherche && CapteurOrigine()) {
                // The counter's zero is the sensor's edge: exactly where it is
                // for the axis's own origin sensor, here for another input.
                decalage = MemeEntree(sOri) ? Pas(origine) : physique;
                origineFaite = true;
                tache.phase = Tache::Revient;
                Planifie(0);
            } else if (horloge >= finPlan && (tache.genre != Tache::Origine || tache.phase == Tache::Revient)) {
                physique = profil.Cible();
                vitesse = 0;
                profil = ProfilAxe();
                tache = Tache();
            }
        }
        if (tache.genre == Tache::Maintien && horloge >= tache.fin)
            tache = Tache();
        Demarre();
        Peripheriques(immobile);
        Capteurs();
    }
}

void AxeTransfert::Peripheriques(bool immobile)
{
    const bool bouge = !profil.Vide() && std::fabs(vitesse) > EPS;
    // The clamp closes and opens in its time; a piece is held once it is shut.
    pince = Vrai(sPince) ? std::min<Temps>(pince + 1, dureePince) : std::max<Temps>(pince - 1, 0);
    serree = piece && pince == dureePince;
    if (bouge && piece && !serree) {
        piece = false;
        defaut = "pièce tombée : le chariot est parti sans serrer la pince";
    }
    // The loader puts a piece on a carriage waiting at its station, clamp open.
    if (immobile && !piece && AuPoste(chargement) && pince == 0 && (stock == 0 || restants > 0)) {
        if (++charge >= dureeChargement) {
            piece = true;
            percee = false;
            if (stock > 0)
                --restants;
            charge = 0;
        }
    } else {
        charge = 0;
    }
    // The drill works a clamped piece at its station; the carriage must not
    // move while it is in the piece.
    if (Vrai(sPerc)) {
        if (bouge && perce > 0) {
            Arrete("foret cassé : le chariot a bougé pendant le perçage", true);
            perce = 0;
        } else if (piece && AuPoste(percage)) {
            if (!serree) {
                if (defaut.empty())
                    defaut = "perçage d'une pièce non serrée : pièce arrachée";
                piece = false;
            } else if (immobile && !percee && ++perce >= dureePercage) {
                percee = true;
                ++percees;
            }
        }
    } else {
        perce = 0;
    }
    // The ejector pushes the piece off the carriage at the evacuation station.
    const bool etaitSorti = ejecteur == dureeEjection;
    ejecteur = Vrai(sEject) ? std::min<Temps>(ejecteur + 1, dureeEjection) : std::max<Temps>(ejecteur - 1, 0);
    if (bouge && ejecteur > 0) {
        Arrete("collision : le chariot a bougé, éjecteur sorti", true);
    } else if (!etaitSorti && ejecteur == dureeEjection && piece && AuPoste(evacuation)) {
        if (serree) {
            if (defaut.empty())
                defaut = "éjection impossible : la pince est fermée";
        } else {
            piece = false;
            ++evacuees;
        }
    }
}

void AxeTransfert::Capteurs()
{
    const double fin = Pas(course);
    const bool fca = physique >= fin - EPS, fcr = physique <= EPS;
    Ecrit(sFca, fca ? 1 : 0);
    Ecrit(sFcr, fcr ? 1 : 0);
    Ecrit(sOri, physique <= Pas(origine) + EPS ? 1 : 0);
    Ecrit(sPp, piece ? 1 : 0);
    // A fault of the ends lasts while the axis stands on the switch.
    if (!fca && !fcr && defaut.find("fin de course") != std::string::npos)
        defaut.clear();
    positions.clear();
    positions.push_back({"chariot", std::clamp(physique / fin, 0.0, 1.0), true});
    positions.push_back({"pince", static_cast<double>(pince) / static_cast<double>(dureePince), true});
    positions.push_back({"éjecteur", static_cast<double>(ejecteur) / static_cast<double>(dureeEjection), true});
    // Where the origin and the stations are along the travel, for the picture.
    auto place = [&](std::int64_t depuisFcr) {
        return std::clamp(static_cast<double>(depuisFcr) / static_cast<double>(course), 0.0, 1.0);
    };
    positions.push_back({"origine", place(origine), false});
    positions.push_back({"poste chargement", place(origine + chargement), false});
    positions.push_back({"poste perçage", place(origine + percage), false});
    positions.push_back({"poste évacuation", place(origine + evacuation), false});
    const double ppm = static_cast<double>(pasParMm) / 1000.0;
    grandeurs.clear();
    grandeurs.push_back({"position", Compteur() / ppm, "mm"});
    grandeurs.push_back({"vitesse", vitesse / ppm, "mm/s"});
    grandeurs.push_back({"pièces évacuées", static_cast<double>(evacuees), ""});
    enMarche = std::fabs(vitesse) > EPS;
    char t[64];
    std::snprintf(t, sizeof t, "%.1f mm", Compteur() / ppm);
    std::string s = t;
    for (char& ch : s)
        if (ch == '.')
            ch = ',';
    texte = affichage.empty() ? s : affichage + " · " + s;
}

namespace {
const EnregistrementPiece enregistrement("axe", [] { return std::make_unique<AxeTransfert>(); });
} // namespace

} // namespace moteur
