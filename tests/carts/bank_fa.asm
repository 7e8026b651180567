; FA: 3 banks of 4 KB switched at $1FF8-$1FFA, with 256 bytes of RAM (stores at
; $F000-$F0FF, loads at $F100-$F1FF), each painting a stripe of its own colour and switching
; to the next (see banks.inc).

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 3
FIRST_HOT_SPOT  = $FFF8
SC              = 1
RAM_BYTES       = 256
TOUR            = 1
    include "banks.inc"
    STRIPE_BANK 0, 1, 0
    STRIPE_BANK 1, 2, 1
    STRIPE_BANK 2, 0, 2
