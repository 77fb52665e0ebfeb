#pragma once

#include <QStringList>

// The recently opened files of "&Fichier": up to 8, the last opened first,
// kept in the settings file (section "SOFTWARE\NORIM\VELDRA\RECENTS",
// values "FICHIER1" to "FICHIER8", paths in UTF-8).
class FichiersRecents {
public:
    static constexpr int MAXIMUM = 8;
    static constexpr const char* CLE = "SOFTWARE\\NORIM\\VELDRA\\RECENTS";

    // The list as the settings hold it.
    static QStringList Liste();
    // The file goes first (once); the list is cut to MAXIMUM and saved.
    // False, with the reason, when the settings could not be written.
    static bool Ajoute(const QString& chemin, QString* erreur = nullptr);
    // Drops the files that no longer exist and saves the list; returns the
    // ones dropped, for the message.
    static QStringList RetireAbsents();

private:
    static bool Ecrit(const QStringList& liste, QString* erreur);
};
