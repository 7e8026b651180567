; UA: 2 banks of 4 KB; an access to $0220 shows bank 0, one to $0240 bank 1. Each paints a
; stripe of its own colour and switches to the other (see banks.inc): bank 0 by a load of
; $0240, bank 1 by a store to $0220 (which the TIA takes as HMP0).

    processor 6502
    include "vcs.inc"
    include "cart.inc"

BANKS           = 2
FIRST_HOT_SPOT  = $0220
HOT_SPOT_STEP   = $20
STORE_PARITY    = 1
SC              = 0
    include "banks.inc"

