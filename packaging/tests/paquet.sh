#!/bin/sh
# Builds the Debian package from the build and checks what it holds and
# what it declares.
#   paquet.sh BUILD_DIR
set -eu
build=$1
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echoue() { echo "paquet: $*" >&2; exit 1; }

# gzip rather than the default xz: the same files, made in seconds.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$travail" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null 2>&1 || echoue "cpack failed"
deb=$(ls "$travail"/veldra_*.deb) || echoue "no package was made"
dpkg-deb -c "$deb" | awk '{print $NF}' > "$travail/liste"
for f in ./usr/bin/veldra ./usr/bin/veldra-cli ./usr/share/veldra/data/LISTE.CAR \
         ./usr/share/veldra/aide/index.html ./usr/share/veldra/police/VELDRA.ttf \
         ./usr/share/applications/org.veldra.Veldra.desktop ./usr/share/mime/packages/veldra.xml \
         ./usr/share/metainfo/org.veldra.Veldra.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.veldra.Veldra.svg; do
    grep -qx "$f" "$travail/liste" || echoue "$f is not in the package"
done
grep -q "^\./usr/lib/\(.*/\)\{0,1\}veldra/libgrafcet\.so" "$travail/liste" || echoue "the libraries are not in the package"
if grep -e "^./usr/include" -e "\.a$" "$travail/liste"; then echoue "the package holds development files"; fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in libc6 libstdc++6 libqt6widgets6 libqt6printsupport6 libqt6svg6; do
    echo "$depends" | grep -q "$d" || echoue "the package does not depend on $d"
done
if echo "$depends" | grep -q "veldra"; then echoue "the package depends on itself"; fi

# Installed beside the system's own file types, the package's make a chart
# and a signal list known by their names, as the file manager asks.
dpkg-deb -x "$deb" "$travail/racine"
mkdir -p "$travail/xdg/mime/packages"
cp /usr/share/mime/packages/*.xml "$travail/racine/usr/share/mime/packages/veldra.xml" "$travail/xdg/mime/packages/"
update-mime-database "$travail/xdg/mime" >/dev/null 2>&1 || echoue "update-mime-database refuses the installed file types"
cp "$travail/racine/usr/share/veldra/data/examples/complet.gra" "$travail/cours.gra"
printf 'a0\tChariot à gauche\n' > "$travail/signaux.lst"
for quoi in "cours.gra application/x-veldra-grafcet" "signaux.lst application/x-veldra-nomenclature"; do
    fichier=${quoi% *}
    attendu=${quoi#* }
    type=$(XDG_DATA_HOME="$travail/xdg" XDG_DATA_DIRS="$travail/xdg" gio info -a standard::content-type \
        "$travail/$fichier" 2>/dev/null | sed -n 's/^ *standard::content-type: //p')
    [ "$type" = "$attendu" ] || echoue "an installed $fichier is taken as ${type:-nothing}, not $attendu"
done
echo "paquet: ok"
