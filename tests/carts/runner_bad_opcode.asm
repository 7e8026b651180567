; Draws 100 lines of background, then meets an opcode that the 6507 does not implement.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
    lda #$84
    sta COLUBK
    ldx #100
Lines:
    sta WSYNC
    dex
    bne Lines
Bad:
    .byte $02

    CART_VECTORS Reset, Reset
