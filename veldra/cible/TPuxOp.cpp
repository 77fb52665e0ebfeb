/*
 * Definition dialog for a new PUX operative part, built on DefinitionPartie. It holds eight
 * direction lists, four for each of its two interface chips, in one group box per chip. Records
 * passes all eight chosen directions to the PUX record builder.
 */
#include "cible/TPuxOp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "cible/RecordsParties.h"

TPuxOp::TPuxOp(Interlocuteur& interlocuteur, QWidget* parent, std::string* nom, std::string donnees)
    : DefinitionPartie(interlocuteur, parent, nom, 3, std::move(donnees), 109)
{
    setWindowTitle(QStringLiteral("Partie opérative de la Carte Pux"));
    disposition->addWidget(editNom);
    const QString titres[4] = {QStringLiteral("Port A"), QStringLiteral("Port B"),
                               QStringLiteral("Port C I."), QStringLiteral("Port C S.")};
    auto* cadres = new QHBoxLayout;
    for (int puce = 0; puce < 2; ++puce) {
        auto* cadre = new QGroupBox(QStringLiteral("PPI %1").arg(puce + 1), this);
        auto* grille = new QGridLayout(cadre);
        for (int i = 0; i < 4; ++i) {
            // n numbers the ports across both chips: chip 0 takes 0 to 3 and chip 1 takes 4 to 7.
            // For example, PPI 2's Port B is n = 5 with id 106.
            const int n = puce * 4 + i;
            ports[static_cast<std::size_t>(n)] = ListeSens(101 + n);
            grille->addWidget(new QLabel(titres[i], cadre), i, 0);
            grille->addWidget(ports[static_cast<std::size_t>(n)], i, 1);
        }
        cadres->addWidget(cadre);
    }
    disposition->addLayout(cadres);
    Termine(QStringLiteral("cible.html#pux"));
}

bool TPuxOp::Records(std::vector<composant>& records)
{
    std::array<bool, 8> sorties{};
    for (std::size_t i = 0; i < sorties.size(); ++i)
        sorties[i] = EstSortie(ports[i]);
    // The flags run PPI 1 A, B, C low, C high, then the same four for PPI 2.
    records = recordsparties::Pux(sorties);
    // Any mix of directions is accepted.
    return true;
}
