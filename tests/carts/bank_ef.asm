; EF: 16 banks of 4 KB switched at $1FE0-$1FEF. Eight of them, from the first to the
; last, each paint a stripe in their own colour and switch to the next on the tour (see
; banks.inc); the others stay empty.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 16
FIRST_HOT_SPOT  = $FFE0
SC              = 0
TOUR            = 8
STRIPE_LINES    = 16
    include "banks.inc"
