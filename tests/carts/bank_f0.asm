; F0: 16 banks of 4 KB; each access to $1FF0 shows the next one (15 wraps to 0). Every
; bank paints a stripe in its own colour and goes on to the next (see banks.inc), the even ones
; by a store, the odd ones by a load.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 16
FIRST_HOT_SPOT  = $FFF0
SC              = 0
ADVANCE         = 1
TOUR            = 1
STRIPES         = 16
STRIPE_LINES    = 10
    include "banks.inc"
    STRIPE_BANK 0, 1, 0
    STRIPE_BANK 1, 2, 1
    STRIPE_BANK 2, 3, 2
    STRIPE_BANK 3, 4, 3
    STRIPE_BANK 4, 5, 4
    STRIPE_BANK 5, 6, 5
    STRIPE_BANK 6, 7, 6
    STRIPE_BANK 7, 8, 7
    STRIPE_BANK 8, 9, 0
    STRIPE_BANK 9, 10, 1
    STRIPE_BANK 10, 11, 2
    STRIPE_BANK 11, 12, 3
    STRIPE_BANK 12, 13, 4
    STRIPE_BANK 13, 14, 5
    STRIPE_BANK 14, 15, 6
    STRIPE_BANK 15, 0, 7
