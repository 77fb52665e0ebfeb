#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "io/EcritureSure.h"

// Writes the bytes of an export or a scenario the way the product writes
// every file: never a half-written file, a read-only file left alone, the
// reason in French.
inline bool EcritFichier(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    std::string raison;
    const bool ok = EcritureSure(
        QFile::encodeName(chemin).toStdString(),
        [&octets](FILE* f) {
            return std::fwrite(octets.constData(), 1, static_cast<std::size_t>(octets.size()), f)
                   == static_cast<std::size_t>(octets.size());
        },
        &raison);
    if (!ok && erreur)
        *erreur = QString::fromUtf8(raison.c_str());
    return ok;
}
