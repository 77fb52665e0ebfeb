#pragma once

#include <string>

// A target: the card, the operative part and the data directory where its
// operative-part file lives. The application gives the one it has selected
// to what reads it (generation, nomenclatures, the dialogs that list signal
// names).
struct SelectionCible {
    char carte = 0;
    std::string nomPop;
    std::string donnees; // ends with "/"
};
