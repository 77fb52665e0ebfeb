#pragma once

#include <QString>

#include "platform/TPoint.h"

namespace edition {
class Editeur;
class Toile;
} // namespace edition

// The names of the changes a user makes, as the undo commands show them
// after "Défaire" or "Refaire": "l'ajout d'une étape", "l'effacement de
// l'étape 3", "le déplacement de la sélection". Each is decided before the
// gesture or the command runs, from what it is about to act on.
namespace annulation {

// What a press of the left button at diagram point p would change in the
// editor's mode; empty when a press there changes nothing by itself.
QString NomPresse(const edition::Editeur& e, const edition::Toile& t, TPoint p);
// What releasing the left button at p would change (a branch dragged, a
// link, a move); empty when nothing.
QString NomRelache(const edition::Editeur& e, const edition::Toile& t, TPoint p);
// What a command of the view changes; empty for a command that only
// changes the view's state (a tool, a zoom).
QString NomCommande(int id);
// The name of a change nobody named.
QString NomParDefaut();

} // namespace annulation
