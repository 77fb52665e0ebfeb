#pragma once

#include <QString>

class GestionnaireDocuments;
class veldraFrame;

// For the tests only: a script of edits played in the running editor, so
// that a test can start the real program, have it edit diagrams exactly as
// the user's mouse would, and stop it the hard way. One order a line:
//   ouvre <chemin>      opens a diagram as "Ouvrir" does
//   commande <id>       runs a command as its menu item or button does
//                       (Commandes.h: 1 is "Nouveau", 100 + type a tool)
//   clic <x> <y>        a left click at that point of the active diagram
// Empty lines and lines starting with '#' are skipped. The editor plays
// the file named by the environment variable VELDRA_ESSAI_EDITIONS once its
// window is up; nobody else sets it.
namespace scenario {

// Plays the script `texte`; false, with the faulty line in `erreur`, at the
// first order that cannot be played.
bool Joue(const QString& texte, veldraFrame& frame, GestionnaireDocuments& gestionnaire, QString* erreur = nullptr);

} // namespace scenario
