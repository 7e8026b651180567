#!/bin/sh
# install_test.sh BUILD_DIR: installs the build into a temporary prefix as `cmake --install`
# does for a user, then, from outside the build tree, runs the installed programs on an
# installed example and checks the desktop entry and the icon.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" 2>&1 ||
    { cat "$prefix/install.log" >&2; fail "cmake --install failed"; }

for file in bin/vexmor-analyzer bin/vexmor-run \
    share/vexmor/examples/castle.bin share/vexmor/examples/castle.sym \
    share/vexmor/examples/sprite.bin share/vexmor/examples/sprite.sym \
    share/vexmor/examples/collision.bin share/vexmor/examples/collision.sym \
    share/vexmor/examples/banks.bin share/vexmor/examples/banks.sym \
    share/vexmor/examples/README.md share/vexmor/examples/sprite.script \
    share/applications/vexmor-analyzer.desktop \
    share/icons/hicolor/128x128/apps/vexmor-analyzer.png \
    share/man/man1/vexmor-analyzer.1.gz share/man/man1/vexmor-run.1.gz \
    share/doc/vexmor-analyzer/copyright share/doc/vexmor-analyzer/changelog.gz; do
    [ -s "$prefix/$file" ] || fail "$file was not installed"
done

# Nothing the installed programs load may come from the build tree.
for program in vexmor-analyzer vexmor-run; do
    if ldd "$prefix/bin/$program" | grep -F "$build" > /dev/null; then
        fail "$program loads libraries from the build tree"
    fi
done

cd "$prefix"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/vexmor-run" --frames 3 \
    --json share/vexmor/examples/castle.bin) || fail "the installed vexmor-run failed"
echo "$out" | grep -q '"beamLine": 37' || fail "castle.bin did not run whole frames: $out"
"$prefix/bin/vexmor-analyzer" --help | grep -q '^usage: vexmor-analyzer \[CARTRIDGE\]' ||
    fail "the installed vexmor-analyzer does not start"

desktop-file-validate share/applications/vexmor-analyzer.desktop ||
    fail "the desktop entry is not valid"
grep -qx 'Exec=vexmor-analyzer %f' share/applications/vexmor-analyzer.desktop ||
    fail "the desktop entry does not open a file with the analyzer"
# Only the cartridge type, never a generic one that would make the analyzer open any file.
grep -qx 'MimeType=application/x-atari-2600-rom;' share/applications/vexmor-analyzer.desktop ||
    fail "the desktop entry claims more than application/x-atari-2600-rom"

# The installed example script runs on the installed example from the examples' folder, as the
# installed README says, its picture written to a folder of its own.
work=$(mktemp -d)
(cd "$work" && "$prefix/bin/vexmor-run" --script "$prefix/share/vexmor/examples/sprite.script" \
    --symbols "$prefix/share/vexmor/examples/sprite.sym" \
    "$prefix/share/vexmor/examples/sprite.bin") || { rm -rf "$work"; fail "sprite.script failed"; }
rm -rf "$work"

# The manual pages list every option that --help lists.
for option in $("$prefix/bin/vexmor-run" --help | grep -o -- '--[a-z-]*' | sort -u); do
    zcat share/man/man1/vexmor-run.1.gz | sed 's/\\-/-/g' | grep -q -- "$option" ||
        fail "vexmor-run(1) does not describe $option"
done
echo "installed into a temporary prefix; vexmor-run ran castle.bin; the desktop entry is valid"
