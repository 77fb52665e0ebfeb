#!/bin/sh
# Installs the build into a temporary prefix, then runs the installed
# programs from another directory: they must find their data, their help
# and their font under the prefix, and their libraries there too, never in
# the build or source tree.
#   installation.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
prefixe=$travail/prefixe
ailleurs=$travail/ailleurs
mkdir -p "$ailleurs"
echoue() { echo "installation: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefixe" >/dev/null

for f in bin/veldra bin/veldra-cli share/veldra/data/LISTE.CAR share/veldra/data/p_opera.lst \
         share/veldra/data/ombrix.ctt share/veldra/data/examples/complet.gra \
         share/veldra/data/machines/chariot.txt \
         share/veldra/aide/index.html share/veldra/police/VELDRA.ttf \
         share/applications/org.veldra.Veldra.desktop share/mime/packages/veldra.xml \
         share/metainfo/org.veldra.Veldra.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.veldra.Veldra.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-veldra-grafcet.svg; do
    [ -e "$prefixe/$f" ] || echoue "$f is not installed"
done

# The libraries come from the prefix.
for p in veldra veldra-cli; do
    ldd "$prefixe/bin/$p" > "$travail/ldd" || echoue "ldd $p"
    if grep -q "not found" "$travail/ldd"; then cat "$travail/ldd" >&2; echoue "$p misses a library"; fi
    if grep -e "$build" -e "$source" "$travail/ldd" >&2; then echoue "$p loads a library of the build tree"; fi
    grep -q "$prefixe/.*/veldra/libgrafcet" "$travail/ldd" || echoue "$p does not load the installed libgrafcet"
done

# The runs start in another directory with nothing of the build or source
# tree in their environment; what they report must lie under the prefix.
cd "$ailleurs"
unset VELDRA_SETTINGS
export HOME="$travail"
export XDG_CONFIG_HOME="$travail/config"
export XDG_DATA_HOME="$travail/donnees-utilisateur"
export QT_QPA_PLATFORM=offscreen

"$prefixe/bin/veldra-cli" generate --card 0 --pop Simulation "$prefixe/share/veldra/data/examples/complet.gra" \
    > "$travail/complet.prog" 2> "$travail/generate.err" || echoue "the installed veldra-cli does not generate the example"
cmp "$travail/complet.prog" "$source/tools/tests/golden/complet.prog" || echoue "the installed veldra-cli generates another text"

# The installed machine of the carriage is found by its operative part.
printf '1 dcy=1\n1.5 dcy=0\n12 fin\n' > "$travail/cycle.txt"
"$prefixe/bin/veldra-cli" simulate --card 0 --pop Chariot --machine --scenario "$travail/cycle.txt" \
    "$prefixe/share/veldra/data/examples/aller-retour.gra" > "$travail/cycle.trace" 2> "$travail/cycle.err" \
    || echoue "the installed veldra-cli does not run the carriage's machine"
grep -q "^5.000	capteur a1=1$" "$travail/cycle.trace" || echoue "the installed carriage does not reach its front limit at 5 s"

"$prefixe/bin/veldra" --emplacements > "$travail/emplacements" || echoue "veldra --emplacements fails"
reel=$(cd "$prefixe" && pwd -P)
for quoi in "données" "aide" "police"; do
    ligne=$(grep "^$quoi : " "$travail/emplacements") || echoue "veldra --emplacements names no $quoi"
    case "${ligne#*: }" in
        "$reel"/share/veldra/*) ;;
        *) echoue "the installed editor takes its $quoi from ${ligne#*: }" ;;
    esac
done

# The editor's first start seeds the user's data directory from the
# installed data, and opens the diagram named on the command line.
statut=0
timeout 8 "$prefixe/bin/veldra" "$prefixe/share/veldra/data/examples/complet.gra" 2> "$travail/erreurs" || statut=$?
[ "$statut" = 124 ] || { cat "$travail/erreurs" >&2; echoue "the installed editor stopped with status $statut"; }
cmp "$XDG_DATA_HOME/veldra/donnees/LISTE.CAR" "$prefixe/share/veldra/data/LISTE.CAR" \
    || echoue "the editor's first start did not seed the user's data from the installed data"
echo "installation: ok"
