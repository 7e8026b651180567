#!/bin/sh
# readme_commands_test.sh SOURCE_DIR BUILD_DIR: runs every vexmor-run command of README.md and
# examples/README.md as a newcomer runs it from the repository's root after ./scripts/start.
# The commands name the build folder build/; for another build folder they are given its path.
set -eu
src=$1 build=$2
commands=$(mktemp)
trap 'rm -f "$commands"' EXIT
sed -n -e 's/^ *\(build\/runner\/vexmor-run .*\)$/\1/p' \
    -e 's/^ *\((cd build && runner\/vexmor-run .*\)$/\1/p' \
    "$src/README.md" "$src/examples/README.md" |
    sed -e "s#(cd build && #(cd '$build' \&\& #" -e "s#\.\./examples/#'$src'/examples/#g" \
        -e "s#\(^\| \)build/#\1'$build'/#g" > "$commands"
count=$(wc -l < "$commands")
[ "$count" -ge 10 ] || { echo "only $count commands found" >&2; exit 1; }
cd "$src"
failed=0
while IFS= read -r command; do
    if ! sh -c "$command" > /dev/null 2>&1; then
        echo "failed: $command" >&2
        failed=$((failed + 1))
    fi
done < "$commands"
[ "$failed" -eq 0 ] || exit 1
echo "$count commands ran"
