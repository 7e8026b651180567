; F8: 2 banks of 4 KB, each painting a stripe of its own colour and
; switching to the next (see banks.inc).

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 2
FIRST_HOT_SPOT  = $FFF8
SC              = 0

    include "banks.inc"
