#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own dialogs and standard buttons (open, save, print, page setup,
// preview; Oui, Non, Annuler) in French, from the translations that Qt
// installs. Returns the installed translator (owned by the application), or
// null when the translation file is not there: the dialogs then stay in
// Qt's English, which is no reason to stop the editor.
QTranslator* ChargeTraductionsQt(QCoreApplication& app);
