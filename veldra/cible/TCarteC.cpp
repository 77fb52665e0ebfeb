/*
 * Dialog for choosing the control card from the card list read from the data directory and for
 * handing its code back through the caller's char pointer. The constructor builds the widgets,
 * reads the list, warns when the list is missing or partial, fills the combo box and preselects an
 * entry. SelectionChange keeps the Configurer and OK buttons in step with the current entry.
 * Configurer opens the port dialog for that card, and Ok writes the code and accepts. Execute
 * never shows the dialog when the list holds no card.
 */
#include "cible/TCarteC.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ConversionTexte.h"
#include "Interlocuteur.h"
#include "cible/ControlesCible.h"
#include "cible/PortsCarte.h"
#include "cible/TConfigurer.h"
#include "platform/Reglages.h"

namespace cc = controlescible;

TCarteC::TCarteC(Interlocuteur& i, QWidget* parent, char* c) : QDialog(parent), interlocuteur(i), carte(c)
{
    setWindowTitle(QStringLiteral("Choix de la carte de commande"));
    auto* disposition = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Carte de commande"), this), 0, 0);
    choix = cc::Liste(this, 102);
    grille->addWidget(choix, 0, 1);
    disposition->addLayout(grille);
    auto* ligne = new QHBoxLayout;
    configurer = cc::Bouton(this, 101, QStringLiteral("Configurer"));
    ligne->addStretch();
    ligne->addWidget(configurer);
    ligne->addStretch();
    disposition->addLayout(ligne);
    ok = cc::AjouteBoutons(this, disposition, true);
    cc::AttacheAide(this, QStringLiteral("cible.html#carte"));

    liste = ListeCartes::Lit(Reglages().RepertoireDonnees());
    if (!liste.lue) {
        interlocuteur.Avertissement(parent, QStringLiteral("erreur"),
                          QStringLiteral("Manque fichier d'extension *.car"));
    } else if (!liste.complet) {
        interlocuteur.Avertissement(parent, QStringLiteral("erreur"),
                          QStringLiteral("La liste des cartes est incomplète : seules les cartes "
                                         "lues sont proposées."));
    }

    for (const auto& c : liste.cartes)
        choix->addItem(VersQString(c.nom));
    // No entry is selected unless one matches the caller's card.
    int index = -1;
    // A null pointer counts as code 0. The cast to unsigned char stops a code above 127 from
    // turning negative before it is compared with the list's codes.
    const auto code = static_cast<unsigned char>(carte ? *carte : 0);
    for (int i = 0; i < static_cast<int>(liste.cartes.size()); ++i) {
        if (liste.cartes[static_cast<std::size_t>(i)].code == code) {
            index = i;
            break;
        }
    }
    // For code 0, the first entry whose name begins with "simulation" (in any case) replaces any
    // match by code; when no such entry exists, the code match, if any, stays. Example: entries
    // "Orban" and "Simulation PC" with code 0 give index 1.
    if (code == 0) {
        for (int i = 0; i < choix->count(); ++i) {
            if (choix->itemText(i).startsWith(QStringLiteral("simulation"), Qt::CaseInsensitive)) {
                index = i;
                break;
            }
        }
    }
    choix->setCurrentIndex(index);
    // Called by hand because the signal is connected only afterwards. This sets the starting
    // button states, for example OK disabled when index stays -1.
    SelectionChange(index);

    connect(choix, &QComboBox::currentIndexChanged, this, &TCarteC::SelectionChange);
    connect(configurer, &QPushButton::clicked, this, &TCarteC::Configurer);
    connect(ok, &QPushButton::clicked, this, &TCarteC::Ok);
}

int TCarteC::Execute()
{
    if (liste.cartes.empty())
        return cc::RESULTAT_ANNULE;
    return interlocuteur.Dialogue(*this);
}

void TCarteC::SelectionChange(int index)
{
    const bool choisie = index >= 0 && index < static_cast<int>(liste.cartes.size());
    // The range test comes first, so the list is indexed only for a valid entry; with index -1 the
    // button is hidden without touching the list.
    configurer->setVisible(choisie && portscarte::AUnPort(liste.cartes[static_cast<std::size_t>(index)].code));
    // OK needs a card to give back.
    ok->setEnabled(choisie);
}

void TCarteC::Configurer()
{
    const int index = choix->currentIndex();
    if (index < 0 || index >= static_cast<int>(liste.cartes.size()))
        return;
    const auto& c = liste.cartes[static_cast<std::size_t>(index)];
    // The port dialog stores its own setting; its result does not matter here and does not change
    // the chosen card.
    TConfigurer(interlocuteur, this, c.code, VersQString(c.nom)).Execute();
}

void TCarteC::Ok()
{
    const int index = choix->currentIndex();
    if (index < 0 || index >= static_cast<int>(liste.cartes.size()))
        return;
    // With a null pointer OK still closes the dialog, but nothing is written.
    if (carte)
        *carte = static_cast<char>(liste.cartes[static_cast<std::size_t>(index)].code);
    accept();
}
