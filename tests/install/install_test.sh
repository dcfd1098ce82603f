#!/usr/bin/env bash
# Installs the built game into a temporary prefix, checks what a desktop needs from it and plays a
# short headless game with the installed binary, which must read the data installed beside it.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "install: $*" >&2
    exit 1
}
share=$prefix/share
for file in bin/halvorn share/halvorn/assets/scenes/gate.json share/halvorn/assets/legal/terms.html \
    share/applications/org.halvorn.Halvorn.desktop share/metainfo/org.halvorn.Halvorn.metainfo.xml \
    share/man/man6/halvorn.6; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
    icon=$share/icons/hicolor/${size}x${size}/apps/halvorn.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
        fail "the ${size}x${size} icon has another size"
done
desktop-file-validate "$share/applications/org.halvorn.Halvorn.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$share/metainfo/org.halvorn.Halvorn.metainfo.xml" >/dev/null ||
    fail "the AppStream metadata does not validate"
grep -q '^Exec=halvorn$' "$share/applications/org.halvorn.Halvorn.desktop" || fail "the entry starts something else"
[ -z "$(groff -man -z -ww "$share/man/man6/halvorn.6" 2>&1)" ] || fail "the man page has faults"

cat >"$prefix/script.txt" <<'SCRIPT'
frames 2
scene
tap Merge/Screens/MainScreen/Play
frames 2
expect-visible Merge/Screens/LevelScreen
key d
wait 0.5
SCRIPT
"$prefix/bin/halvorn" --headless --scene merge --data-dir "$prefix/data" --script "$prefix/script.txt" ||
    fail "the installed game did not play its script"
grep -qxF "assets: $share/halvorn/assets" "$prefix/data/halvorn.log" ||
    fail "the installed game did not read the installed data: $(grep '^assets: ' "$prefix/data/halvorn.log")"
echo "installed and played from $prefix"
