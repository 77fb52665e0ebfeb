/*
 * Keeps the recent files as numbered values in one settings section. Liste reads them in order,
 * skipping empty slots and repeats. Ajoute and RetireAbsents build a new list and hand it to
 * Ecrit, which rewrites every slot and saves.
 */
#include "FichiersRecents.h"

#include <QDir>
#include <QFileInfo>
#include <string>

#include "platform/Reglages.h"

namespace {

// Slots count from one: index 0 gives "FICHIER1" and index 7 gives "FICHIER8".
std::string Valeur(int i) { return "FICHIER" + std::to_string(i + 1); }

} // namespace

QStringList FichiersRecents::Liste()
{
    const Reglages r;
    QStringList liste;
    for (int i = 0; i < MAXIMUM; ++i) {
        const std::string v = r.Lit(CLE, Valeur(i), "");
        if (v.empty())
            continue;
        const QString chemin = QString::fromStdString(v);
        if (!liste.contains(chemin))
            liste << chemin;
    }
    return liste;
}

bool FichiersRecents::Ecrit(const QStringList& liste, QString* erreur)
{
    Reglages r;
    for (int i = 0; i < MAXIMUM; ++i)
        r.Ecrit(CLE, Valeur(i), i < liste.size() ? liste[i].toStdString() : std::string());
    std::string e;
    if (!r.Sauve(&e)) {
        if (erreur)
            *erreur = QString::fromStdString(e);
        return false;
    }
    return true;
}

bool FichiersRecents::Ajoute(const QString& chemin, QString* erreur)
{
    // Made absolute and cleaned so that "./b.gra" and "b.gra" become one string, removeAll finds
    // the earlier entry, and the file appears once.
    const QString absolu = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    QStringList liste = Liste();
    liste.removeAll(absolu);
    liste.prepend(absolu);
    while (liste.size() > MAXIMUM)
        liste.removeLast();
    return Ecrit(liste, erreur);
}

QStringList FichiersRecents::RetireAbsents()
{
    QStringList gardes;
    QStringList retires;
    for (const QString& f : Liste())
        (QFileInfo(f).isFile() ? gardes : retires) << f;
    if (!retires.isEmpty())
        Ecrit(gardes, nullptr);
    return retires;
}
