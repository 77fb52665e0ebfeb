/*
 * Dialog for choosing a card's operative part from the "p_opera.lst" file in the data directory.
 * The constructor resolves the directory and reads the card list's edition flag. It then reads
 * every block of the file, keeps only the parts of this card, and preselects the caller's name.
 * MajBoutons shows Ajouter and Enlever according to the edition flag, whether the file was read
 * fully, and the current entry. Ajouter runs the card's definition dialog, Enlever removes the
 * block from the file before removing it from the list, and Ok writes the chosen name back.
 */
#include "cible/TPartOp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <sys/stat.h>

#include "ConversionTexte.h"
#include "Interlocuteur.h"
#include "cible/ControlesCible.h"
#include "pop/ListeCartes.h"
#include "cible/TOrbanOp.h"
#include "cible/TPuxOp.h"
#include "cible/TSimulOp.h"
#include "platform/Reglages.h"

namespace cc = controlescible;

TPartOp::TPartOp(Interlocuteur& i, QWidget* parent, char c, std::string* n, std::string d)
    : QDialog(parent), interlocuteur(i), carte(static_cast<unsigned char>(c)), nom(n), donnees(std::move(d))
{
    setWindowTitle(QStringLiteral("Choix de la partie opérative"));
    auto* disposition = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Partie opérative"), this), 0, 0);
    choix = cc::Liste(this, 101);
    grille->addWidget(choix, 0, 1);
    disposition->addLayout(grille);
    auto* ligne = new QHBoxLayout;
    ajouter = cc::Bouton(this, 102, QStringLiteral("Ajouter"));
    enlever = cc::Bouton(this, 103, QStringLiteral("Enlever"));
    ligne->addWidget(ajouter);
    ligne->addStretch();
    ligne->addWidget(enlever);
    disposition->addLayout(ligne);
    auto* ok = cc::AjouteBoutons(this, disposition, true);
    cc::AttacheAide(this, QStringLiteral("cible.html#partie"));

    // Without a data directory in the settings, the one every reader of the
    // settings falls back to (the bundled data), so that this dialog and the
    // operative-part loader always look at the same file.
    if (donnees.empty())
        donnees = Reglages().RepertoireDonnees();
    chemin = donnees + "p_opera.lst";
    edition = ListeCartes::Lit(donnees).edition;

    bool complet = false;
    std::string erreur;
    struct stat st {};
    // Only a stat failure with ENOENT counts as a missing file. Any other failure, such as a
    // denied access, still attempts the read so that its error is reported. A missing file leaves
    // ouvert false without a message, and Execute then returns without showing the dialog.
    const bool existe = ::stat(chemin.c_str(), &st) == 0 || errno != ENOENT;
    // Short-circuit: the file is not read when it does not exist.
    ouvert = existe && fichierparties::Liste(chemin, entrees, complet, &erreur);
    if (existe && !ouvert) {
        interlocuteur.Avertissement(parent, QStringLiteral("erreur"),
                          QStringLiteral("Les parties opératives ne peuvent pas être lues : ")
                              + QString::fromStdString(erreur));
    } else if (ouvert && !complet) {
        interlocuteur.Avertissement(parent, QStringLiteral("erreur"),
                          QStringLiteral("Le fichier des parties opératives %1 est incomplet ou "
                                         "endommagé : seules les parties lues sont proposées, et "
                                         "aucune ne peut être ajoutée ni enlevée.")
                              .arg(QString::fromStdString(chemin)));
    }
    // Both a successful read and a complete one are needed before MajBoutons may show Ajouter or
    // Enlever.
    modifiable = ouvert && complet;

    // Filtering happens after the read, so completeness is judged on every block of the file. From
    // here on, entrees and the combo box share the same indices.
    std::erase_if(entrees, [this](const fichierparties::Partie& p) { return p.carte != carte; });
    int index = -1;
    for (int i = 0; i < static_cast<int>(entrees.size()); ++i) {
        const auto& p = entrees[static_cast<std::size_t>(i)];
        choix->addItem(VersQString(p.nom));
        // With duplicate names the first one is selected. A null pointer or an unknown name leaves
        // no selection.
        if (index < 0 && nom && p.nom == *nom)
            index = i;
    }
    choix->setCurrentIndex(index);
    MajBoutons();

    connect(choix, &QComboBox::currentIndexChanged, this, &TPartOp::MajBoutons);
    connect(ajouter, &QPushButton::clicked, this, &TPartOp::Ajouter);
    connect(enlever, &QPushButton::clicked, this, &TPartOp::Enlever);
    connect(ok, &QPushButton::clicked, this, &TPartOp::Ok);
}

int TPartOp::Execute()
{
    if (!ouvert)
        return cc::RESULTAT_ANNULE;
    return interlocuteur.Dialogue(*this);
}

void TPartOp::MajBoutons()
{
    const bool permis = edition && modifiable;
    // Codes 1, 5 and 6 never get Ajouter. Ajouter itself opens a dialog only for codes 0, 2 and 3.
    ajouter->setVisible(permis && carte != 1 && carte != 5 && carte != 6);
    const int index = choix->currentIndex();
    const bool choisie = index >= 0 && index < static_cast<int>(entrees.size());
    // Read-only parts are never offered for removal. choisie is tested first, so the vector is
    // indexed only for a valid entry.
    enlever->setVisible(permis && choisie && !entrees[static_cast<std::size_t>(index)].protege);
}

void TPartOp::Ajouter()
{
    std::string nouveau;
    int resultat = cc::RESULTAT_ANNULE;
    switch (carte) {
    case 0:
        resultat = TSimulOp(interlocuteur, this, &nouveau, donnees).Execute();
        break;
    case 2:
        resultat = TOrbanOp(interlocuteur, this, &nouveau, donnees).Execute();
        break;
    case 3:
        resultat = TPuxOp(interlocuteur, this, &nouveau, donnees).Execute();
        break;
    default:
        return;
    }
    // A cancelled dialog or an empty name adds nothing.
    if (resultat != cc::RESULTAT_OK || nouveau.empty())
        return;
    // The new part is marked as not read-only, so Enlever is offered for it at once.
    entrees.push_back({carte, false, nouveau});
    choix->addItem(VersQString(nouveau));
    choix->setCurrentIndex(choix->count() - 1);
    MajBoutons();
}

void TPartOp::Enlever()
{
    const int index = choix->currentIndex();
    if (index < 0 || index >= static_cast<int>(entrees.size()))
        return;
    const std::string retire = entrees[static_cast<std::size_t>(index)].nom;
    std::string erreur;
    switch (fichierparties::Enleve(chemin, carte, retire, &erreur)) {
    case fichierparties::Resultat::Fait:
        break;
    case fichierparties::Resultat::Echec:
        interlocuteur.Avertissement(this, QStringLiteral("erreur"),
                          QStringLiteral("La partie opérative « %1 » n'a pas été enlevée : %2")
                              .arg(VersQString(retire), QString::fromStdString(erreur)));
        return;
    default:
        return; // gone meanwhile, or read-only: nothing to do
    }
    entrees.erase(entrees.begin() + index);
    choix->removeItem(index);
    // After a removal the first remaining entry is selected. Removing the last entry gives -1,
    // which hides Enlever.
    choix->setCurrentIndex(choix->count() > 0 ? 0 : -1);
    MajBoutons();
}

void TPartOp::Ok()
{
    const int index = choix->currentIndex();
    // With no valid selection, the caller's name is cleared to an empty string.
    if (nom)
        *nom = index >= 0 && index < static_cast<int>(entrees.size())
                   ? entrees[static_cast<std::size_t>(index)].nom
                   : std::string();
    accept();
}
