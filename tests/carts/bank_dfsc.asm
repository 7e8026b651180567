; DFSC: 32 banks of 4 KB switched at $1FC0-$1FDF, with 128 bytes of RAM. Eight of them, from the
; first to the last, each paint a stripe in their own colour and switch to the next on the tour
; (see banks.inc); the others stay empty.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 32
FIRST_HOT_SPOT  = $FFC0
SC              = 1
TOUR            = 8
STRIPE_LINES    = 16
    include "banks.inc"
