#!/bin/sh
# The layering check on small trees: a sound one passes; an upward include
# and a circle of includes (through a header and a source file) fail and
# are named.
set -u
ici="$(cd "$(dirname "$0")" && pwd)"
couches="$ici/../couches"
fixtures="$ici/couches"
echec=0

attend() { # name, expected status, expected text
    sortie="$(python3 "$couches" "$fixtures/$1")"
    statut=$?
    if [ "$statut" -ne "$2" ]; then
        echo "FAIL $1: status $statut, expected $2"; echo "$sortie"; echec=1
    elif ! printf '%s\n' "$sortie" | grep -qF -- "$3"; then
        echo "FAIL $1: expected \"$3\" in:"; echo "$sortie"; echec=1
    else
        echo "ok $1"
    fi
}

attend sain 0 ""
attend montant 1 "veldra/edition/Edition.cpp:3: the edition layer includes veldra/vue/veldraWindowView.h of the vue layer"
attend cercle 1 "circle of includes: veldra/generation/A -> veldra/generation/B"
# A file placed in no layer is a fault too, so that a new file gets a place.
temporaire="$(mktemp -d)"
mkdir -p "$temporaire/veldra/ailleurs"
printf '#pragma once\n' > "$temporaire/veldra/ailleurs/Perdu.h"
mkdir -p "$temporaire/inconnu"
printf '#pragma once\n' > "$temporaire/inconnu/Perdu.h"
fixtures="$temporaire"
attend . 1 "inconnu/Perdu.h: in no layer"
rm -rf "$temporaire"
exit $echec
