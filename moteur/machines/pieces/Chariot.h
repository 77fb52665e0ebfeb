#pragma once

#include "machines/Piece.h"
#include "machines/pieces/Course.h"

namespace moteur {

// A motor-driven cart between a rear end and a front end, at constant speed:
// "avance" drives it forward, "recule" backward, both or neither stop it.
// "arrière" is true exactly at the rear end, "avant" exactly at the front
// end. Travel time "durée" (s, rear to front), "durée_retour" (s, front to
// rear, "durée" by default); start at "départ" (arrière or avant).
//
// A base for other axes: a kind deriving from it keeps the travel, its
// sensors and its drawing, and changes Direction() (what drives it) or adds
// its own signals and parameters in its constructor.
class Chariot : public Piece {
public:
    explicit Chariot(std::string genre = "chariot");

    bool Verifie(std::string& erreur) override;
    void Reinitialise() override;
    void EntreesLues() override;
    Temps ProchainChangement() const override;
    void Evolue(Temps dt) override;

protected:
    // +1 forward, -1 backward, 0 stopped, from the actuator slots.
    virtual int Direction() const;
    // Writes the end sensors and the display state.
    virtual void Capteurs();

    int avance = 0, recule = 0, arriere = 0, avant = 0;
    std::int64_t duree = 4000, dureeRetour = 0; // ms; 0: as "durée"
    int depart = 0;
    Course course;
};

} // namespace moteur
