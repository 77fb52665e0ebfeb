/*
 * Finds the symbol-font files from the program's own directory and registers their faces with Qt's
 * font database. Candidate directories are built from the application path and cleaned of
 * duplicates. Each face is then looked for across them in order, and the first file that loads and
 * reports the expected family is kept. A mutex and a cached result make the whole registration
 * happen once, apart from calls made before a GUI application exists.
 */
#include "PoliceSymboles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <optional>

namespace {

struct Face
{
    const char* famille;
    const char* fichier;
};

// Each family name must be reported by its file, and the list's order is the order in which faces
// are registered and named in warnings.
constexpr std::array<Face, 3> faces{{
    {"VELDRA", "VELDRA.ttf"},
    {"Norim Font", "NorimFont.ttf"},
    {"Norim Fonts", "NorimFonts.ttf"},
}};

} // namespace

QStringList DossiersPoliceSymboles()
{
    QStringList dossiers;
    auto ajoute = [&dossiers](const QString& d) {
        // cleanPath folds the "..", so two spellings of one directory are searched only once.
        const QString propre = QDir::cleanPath(d);
        if (!propre.isEmpty() && !dossiers.contains(propre))
            dossiers << propre;
    };
    // applicationDirPath needs an application object; without one the list stays empty and no font
    // is found.
    if (QCoreApplication::instance()) {
        // Found from the program's own place only: installed, beside
        // <prefix>/bin; in the build tree, the build's data directory one
        // level above the editor, two above the tests.
        const QString programme = QCoreApplication::applicationDirPath();
        ajoute(programme + QStringLiteral("/../share/veldra/police"));
        ajoute(programme + QStringLiteral("/../data/police"));
        ajoute(programme + QStringLiteral("/../../data/police"));
    }
    return dossiers;
}

QStringList EnregistrePolicesSymbolesDans(const QStringList& dossiers)
{
    QStringList enregistrees;
    for (const Face& face : faces) {
        const QString famille = QString::fromLatin1(face.famille);
        for (const QString& dossier : dossiers) {
            const QString chemin = QDir(dossier).filePath(QString::fromLatin1(face.fichier));
            if (!QFileInfo(chemin).isFile())
                continue;
            const int id = QFontDatabase::addApplicationFont(chemin);
            if (id < 0) {
                qWarning("eqctl: the font file %s could not be loaded", qUtf8Printable(chemin));
                continue;
            }
            // A file can load yet carry another family; it is unloaded so no wrong face stays
            // registered, and the next directory is tried.
            if (!QFontDatabase::applicationFontFamilies(id).contains(famille)) {
                qWarning("eqctl: the font file %s does not hold the face \"%s\"",
                         qUtf8Printable(chemin), face.famille);
                QFontDatabase::removeApplicationFont(id);
                continue;
            }
            enregistrees << famille;
            // Leaving at the first good directory registers each family at most once per call.
            break;
        }
    }
    return enregistrees;
}

bool EnregistrePoliceSymboles()
{
    static QMutex verrou;
    static std::optional<bool> resultat;
    QMutexLocker garde(&verrou);
    if (resultat)
        return *resultat;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qWarning("eqctl: the symbol font needs a QGuiApplication to be registered");
        // resultat stays unset on this path only, which is what lets a later call retry.
        return false;
    }
    const QStringList dossiers = DossiersPoliceSymboles();
    const QStringList enregistrees = EnregistrePolicesSymbolesDans(dossiers);
    // For example, with only VELDRA.ttf found this warns "VELDRA; searched in …" while the call
    // still succeeds.
    if (enregistrees.size() < static_cast<qsizetype>(faces.size()))
        qWarning("eqctl: symbol font faces registered: %s; searched in %s",
                 enregistrees.isEmpty() ? "none" : qUtf8Printable(enregistrees.join(QStringLiteral(", "))),
                 qUtf8Printable(dossiers.join(QStringLiteral(", "))));
    // With no face at all, false is cached too, so later calls do not search again.
    resultat = !enregistrees.isEmpty();
    return *resultat;
}
