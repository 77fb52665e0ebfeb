#pragma once

#include <QDialog>
#include <QMetaObject>

class QTextBrowser;

// The help window: the French help pages of the program, in place of the
// old help file. One window serves the whole program: each request for help
// shows it again on the page asked for.
class FenetreAide : public QDialog {
    Q_OBJECT
public:
    explicit FenetreAide(QWidget* parent = nullptr);

    // Shows the help window, reusing the one already open. `page` names a help
    // page, with an anchor if wanted ("cible.html#carte"); empty keeps the
    // page shown, the contents for a new window.
    static FenetreAide* Montre(QWidget* parent, const QString& page = QString());
    // Shift+F1 anywhere in `fenetre` opens the help on `page`.
    static void Raccourci(QWidget* fenetre, const QString& page);
    // The folder of the help pages.
    static QString Dossier();

    // Shows `page` (with its anchor, if any) in this window.
    void Ouvre(const QString& page);
    QTextBrowser* Navigateur() const { return navigateur; }

private:
    void Rattache(QWidget* proprietaire);

    QTextBrowser* navigateur;
    QMetaObject::Connection retour; // back to the owner's owner when a dialog owning us closes
};
