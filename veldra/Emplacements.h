#pragma once

#include <QString>

// Where the editor takes what comes with it, found from the program's own
// place (never from where it was built): installed, under
// <prefix>/share/veldra beside <prefix>/bin; in the build tree, beside the
// program (the help pages) or in the build's data directory.
namespace emplacements {

// The help pages' directory ("aide"); the installed place when none is found.
QString Aide();
// The directory holding the symbol font, empty when none is found.
QString Police();
// The data directory that comes with the program.
QString Donnees();
// The three, one a line: "données : …", "aide : …", "police : …", as
// `veldra --emplacements` prints them for an administrator.
QString Texte();

} // namespace emplacements
