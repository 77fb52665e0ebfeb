#!/bin/sh
# The desktop entry, the file types and the AppStream metadata are valid,
# and the file types give the diagram and nomenclature names their types.
#   fichiers-bureau.sh PACKAGING_DIR
set -eu
ici=$1
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echoue() { echo "fichiers-bureau: $*" >&2; exit 1; }

desktop-file-validate "$ici/org.veldra.Veldra.desktop" || echoue "the desktop entry is not valid"
for f in "$ici/veldra-mime.xml" "$ici/org.veldra.Veldra.metainfo.xml" "$ici"/icones/*.svg; do
    xmllint --noout "$f" || echoue "$f is not well-formed XML"
done
appstreamcli validate --no-net --pedantic "$ici/org.veldra.Veldra.metainfo.xml" \
    || echoue "the AppStream metadata is not valid"

# The MIME database built from our file alone maps the names to our types.
mkdir -p "$travail/mime/packages"
cp "$ici/veldra-mime.xml" "$travail/mime/packages/veldra.xml"
update-mime-database "$travail/mime" >/dev/null 2>&1 || echoue "update-mime-database refuses the file types"
grep -q "application/x-veldra-grafcet:\*\.gra" "$travail/mime/globs" || echoue "*.gra is not a diagram"
grep -q "application/x-veldra-nomenclature:\*\.lst" "$travail/mime/globs" || echoue "*.lst is not a nomenclature"
# Every type the desktop entry opens is one the file types declare.
types=$(sed -n 's/^MimeType=//p' "$ici/org.veldra.Veldra.desktop" | tr ';' ' ')
for t in $types; do
    grep -q "type=\"$t\"" "$ici/veldra-mime.xml" || echoue "the desktop entry opens $t, which is declared nowhere"
done
echo "fichiers-bureau: ok"
