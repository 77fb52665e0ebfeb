/*
 * Finds what the editor ships with, starting from the program's own directory. The help pages are
 * found by probing candidate places for index.html, and the symbol font by probing the font
 * directories for its file. The data directory comes from the settings layer. Texte joins the
 * three into one report.
 */
#include "Emplacements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "PoliceSymboles.h"
#include "platform/Reglages.h"

namespace emplacements {

QString Aide()
{
    const QString programme = QCoreApplication::applicationDirPath();
    // Installed; beside the editor in the build tree; beside the editor
    // seen from the tests' directory below it.
    const QString candidats[] = {programme + QStringLiteral("/../share/veldra/aide"),
                                 programme + QStringLiteral("/aide"), programme + QStringLiteral("/../aide")};
    for (const QString& d : candidats) {
        if (QFileInfo(d + QStringLiteral("/index.html")).isFile())
            return QDir(d).canonicalPath();
    }
    // No candidate holds index.html, so the installed place is returned cleaned but not canonical:
    // canonicalPath gives an empty string for a path that does not exist.
    return QDir::cleanPath(candidats[0]);
}

QString Police()
{
    for (const QString& d : DossiersPoliceSymboles()) {
        if (QFileInfo(d + QStringLiteral("/VELDRA.ttf")).isFile())
            return QDir(d).canonicalPath();
    }
    // Empty when no directory holds the font; Texte then prints "(introuvable)".
    return {};
}

QString Donnees()
{
    return QDir::cleanPath(QString::fromStdString(Reglages::DonneesFournies()));
}

QString Texte()
{
    const QString police = Police();
    return QStringLiteral("données : ") + Donnees() + "\n" + QStringLiteral("aide : ") + Aide() + "\n"
           + QStringLiteral("police : ") + (police.isEmpty() ? QStringLiteral("(introuvable)") : police)
           + "\n";
}

} // namespace emplacements
