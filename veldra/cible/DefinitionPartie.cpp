/*
 * Base of the new-operative-part dialogs. A subclass lays out its fields and then calls Termine,
 * which wires OK to Ok. Ok checks the name, asks the subclass for its records and appends the
 * block to "p_opera.lst" in the data directory. On success the accepted name, as Windows-1252
 * bytes, goes into the caller's string.
 */
#include "cible/DefinitionPartie.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ConversionTexte.h"
#include "Interlocuteur.h"
#include "cible/ControlesCible.h"
#include "cible/FichierParties.h"
#include "platform/Cp1252.h"
#include "platform/Reglages.h"

namespace cc = controlescible;

DefinitionPartie::DefinitionPartie(Interlocuteur& i, QWidget* parent, std::string* n, unsigned char c,
                                   std::string d, int idNom)
    : QDialog(parent), interlocuteur(i), nom(n), carte(c), donnees(std::move(d))
{
    // When no directory is given, the one from the settings store is used; later code appends the
    // file name directly after it.
    if (donnees.empty())
        donnees = Reglages().RepertoireDonnees();
    disposition = new QVBoxLayout(this);
    editNom = new QLineEdit(QStringLiteral("Partie opérative"), this);
    editNom->setObjectName(QString::number(idNom));
    // This only caps what can be typed; the 18-byte limit is checked in Ok, with a message.
    editNom->setMaxLength(60);
}

void DefinitionPartie::Termine(const QString& aide)
{
    auto* ok = cc::AjouteBoutons(this, disposition, false);
    connect(ok, &QPushButton::clicked, this, &DefinitionPartie::Ok);
    cc::AttacheAide(this, aide);
}

// Interlocuteur runs the dialog, so the return value is whatever Dialogue gives back.
int DefinitionPartie::Execute() { return interlocuteur.Dialogue(*this); }

QComboBox* DefinitionPartie::ListeSens(int id)
{
    auto* l = cc::Liste(this, id);
    l->addItems({QStringLiteral("Entrée"), QStringLiteral("Sortie")});
    l->setCurrentIndex(0);
    return l;
}

bool DefinitionPartie::EstSortie(const QComboBox* liste)
{
    // The choice is read from the visible text, so it depends on the captions set in ListeSens.
    return liste->currentText() == QStringLiteral("Sortie");
}

void DefinitionPartie::Ok()
{
    const QString texte = editNom->text();
    // Accepted with nothing written. The caller gets an empty name, which tells it no part was
    // created.
    if (texte.isEmpty()) {
        // No name: nothing is written and the choice list gets nothing.
        if (nom)
            nom->clear();
        accept();
        return;
    }
    // The dialog stays open after a refusal, with focus back on the name, so the user can correct
    // it.
    auto refuse = [this](const QString& raison) {
        interlocuteur.Avertissement(this, QStringLiteral("erreur"), raison);
        editNom->setFocus();
    };
    std::string octets;
    // The name is stored as Windows-1252. Text that cannot be converted is refused, and so is a
    // NUL byte, since it would cut the name short in the block header.
    if (!Utf8VersCp1252(texte.toStdString(), octets) || octets.find('\0') != std::string::npos) {
        refuse(QStringLiteral("Le nom « %1 » contient des caractères qui ne peuvent pas être "
                              "enregistrés. Choisissez un autre nom.")
                   .arg(texte));
        return;
    }
    // The limit counts converted bytes; each Windows-1252 character is one byte, so "Presse é"
    // counts as 8.
    if (octets.size() > static_cast<std::size_t>(LONGUEUR_NOM)) {
        refuse(QStringLiteral("Le nom « %1 » est trop long : une partie opérative a un nom de %2 "
                              "caractères au plus.")
                   .arg(texte, QString::number(LONGUEUR_NOM)));
        return;
    }

    std::vector<composant> records;
    // The subclass refuses to produce records, so the dialog closes as cancelled.
    if (!Records(records)) {
        reject();
        return;
    }

    // This needs `donnees` to end with "/": "data/" gives "data/p_opera.lst".
    const std::string chemin = donnees + "p_opera.lst";
    std::string erreur;
    switch (fichierparties::Ajoute(chemin, carte, octets, records, &erreur)) {
    case fichierparties::Resultat::Fait:
        break;
    // A duplicate name for this card is a correctable error: the dialog stays open.
    case fichierparties::Resultat::NomPris:
        refuse(QStringLiteral("Une partie opérative de cette carte s'appelle déjà « %1 ». "
                              "Choisissez un autre nom.")
                   .arg(VersQString(octets)));
        return;
    // Any other outcome (unreadable or damaged file, write failure, invalid name) shows the
    // reason, and the dialog remains open.
    default:
        interlocuteur.Avertissement(this, QStringLiteral("erreur"),
                          QStringLiteral("La partie opérative « %1 » n'a pas été enregistrée : %2")
                              .arg(VersQString(octets), QString::fromStdString(erreur)));
        return;
    }
    // The caller receives the Windows-1252 bytes as written to the file, not the UTF-8 text that
    // was typed.
    if (nom)
        *nom = octets;
    accept();
}
