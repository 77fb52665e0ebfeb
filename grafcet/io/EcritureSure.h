#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes a file so that it is never lost: the content goes to a temporary
// file in the target's directory, is flushed to disk, then renamed over the
// target. On any failure the old file stays as it was, the temporary file is
// removed and `erreur` (when given) receives the reason in French.
//
// The target's own permission is honoured although the rename would not
// need it: a file that cannot be written (no write permission for the user,
// or no write bit at all, which even the administrator's account respects
// here) is left alone and the save fails. When the directory refuses a new
// file but the target itself is writable, the content is written in place:
// the old bytes are kept in memory until the new ones are on disk, and put
// back if writing them fails.
bool EcritureSure(const std::string& chemin, const std::function<bool(FILE*)>& ecrire,
                  std::string* erreur = nullptr);

// The reason of the last failed system call on a file, in French.
std::string RaisonSysteme(int err);

// How the temporary file is created: mkstemp unless replaced. Tests replace
// it to get a directory that refuses new files, which cannot be made with
// permissions when they run as the administrator.
extern int (*EcritureSureCreeTemporaire)(char* modele);
