; F8SC: 2 banks of 4 KB with 128 bytes of RAM, each painting a stripe of its own colour and
; switching to the next (see banks.inc).

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 2
FIRST_HOT_SPOT  = $FFF8
SC              = 1

    include "banks.inc"
