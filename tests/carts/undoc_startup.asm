; Starts the way many programs do: one LXA #0 clears A and X, a loop clears the TIA and the
; RAM, and the picture lines waste an odd number of cycles with a three-cycle NOP on page zero.
; It runs only while undocumented opcodes run; otherwise it stops at its third instruction.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Frames          ds 1

    SEG code
    ORG $F000
Reset:
    sei
    cld
Startup:
    lxa #0
.clear
    sta $00,x
    inx
    bne .clear
    dex
    txs

Frame:
    VERTICAL_SYNC
    inc Frames
.vblank
    lda INTIM
    bne .vblank
    sta WSYNC
    sta VBLANK
    lda #$46
    sta COLUBK
    ldx #192
.picture
    sta WSYNC
    nop $00                 ; three cycles
    dex
    bne .picture
    lda #2
    sta VBLANK
    ldx #30
.overscan
    sta WSYNC
    dex
    bne .overscan
    jmp Frame

    CART_VECTORS Reset, Reset
