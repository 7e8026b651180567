; The start-up macro alone: CLEAN_START, then a loop at Started that stores nothing.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
    CLEAN_START
Started:
    jmp Started

    CART_VECTORS Reset, Reset
