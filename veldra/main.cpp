// The Veldra editor.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>

#include "Emplacements.h"
#include "Traductions.h"
#include "veldraApp.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--emplacements") == 0) {
            // For whoever installs the program: where it takes its data,
            // help and font. No window: it answers without a display.
            QCoreApplication coeur(argc, argv);
            std::fputs(emplacements::Texte().toUtf8().constData(), stdout);
            return 0;
        }
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veldra"));
    QApplication::setOrganizationName(QStringLiteral("NORIM"));
    ChargeTraductionsQt(qapp);
    try {
        veldraApp app;
        // The files named on the command line (Qt has taken its own options).
        QStringList fichiers = qapp.arguments().mid(1);
        return app.Run(fichiers);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()),
                              QMessageBox::Ok);
        return -1;
    }
}
