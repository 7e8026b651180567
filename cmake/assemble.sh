#!/bin/sh
# assemble.sh SOURCE BIN SYM INCLUDE_DIR: runs dasm quietly and fails loudly. The listing goes
# beside the symbol file (game.lst beside game.sym).
source=$1 bin=$2 sym=$3 include=$4
log=$(dasm "$source" -f3 -E2 -R -I"$include" -o"$bin" -s"$sym" -l"${sym%.sym}.lst" 2>&1)
status=$?
if [ $status -ne 0 ] || [ ! -s "$bin" ]; then
    printf '%s\n' "$log" >&2
    echo "assembling $source failed" >&2
    rm -f "$bin"
    exit 1
fi
