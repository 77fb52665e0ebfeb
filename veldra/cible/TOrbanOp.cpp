/*
 * Definition dialog for a new ORBAN operative part, built on DefinitionPartie. It adds the name
 * field and one direction list for each of the four ports of the interface chip, then finishes
 * through Termine. Records turns the four chosen directions into the part's records.
 */
#include "cible/TOrbanOp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "cible/RecordsParties.h"

TOrbanOp::TOrbanOp(Interlocuteur& interlocuteur, QWidget* parent, std::string* nom, std::string donnees)
    : DefinitionPartie(interlocuteur, parent, nom, 2, std::move(donnees), 105)
{
    setWindowTitle(QStringLiteral("Partie opérative"));
    disposition->addWidget(editNom);
    auto* grille = new QGridLayout;
    const QString titres[4] = {QStringLiteral("Port A"), QStringLiteral("Port B"),
                               QStringLiteral("Port C inf."), QStringLiteral("Port C Sup.")};
    for (int i = 0; i < 4; ++i) {
        // The ids run from 101 to 104 in the same order as the titles.
        ports[static_cast<std::size_t>(i)] = ListeSens(101 + i);
        grille->addWidget(new QLabel(titres[i], this), i, 0);
        grille->addWidget(ports[static_cast<std::size_t>(i)], i, 1);
    }
    disposition->addLayout(grille);
    Termine(QStringLiteral("cible.html#orban"));
}

bool TOrbanOp::Records(std::vector<composant>& records)
{
    std::array<bool, 4> sorties{};
    for (std::size_t i = 0; i < sorties.size(); ++i)
        sorties[i] = EstSortie(ports[i]);
    // The flags follow the title order: A, B, C low, C high.
    records = recordsparties::Orban(sorties);
    // Any mix of directions makes a valid part, so this always succeeds.
    return true;
}
