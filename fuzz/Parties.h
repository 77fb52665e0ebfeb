#pragma once
// The factory operative parts of the build's data directory, one of which a
// fuzz input picks with its first byte.
#include <string>
#include <vector>

#include "Commun.h"
#include "pop/FichierPop.h"

namespace fuzz {

struct PartieUsine {
    char carte;
    std::string nom;
};

inline const std::vector<PartieUsine>& PartiesUsine()
{
    static const std::vector<PartieUsine> parties = [] {
        fichierpop::Contenu contenu;
        int err = 0;
        if (!fichierpop::Lit(Donnees() + "p_opera.lst", contenu, err))
            Echec("the data directory has no p_opera.lst");
        std::vector<PartieUsine> liste;
        for (const auto& b : contenu.blocs)
            liste.push_back({static_cast<char>(b.carte), b.nom});
        if (liste.empty())
            Echec("the data directory's p_opera.lst holds no part");
        return liste;
    }();
    return parties;
}

inline const PartieUsine& Choisit(std::uint8_t octet) { return PartiesUsine()[octet % PartiesUsine().size()]; }

} // namespace fuzz
