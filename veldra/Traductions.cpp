/*
 * Installs the French translation of Qt's own texts, or leaves them in English.
 */
#include "Traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* ChargeTraductionsQt(QCoreApplication& app)
{
    auto* t = new QTranslator(&app);
    // This looks for the fr_FR "qtbase" catalogue in Qt's translations directory.
    if (!t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    app.installTranslator(t);
    return t;
}
