#pragma once

#include <QDialog>
#include <functional>

#include "Interlocuteur.h"

// Answers the dialogs for the user: `repond` fills in and closes each
// dialog and gives the answer (1 for OK, 2 otherwise); without it the
// dialog runs its own loop.
struct FauxInterlocuteur : Interlocuteur {
    std::function<int(QDialog&)> repond;
    int Dialogue(QDialog& d) override { return repond ? repond(d) : InterlocuteurQt().Dialogue(d); }
};
