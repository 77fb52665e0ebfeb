#pragma once

#include <QStringList>

// What the editor checks at start, so that damaged or missing data never
// stop it: each problem found gives one paragraph in French (what is wrong,
// which file, what the editor does about it), shown together in one
// message once the window is up; the editor then works with what it could
// read.
namespace controle {

// The settings file, before anything writes it. One that cannot be read is
// left alone (`intouchable` is set: the editor must not write it at start
// or when it quits); a damaged one is copied aside first, since the next
// save keeps only what could be read of it.
QStringList Reglages(bool& intouchable);

// The data directory of the settings and its card list, operative parts
// and constants (the constants only matter for the card that uses them,
// `carte`). A missing directory is replaced, for this run only, by the one
// that comes with the program.
QStringList Donnees(char carte);

} // namespace controle
