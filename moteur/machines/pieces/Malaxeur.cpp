#include "machines/pieces/Malaxeur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace moteur {

namespace {
// Parameters in thousandths of a litre (or kg) to microlitres (or mg).
constexpr std::int64_t MICRO = 1000;
} // namespace

Malaxeur::Malaxeur() : Piece("malaxeur")
{
    sPompe = DeclareSignal("pompe", Role::Actionneur);
    sVidange = DeclareSignal("vidange", Role::Actionneur);
    sPetite = DeclareSignal("petite_vitesse", Role::Actionneur);
    sGrande = DeclareSignal("grande_vitesse", Role::Actionneur);
    sTrappe = DeclareSignal("trappe", Role::Actionneur);
    sVibreur = DeclareSignal("vibreur", Role::Actionneur);
    sBasculement = DeclareSignal("basculement", Role::Actionneur);
    sRetour = DeclareSignal("retour", Role::Actionneur);
    sVanne = DeclareSignal("vanne", Role::Actionneur, NatureSignal::Analogique);
    sNiveauBas = DeclareSignal("niveau_bas", Role::Capteur);
    sNiveauHaut = DeclareSignal("niveau_haut", Role::Capteur);
    sTremieVide = DeclareSignal("trémie_vide", Role::Capteur);
    sTrappeFermee = DeclareSignal("trappe_fermée", Role::Capteur);
    sBennePleine = DeclareSignal("benne_pleine", Role::Capteur);
    sDisjoncteur = DeclareSignal("disjoncteur", Role::Capteur);
    sCouple = DeclareSignal("couple", Role::Capteur, NatureSignal::Analogique);
    sUrgence = DeclareSignal("arrêt_urgence", Role::Commutateur);
    sAcquit = DeclareSignal("acquittement", Role::Bouton);
    sCouvercle = DeclareSignal("couvercle", Role::Commutateur);
    sBenne = DeclareSignal("benne", Role::Commutateur);
    sCycle = DeclareSignal("voyant_cycle", Role::Voyant);
    sDefaut = DeclareSignal("voyant_défaut", Role::Voyant);
    sKlaxon = DeclareSignal("klaxon", Role::Voyant);
    sEclairage = DeclareSignal("éclairage", Role::Voyant);

    DeclareNombre("capacité_eau", capaciteEau, 3, 1, 100'000'000);
    DeclareNombre("volume_niveau_haut", niveauHaut, 3, 0, 100'000'000);
    DeclareNombre("volume_niveau_bas", niveauBas, 3, 0, 100'000'000);
    DeclareNombre("débit_pompe", debitPompe, 3, 0, 100'000'000);
    DeclareNombre("débit_vidange", debitVidange, 3, 0, 100'000'000);
    DeclareNombre("débit_vanne", debitVanne, 3, 0, 1'000'000);
    DeclareNombre("dose_ciment", doseCiment, 3, 1, 100'000'000);
    DeclareNombre("débit_ciment", debitCiment, 3, 0, 100'000'000);
    DeclareNombre("débit_vibré", debitVibre, 3, 0, 100'000'000);
    DeclareNombre("durée_trappe", dureeTrappe, 3, 1, 3'600'000);
    DeclareNombre("durée_remplissage", dureeRemplissage, 3, 1, 3'600'000);
    DeclareNombre("couple_vide_petite", videPetite, 0, 0, 255);
    DeclareNombre("couple_vide_grande", videGrande, 0, 0, 255);
    DeclareNombre("couple_kg_petite", parKgPetite, 3, 0, 1'000'000);
    DeclareNombre("couple_kg_grande", parKgGrande, 3, 0, 1'000'000);
    DeclareNombre("seuil_surcharge", seuilSurcharge, 0, 1, 255);
    DeclareNombre("durée_surcharge", dureeSurcharge, 3, 1, 3'600'000);
    DeclareNombre("durée_basculement", dureeBascule, 3, 1, 3'600'000);
    DeclareNombre("angle_versement", angleVersement, 3, 0, 90'000);
    DeclareNombre("débit_versement", debitVersement, 3, 1, 100'000'000);
    DeclareNombre("charge_benne_pleine", bennePleine, 3, 1, 100'000'000);
    DeclareNombre("capacité_benne", benneCapacite, 3, 1, 100'000'000);
    DeclareNombre("capacité_malaxeur", capaciteMalaxeur, 3, 1, 100'000'000);
    DeclareBooleen("couvercle_fermé", couvercleDepart);
    DeclareBooleen("benne_en_place", benneDepart);
}

bool Malaxeur::Verifie(std::string& erreur)
{
    if (!Piece::Verifie(erreur))
        return false;
    if (niveauBas > niveauHaut || niveauHaut > capaciteEau) {
        erreur = "il faut « volume_niveau_bas » ≤ « volume_niveau_haut » ≤ « capacité_eau »";
        return false;
    }
    if (bennePleine > benneCapacite) {
        erreur = "il faut « charge_benne_pleine » ≤ « capacité_benne »";
        return false;
    }
    // Sensors where they are on the picture: the tank on the left, the
    // hopper in the middle, the bowl and the skip on the right; each apart
    // from the others and from the drawing, so that their labels stay
    // legible in a small window: the trap's beside it, the lid's at the
    // bowl's rim, the breaker and the torque under the bowl, the skip's
    // switch on its left.
    const Rectangle& r = Place();
    const double x = r.x, y = r.y, l = r.largeur, h = r.hauteur;
    Place(sNiveauHaut, {x + l * 0.05, y + h * 0.15});
    Place(sNiveauBas, {x + l * 0.05, y + h * 0.45});
    Place(sTremieVide, {x + l * 0.45, y + h * 0.35});
    Place(sTrappeFermee, {x + l * 0.47, y + h * 0.42});
    Place(sCouvercle, {x + l * 0.62, y + h * 0.56});
    Place(sDisjoncteur, {x + l * 0.36, y + h * 0.97});
    Place(sCouple, {x + l * 0.5, y + h * 0.97});
    Place(sBennePleine, {x + l * 0.9, y + h * 0.85});
    Place(sBenne, {x + l * 0.7, y + h * 0.93});
    return true;
}

void Malaxeur::Reinitialise()
{
    eauCuve = 0;
    cimentTremie = doseCiment * MICRO;
    eauBol = cimentBol = benne = renverse = 0;
    angle = trappe = remplissage = surcharge = 0;
    disjoncte = false;
    acquitAvant = false;
    cause.clear();
    defaut.clear();
    Ecrit(sCouvercle, couvercleDepart ? 1 : 0);
    Ecrit(sBenne, benneDepart ? 1 : 0);
    bennePresente = benneDepart;
    EntreesLues();
}

bool Malaxeur::Alimente() const { return !Vrai(sUrgence); }

int Malaxeur::Vitesse() const
{
    // The motor's contactors go through the lid switch and the breaker.
    if (!Alimente() || disjoncte || !Vrai(sCouvercle))
        return 0;
    if (Vrai(sGrande))
        return 2;
    return Vrai(sPetite) ? 1 : 0;
}

std::int32_t Malaxeur::Couple(std::int64_t eau, std::int64_t ciment, int vitesse) const
{
    if (vitesse == 0)
        return 0;
    const double e = static_cast<double>(eau) / 1e6, c = static_cast<double>(ciment) / 1e6;
    const double raideur = c > 0 ? 1.0 + 2.0 * std::max(0.0, 1.0 - 2.0 * e / c) : 1.0;
    const double vide = static_cast<double>(vitesse == 2 ? videGrande : videPetite);
    const double parKg = static_cast<double>(vitesse == 2 ? parKgGrande : parKgPetite) / 1000.0;
    const double v = std::floor(vide + parKg * (e + c) * raideur + 1e-9);
    return static_cast<std::int32_t>(std::clamp(v, 0.0, 255.0));
}

void Malaxeur::EntreesLues()
{
    // Both speeds at once short the two windings: the breaker trips at once.
    if (Alimente() && !disjoncte && Vrai(sPetite) && Vrai(sGrande)) {
        disjoncte = true;
        cause = "disjoncteur déclenché : petite et grande vitesse commandées ensemble";
    }
    // The acknowledgement resets the breaker once both speeds are off.
    const bool acquit = Vrai(sAcquit);
    if (acquit && !acquitAvant && disjoncte && !Vrai(sPetite) && !Vrai(sGrande)) {
        disjoncte = false;
        surcharge = 0;
        cause.clear();
    }
    acquitAvant = acquit;
    // The person takes the skip away: its load leaves with it.
    const bool presente = Vrai(sBenne);
    if (!presente && bennePresente)
        benne = 0;
    bennePresente = presente;
    Capteurs();
}

Temps Malaxeur::ProchainChangement() const
{
    // Something flows, moves or counts; otherwise nothing changes until an
    // output does (a motor turning a bowl whose load stays is steady).
    const bool alimente = Alimente();
    const bool eau = alimente
                     && ((Vrai(sPompe) && eauCuve < capaciteEau * MICRO)
                         || ((Vrai(sVidange) || Valeur(sVanne) > 0) && eauCuve > 0));
    const bool trappeBouge = alimente && Vrai(sTrappe) ? trappe < dureeTrappe : trappe > 0;
    const bool ciment = (trappe > 0 && cimentTremie > 0) || (trappe == 0 && cimentTremie == 0);
    const bool bascule = alimente && Vrai(sBasculement) != Vrai(sRetour)
                         && (Vrai(sBasculement) ? angle < dureeBascule : angle > 0);
    const bool verse = angle * 90'000 >= angleVersement * dureeBascule && eauBol + cimentBol > 0;
    const bool surcharge = !disjoncte && Couple(eauBol, cimentBol, Vitesse()) >= seuilSurcharge;
    return eau || trappeBouge || ciment || bascule || verse || surcharge ? 1 : -1;
}

void Malaxeur::Evolue(Temps dt)
{
    const std::int64_t capacite = capaciteEau * MICRO;
    for (Temps i = 0; i < dt; ++i) {
        // A steady stretch costs nothing: once nothing flows, moves or
        // counts (the counters a millisecond resets are at rest too), the
        // milliseconds left would leave everything as it is.
        if (ProchainChangement() < 0 && surcharge == 0 && !(trappe > 0 && remplissage != 0))
            break;
        const bool alimente = Alimente();
        // Water: the pump fills the tank; the drain valve and the
        // proportional valve empty it into the bowl.
        if (alimente && Vrai(sPompe))
            eauCuve = std::min(capacite, eauCuve + debitPompe);
        std::int64_t sortie = 0;
        if (alimente && Vrai(sVidange))
            sortie += debitVidange;
        if (alimente)
            sortie += debitVanne * std::clamp<std::int64_t>(Valeur(sVanne), 0, 255);
        sortie = std::min(sortie, eauCuve);
        eauCuve -= sortie;
        eauBol += sortie;

        // Cement: the trap opens while A4 holds (a spring shuts it); the
        // cement runs while it is open, faster with the vibrator.
        trappe = alimente && Vrai(sTrappe) ? std::min(trappe + 1, dureeTrappe) : std::max<std::int64_t>(trappe - 1, 0);
        if (trappe > 0) {
            const std::int64_t debit = alimente && Vrai(sVibreur) ? debitVibre : debitCiment;
            const std::int64_t chute = std::min(debit, cimentTremie);
            cimentTremie -= chute;
            cimentBol += chute;
            remplissage = 0;
        } else if (cimentTremie == 0) {
            // Empty with its trap shut: the silo refills the hopper.
            if (++remplissage >= dureeRemplissage) {
                cimentTremie = doseCiment * MICRO;
                remplissage = 0;
            }
        }

        // The bowl pours while it is past the pouring angle, and tips over
        // its time (the angle reached counts from the next millisecond).
        if (angle * 90'000 >= angleVersement * dureeBascule) {
            const std::int64_t total = eauBol + cimentBol;
            const std::int64_t verse = std::min(debitVersement, total);
            if (verse > 0) {
                // Water and cement leave in their proportion in the bowl.
                const std::int64_t e = verse * eauBol / total;
                eauBol -= e;
                cimentBol -= verse - e;
                if (Vrai(sBenne)) {
                    const std::int64_t place = std::max<std::int64_t>(0, benneCapacite * MICRO - benne);
                    benne += std::min(verse, place);
                    renverse += verse - std::min(verse, place);
                } else {
                    renverse += verse;
                }
            }
        }

        if (alimente && Vrai(sBasculement) && !Vrai(sRetour))
            angle = std::min(angle + 1, dureeBascule);
        else if (alimente && Vrai(sRetour) && !Vrai(sBasculement))
            angle = std::max<std::int64_t>(angle - 1, 0);
        // The breaker trips on an overload that lasts.
        const std::int32_t v = Couple(eauBol, cimentBol, Vitesse());
        if (v >= seuilSurcharge) {
            if (++surcharge >= dureeSurcharge && !disjoncte) {
                disjoncte = true;
                cause = "disjoncteur déclenché : surcharge du moteur (couple " + std::to_string(v) + ")";
            }
        } else {
            surcharge = 0;
        }
        Capteurs();
    }
}

void Malaxeur::Capteurs()
{
    Ecrit(sNiveauHaut, eauCuve >= niveauHaut * MICRO ? 1 : 0);
    Ecrit(sNiveauBas, eauCuve >= niveauBas * MICRO ? 1 : 0);
    Ecrit(sTremieVide, cimentTremie == 0 ? 1 : 0);
    Ecrit(sTrappeFermee, trappe == 0 ? 1 : 0);
    Ecrit(sBennePleine, Vrai(sBenne) && benne >= bennePleine * MICRO ? 1 : 0);
    Ecrit(sDisjoncteur, disjoncte ? 1 : 0);
    const int vitesse = Vitesse();
    Ecrit(sCouple, Couple(eauBol, cimentBol, vitesse));

    if (!cause.empty())
        defaut = cause;
    else if (renverse > 0)
        defaut = "béton versé hors de la benne";
    else if (!Alimente())
        defaut = "arrêt d'urgence : puissance coupée";
    else
        defaut.clear();

    positions.clear();
    positions.push_back({"trappe", static_cast<double>(trappe) / static_cast<double>(dureeTrappe), true});
    positions.push_back({"cuve", static_cast<double>(angle) / static_cast<double>(dureeBascule), true});
    // Contents as fractions, for the picture (not on the displacement diagram).
    auto fraction = [](std::int64_t q, std::int64_t plein) {
        return std::clamp(static_cast<double>(q) / static_cast<double>(plein), 0.0, 1.0);
    };
    positions.push_back({"eau de la cuve", fraction(eauCuve, capaciteEau * MICRO), false});
    positions.push_back({"ciment de la trémie", fraction(cimentTremie, doseCiment * MICRO), false});
    positions.push_back({"malaxeur", fraction(eauBol + cimentBol, capaciteMalaxeur * MICRO), false});
    positions.push_back({"benne", fraction(benne, benneCapacite * MICRO), false});
    grandeurs.clear();
    grandeurs.push_back({"eau de la cuve", static_cast<double>(eauCuve) / 1e6, "L"});
    grandeurs.push_back({"ciment de la trémie", static_cast<double>(cimentTremie) / 1e6, "kg"});
    grandeurs.push_back({"eau du malaxeur", static_cast<double>(eauBol) / 1e6, "kg"});
    grandeurs.push_back({"ciment du malaxeur", static_cast<double>(cimentBol) / 1e6, "kg"});
    grandeurs.push_back({"benne", static_cast<double>(benne) / 1e6, "kg"});
    grandeurs.push_back({"couple", static_cast<double>(Valeur(sCouple)), ""});
    grandeurs.push_back({"vitesse", static_cast<double>(vitesse), ""});
    enMarche = vitesse > 0;
    char t[96];
    std::snprintf(t, sizeof t, "%s, couple %d", vitesse == 2 ? "grande vitesse" : vitesse == 1 ? "petite vitesse" : "arrêté",
                  static_cast<int>(Valeur(sCouple)));
    texte = t;
    if ((Vrai(sPetite) || Vrai(sGrande)) && vitesse == 0 && !Vrai(sCouvercle) && Alimente() && !disjoncte)
        texte = "couvercle ouvert : moteur bloqué";
}

namespace {
const EnregistrementPiece enregistrement("malaxeur", [] { return std::make_unique<Malaxeur>(); });
} // namespace

} // namespace moteur
