; F6SC: 4 banks of 4 KB with 128 bytes of RAM, each painting a stripe of its own colour and
; switching to the next (see banks.inc).

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 4
FIRST_HOT_SPOT  = $FFF6
SC              = 1

    include "banks.inc"
