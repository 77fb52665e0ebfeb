/*
 * Checks, at start, the settings and the data files the editor depends on, and turns each problem
 * into a French message for the user; an empty result means nothing was found wrong.
 * controle::Reglages reads the settings file and sets its out flag when the file cannot be read.
 * When lines or the CARTE value do not parse, it copies the file aside under a timestamped name.
 * controle::Donnees finds the data folder, falling back for this session to the folder supplied
 * with the program, then runs the card-list, operative-part and constants checks on the folder it
 * settled on. Each file check stats its path first, so a missing file and one that is not a
 * regular file get their own messages before any read.
 */
#include "ControleDonnees.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "pop/ListeCartes.h"
#include "io/EcritureSure.h"
#include "platform/Reglages.h"
#include "pop/FichierPop.h"
#include "variables/Constante.h"

namespace {

// Converts from the local 8-bit encoding, the one that paths and system reasons arrive in; the
// fixed message texts are built with QStringLiteral instead.
QString Q(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

QString Guillemets(const std::string& chemin) { return QStringLiteral("« ") + Q(chemin) + QStringLiteral(" »"); }

enum class Etat { ABSENT, PAS_FICHIER, FICHIER };

// Fills st so the caller can use st_size without a second stat; a stat failing for any cause
// counts as absent, and a directory or device is PAS_FICHIER.
Etat Examine(const std::string& chemin, struct stat& st)
{
    if (::stat(chemin.c_str(), &st) != 0)
        return Etat::ABSENT;
    return S_ISREG(st.st_mode) ? Etat::FICHIER : Etat::PAS_FICHIER;
}

// The plural form is taken only for n above 1, so 0 and 1 use the singular: 3 gives "3 lignes
// illisibles sont ignorées".
QString Pluriel(long n, const char* un, const char* plusieurs)
{
    return QString::number(n) + " " + QString::fromUtf8(n > 1 ? plusieurs : un);
}

// The card list: what the card dialog offers.
QString ControleCartes(const std::string& dossier)
{
    // The card list is located with CheminSansCasse, while the two other checks append their file
    // names to dossier as it stands.
    const std::string chemin = CheminSansCasse(dossier, "LISTE.CAR");
    struct stat st {};
    const QString debut = QStringLiteral("La liste des cartes ") + Guillemets(chemin);
    switch (Examine(chemin, st)) {
    case Etat::ABSENT:
        return debut + QStringLiteral(" est introuvable.\nAucune carte ne peut être choisie ; la carte choisie "
                                      "jusqu'ici reste celle des réglages.");
    case Etat::PAS_FICHIER:
        return debut + QStringLiteral(" n'est pas un fichier ordinaire.\nAucune carte ne peut être choisie ; la "
                                      "carte choisie jusqu'ici reste celle des réglages.");
    case Etat::FICHIER:
        break;
    }
    const ListeCartes liste = ListeCartes::Lit(dossier);
    // errno is read right after ListeCartes::Lit reports failure, so no call that may set errno
    // can be placed between them.
    if (!liste.lue)
        return debut + QStringLiteral(" ne peut pas être lue : ") + Q(RaisonSysteme(errno))
               + QStringLiteral(".\nAucune carte ne peut être choisie ; la carte choisie jusqu'ici reste celle des "
                                "réglages.");
    // With three cards read before the damage, the message ends "seules les 3 premières cartes ont
    // pu être lues".
    if (!liste.complet)
        return debut + QStringLiteral(" est endommagée : ")
               + (liste.cartes.empty()       ? QStringLiteral("aucune carte n'a pu être lue")
                  : liste.cartes.size() == 1 ? QStringLiteral("seule la première carte a pu être lue")
                                             : QStringLiteral("seules les %1 premières cartes ont pu être lues")
                                                   .arg(liste.cartes.size()))
               + QStringLiteral(".\nVeldra propose les cartes lues ; l'ajout et la suppression de parties "
                                "opératives sont désactivés.");
    return {};
}

// The operative parts.
QString ControleParties(const std::string& dossier)
{
    const std::string chemin = dossier + "p_opera.lst";
    struct stat st {};
    const QString debut = QStringLiteral("Le fichier des parties opératives ") + Guillemets(chemin);
    switch (Examine(chemin, st)) {
    case Etat::ABSENT:
        return debut + QStringLiteral(" est introuvable.\nAucune partie opérative n'est disponible.");
    case Etat::PAS_FICHIER:
        return debut + QStringLiteral(" n'est pas un fichier ordinaire.\nAucune partie opérative n'est disponible.");
    case Etat::FICHIER:
        break;
    }
    fichierpop::Contenu contenu;
    int err = 0;
    if (!fichierpop::Lit(chemin, contenu, err))
        return debut + QStringLiteral(" ne peut pas être lu : ") + Q(RaisonSysteme(err))
               + QStringLiteral(".\nAucune partie opérative n'est disponible.");
    // A negative block count or a one-byte content is reported as an unreadable start, kept apart
    // from a file cut in the middle of a part.
    if (contenu.nbBlocs < 0 || (contenu.octets.size() == 1))
        return debut + QStringLiteral(" est endommagé : son début ne se lit pas.\nAucune partie opérative n'est "
                                      "disponible ; le fichier n'est pas modifié.");
    if (!contenu.complet) {
        // Only blocks marked entier are counted: two whole blocks and one cut block give "Seules
        // les 2 parties lues en entier sont disponibles".
        long entieres = 0;
        for (const auto& b : contenu.blocs)
            entieres += b.entier ? 1 : 0;
        return debut + QStringLiteral(" est endommagé : il s'arrête au milieu d'une partie opérative.\n")
               + (entieres == 0 ? QStringLiteral("Aucune partie opérative n'a pu être lue en entier ; ")
                  : entieres == 1 ? QStringLiteral("Seule la partie lue en entier est disponible ; ")
                                  : QStringLiteral("Seules les %1 parties lues en entier sont disponibles ; ")
                                        .arg(entieres))
               + QStringLiteral("les composants lus de la partie coupée sont proposés.");
    }
    return {};
}

// The constants of the card that positions an axis (card 5).
QString ControleConstantes(const std::string& dossier, char carte)
{
    const std::string chemin = dossier + "ombrix.ctt";
    struct stat st {};
    const QString debut = QStringLiteral("Le fichier des constantes ") + Guillemets(chemin);
    switch (Examine(chemin, st)) {
    case Etat::ABSENT:
        // A missing file is reported only for card 5; a file that is not regular, cannot be opened
        // or is damaged is reported whatever the card.
        if (carte != 5)
            return {};
        return debut + QStringLiteral(" est introuvable.\nLa carte choisie fonctionne sans constantes.");
    case Etat::PAS_FICHIER:
        return debut + QStringLiteral(" n'est pas un fichier ordinaire.\nLa carte qui s'en sert fonctionne sans "
                                      "constantes.");
    case Etat::FICHIER:
        break;
    }
    QFile f(QString::fromLocal8Bit(chemin.c_str()));
    if (!f.open(QIODevice::ReadOnly))
        return debut + QStringLiteral(" ne peut pas être lu : ") + f.errorString()
               + QStringLiteral(".\nLa carte qui s'en sert fonctionne sans constantes.");
    // The size comes from the earlier stat; the file is opened only to show that it can be read.
    const auto taille = static_cast<long>(st.st_size);
    // A size between two and three times TAILLE_CONSTANTE is not a multiple, so it is damaged, and
    // the division gives 2: "Seules les 2 premières constantes sont lues".
    if (taille % static_cast<long>(TAILLE_CONSTANTE) != 0)
        return debut + QStringLiteral(" est endommagé : il s'arrête au milieu d'une constante.\n")
               + (taille < static_cast<long>(TAILLE_CONSTANTE)
                      ? QStringLiteral("Aucune constante n'a pu être lue.")
                  : taille < 2 * static_cast<long>(TAILLE_CONSTANTE)
                      ? QStringLiteral("Seule la première constante est lue.")
                      : QStringLiteral("Seules les %1 premières constantes sont lues.")
                            .arg(taille / static_cast<long>(TAILLE_CONSTANTE)));
    return {};
}

} // namespace

QStringList controle::Reglages(bool& intouchable)
{
    // Cleared first, so it is false on every return except the unreadable-file one.
    intouchable = false;
    const ::Reglages r;
    const QString debut = QStringLiteral("Le fichier de réglages ") + Guillemets(r.Chemin());
    // An unreadable file yields this single message at once; no copy of it is attempted and no
    // other check is made.
    if (!r.ErreurLecture().empty()) {
        intouchable = true;
        return {debut + QStringLiteral(" ne peut pas être lu : ") + Q(r.ErreurLecture())
                + QStringLiteral(".\nVeldra démarre avec les réglages par défaut (carte Simulation, aucune partie "
                                 "opérative) et n'écrit pas ce fichier en démarrant ni en quittant.")};
    }
    QStringList defauts;
    if (r.LignesIllisibles() > 0)
        defauts << Pluriel(r.LignesIllisibles(), "ligne illisible est ignorée", "lignes illisibles sont ignorées");
    std::string carte;
    // CARTE is checked only when present; it must parse whole as a base-10 number from 0 to 255,
    // so "", "12x" and "300" are each reported.
    if (r.Lit(::Reglages::CLE_CIBLE, "CARTE", carte)) {
        char* fin = nullptr;
        const long n = std::strtol(carte.c_str(), &fin, 10);
        if (carte.empty() || *fin != '\0' || n < 0 || n > 255)
            defauts << QStringLiteral("la carte choisie (CARTE=") + Q(carte)
                           + QStringLiteral(") ne se lit pas : la carte Simulation est prise");
    }
    if (defauts.isEmpty())
        return {};
    // The next save keeps only what was read: the file as it is goes aside.
    const QString copie = Q(r.Chemin()) + QStringLiteral(".endommage-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString garde;
    if (QFile::copy(Q(r.Chemin()), copie))
        garde = QStringLiteral(" Le fichier tel qu'il était est gardé sous « ") + copie + QStringLiteral(" ».");
    else
        garde = QStringLiteral(" (Le fichier tel qu'il était n'a pas pu être mis de côté sous « ") + copie
                + QStringLiteral(" ».)");
    return {debut + QStringLiteral(" est endommagé : ") + defauts.join(QStringLiteral(" ; "))
            + QStringLiteral(".\nVeldra garde les réglages qu'il a pu lire.") + garde};
}

QStringList controle::Donnees(char carte)
{
    QStringList constats;
    // A fresh Reglages object is read here, apart from the one read by controle::Reglages.
    std::string dossier = ::Reglages().RepertoireDonnees();
    struct stat st {};
    if (::stat(dossier.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        const std::string fournies = ::Reglages::DonneesFournies();
        struct stat sf {};
        // When the configured folder is itself the supplied one, or the supplied folder is missing
        // too, there is nothing to fall back on: only this message is returned and the file checks
        // do not run.
        if (fournies == dossier || ::stat(fournies.c_str(), &sf) != 0 || !S_ISDIR(sf.st_mode)) {
            return {QStringLiteral("Le dossier de données ") + Guillemets(dossier)
                    + QStringLiteral(" est introuvable, et les données fournies avec le programme aussi.\nAucune "
                                     "carte ni partie opérative n'est disponible.")};
        }
        // The settings are not changed: a folder on a disk not mounted yet
        // comes back at the next start.
        ::Reglages::RemplaceDonnees(fournies);
        constats << QStringLiteral("Le dossier de données ") + Guillemets(dossier)
                        + QStringLiteral(" (réglage PATH) est introuvable.\nVeldra utilise pour cette séance les "
                                         "données fournies avec le programme (")
                        + Guillemets(fournies)
                        + QStringLiteral(") ; les réglages ne sont pas modifiés. Rétablissez le dossier puis "
                                         "redémarrez Veldra pour retrouver vos parties opératives.");
        dossier = fournies;
    }
    // The three checks run in this order, cards, operative parts, constants; empty results are
    // dropped, so the list stays empty when all is well.
    for (const QString& c : {ControleCartes(dossier), ControleParties(dossier), ControleConstantes(dossier, carte)}) {
        if (!c.isEmpty())
            constats << c;
    }
    return constats;
}
