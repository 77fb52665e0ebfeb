#pragma once

#include <QString>

class QBoxLayout;
class QComboBox;
class QDialog;
class QFrame;
class QPushButton;
class QWidget;

// Pieces shared by the target dialogs. Controls are named after their
// identifiers ("101", "1" for OK, "2" for Cancel, "998" for Help) so that
// tests and the help find them.
namespace controlescible {

constexpr int RESULTAT_OK = 1;
constexpr int RESULTAT_ANNULE = 2;

QPushButton* Bouton(QWidget* parent, int id, const QString& texte);
QComboBox* Liste(QWidget* parent, int id);
QFrame* Separateur(QWidget* parent);

// OK and Cancel (and Help when `aide`) at the bottom of a dialog; OK is left
// unconnected for the dialog's own handler, Cancel rejects.
QPushButton* AjouteBoutons(QDialog* dialogue, QBoxLayout* disposition, bool aide);

// The dialog's own help: its Help button, when it has one, and Shift+F1 open
// the help window on `page` (a help page and its anchor, "cible.html#carte").
void AttacheAide(QDialog* dialogue, const QString& page);

} // namespace controlescible
