#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "machines/Piece.h"
#include "moteur_export.h"

namespace moteur {

// A motion of the axis planned from a state (position, speed) to a target:
// segments of constant acceleration, one after the other. Units: steps,
// seconds. The position at any instant is computed from the start of its
// segment (never accumulated), so the same instant gives the same position
// however time was stepped.
class MOTEUR_EXPORT ProfilAxe {
public:
    struct Segment {
        double debut = 0;   // s from the plan's start
        double duree = 0;   // s
        double p0 = 0, v0 = 0, a = 0;
    };
    // Plans from (p, v) to `cible` with the speed limit vmax (steps/s) and
    // the acceleration and deceleration (steps/s^2), all positive. A motion
    // in the other direction first stops at the deceleration; a speed above
    // vmax is first brought down to it.
    void Planifie(double p, double v, double cible, double vmax, double acc, double dec);
    bool Vide() const { return segments.empty(); }
    // Duration of the plan (s); 0 when empty.
    double Duree() const;
    double Cible() const { return cible; }
    // Position and speed t seconds after the plan's start (the target and 0
    // from its end on).
    double Position(double t) const;
    double Vitesse(double t) const;
    const std::vector<Segment>& Segments() const { return segments; }

private:
    void Ajoute(double duree, double p0, double v0, double a);
    const Segment& SegmentA(double t) const; // the segment running at t (segments not empty)
    std::vector<Segment> segments;
    double cible = 0;
};

// The transfer axis of the Tolb card: a servo-driven carriage that the
// chart drives by carriage functions and position set-points, with its end
// of travel and origin sensors, the clamp on the carriage, the loading,
// drilling and evacuation stations. The help page "Machines de simulation"
// describes its keys; data/machines/axe-de-transfert.txt gives the defaults.
//
// Coordinates: the physical position is in steps from the rear end of
// travel (where fcr is); the counter the chart sees is the physical position
// minus the origin, set by an origin search (before it, the counter starts
// at 0 where the carriage stands).
//
// The card runs the functions in the order issued: a move, a dwell (TEM)
// or an origin search keeps the axis busy until it ends; settings (VIT,
// ACC, DEC, GAI, AFF, the copies, SUI) take effect when their turn comes,
// at once when the axis is free.
class MOTEUR_EXPORT AxeTransfert : public Piece {
public:
    AxeTransfert();

    bool Verifie(std::string& erreur) override;
    void Reinitialise() override;
    void EntreesLues() override;
    void Commande(const moteur::Commande& c) override;
    Temps ProchainChangement() const override;
    void Evolue(Temps dt) override;

    // What the card reads from the program's memory and inputs (a speed in
    // a memory byte, a move in a word, an origin sensor that is not one of
    // the axis's own) and writes into it (the copies LPO, LVI, LER). Called
    // around each stretch of time by the coupling.
    void LitMoteur(const Moteur& m) override;
    void EcritMoteur(Moteur& m) override;

    // Where a signal slot's input is in the program's inputs (port, mask),
    // to know the axis's own sensor when an origin search names it.
    void Adresse(int signal, std::uint16_t port, std::uint8_t masque) override;
    int SignalOrigine() const { return sOri; }
    int SignalFinAvant() const { return sFca; }
    int SignalFinArriere() const { return sFcr; }

    // ---- state, for the view and the tests ----
    // The counter (steps, from the origin) and the physical position (steps
    // from the rear end).
    double Compteur() const { return physique - decalage; }
    double Physique() const { return physique; }
    double VitesseActuelle() const { return vitesse; } // steps/s, signed
    bool Occupe() const { return tache.genre != Tache::Aucune || !file.empty(); }
    bool OrigineFaite() const { return origineFaite; }
    const std::string& Affichage() const { return affichage; }
    int PiecesEvacuees() const { return evacuees; }
    int PiecesPercees() const { return percees; }
    bool PiecePresente() const { return piece; }
    Temps Horloge() const { return horloge; }

    // A copy function's target: the memory byte or word numbered `indice`
    // (nature of the record: 1 analog, 2 memory), divided by 10^p.
    struct Copie {
        bool active = false;
        std::uint8_t nature = 0;
        std::uint16_t indice = 0;
        int p = 0;
    };

private:
    struct Tache {
        enum Genre { Aucune, Deplacement, Maintien, Origine } genre = Aucune;
        double cible = 0;       // Deplacement: counter target (steps)
        Temps fin = 0;          // Maintien: end on the clock
        // Origine: the input searched, its direction, its phase.
        std::uint16_t port = 0;
        std::uint8_t masque = 0;
        int sens = -1;
        enum Phase { Degage, Cherche, Revient } phase = Cherche;
    };

    void Demarre();                 // starts queued functions while the axis is free
    void Execute(const moteur::Commande& c); // one function, its turn come
    void Planifie(double cibleCompteur);
    void Arrete(const std::string& message, bool brusque);
    void EtatAt(Temps t);           // position and speed from the plan at clock t
    bool CapteurOrigine() const;    // the input an origin search watches
    bool MemeEntree(int signal) const; // the origin search watches that slot's input
    double VitesseMax() const;      // steps/s, the speed in force
    std::int32_t Memoire(bool mot, std::uint16_t n) const;
    void Peripheriques(bool immobile);
    void Capteurs();
    double Pas(std::int64_t mmMillieme) const; // thousandths of mm to steps
    bool AuPoste(std::int64_t posteMillieme) const;

    // signals
    int sFca = 0, sFcr = 0, sOri = 0, sPp = 0, sAru = 0, sPot = 0;
    int sPince = 0, sPerc = 0, sEject = 0, sVoy = 0;

    // parameters (as read: mm in thousandths, times in ms)
    std::int64_t pasParMm = 100'000;       // steps per mm, thousandths
    std::int64_t course = 400'000;        // fcr to fca, mm thousandths
    std::int64_t origine = 40'000;        // origin sensor edge from fcr
    std::int64_t depart = 150'000;         // position at power-up from fcr
    std::int64_t pignon = 527'787;         // mm per pinion turn, ten-thousandths
    std::int64_t vitesseDefaut = 10'000;   // steps/s
    std::int64_t accDefaut = 20'000;       // steps/s^2
    std::int64_t decDefaut = 20'000;
    std::int64_t gainDefaut = 50;          // 1/s
    std::int64_t vitesseMaxSui = 20'000;   // steps/s at analog 255
    std::int64_t decUrgence = 100'000;     // steps/s^2
    std::int64_t chargement = 40'000;      // stations, mm thousandths from the origin
    std::int64_t percage = 182'500;
    std::int64_t evacuation = 320'000;
    std::int64_t tolerance = 1'000;
    std::int64_t dureeChargement = 1'000;  // ms
    std::int64_t dureePercage = 2'000;
    std::int64_t dureePince = 200;
    std::int64_t dureeEjection = 500;
    std::int64_t stock = 5;                // pieces the loader holds; 0: unlimited

    // state
    Temps horloge = 0;
    double physique = 0, vitesse = 0, decalage = 0;
    bool origineFaite = false;
    ProfilAxe profil;
    Temps debutProfil = 0;
    std::deque<moteur::Commande> file;
    Tache tache;
    std::int64_t vit = 0, acc = 0, dec = 0, gain = 0;
    bool suivi = false;
    std::uint8_t suiviNature = 0;
    std::uint16_t suiviIndice = 0;
    std::int32_t suiviValeur = 0;
    Copie lpo, lvi, ler;
    std::string affichage;
    // peripherals
    bool piece = false, serree = false, percee = false;
    Temps pince = 0;     // closing progress, 0..dureePince
    Temps ejecteur = 0;  // out progress, 0..dureeEjection
    Temps charge = 0;    // time the loader has been feeding
    Temps perce = 0;     // drilling progress
    int restants = 0, evacuees = 0, percees = 0;
    bool aruAvant = false;
    struct AdresseSignal {
        bool connue = false;
        std::uint16_t port = 0;
        std::uint8_t masque = 0;
    };
    std::vector<AdresseSignal> adresses;
    // what the card reads from the program
    const Moteur* lu = nullptr;
    std::vector<char> motsLus; // per number: the program reads the word
};

} // namespace moteur
