; A frame that draws nothing of its own: no colour, no playfield, no object is ever written,
; and no start-up code clears them. On a machine just switched on its whole picture is colour
; 00h; whatever a cartridge run before it left in the TIA would show.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
    ldx #$FF
    txs
Frame:
    lda #0
    sta VBLANK
    ldx #200
Lines:
    sta WSYNC
    dex
    bne Lines
    VERTICAL_SYNC
    jmp Frame

    CART_VECTORS Reset, Reset
