; Runs two frames of ten lines, then executes the undefined opcode 02h at F234h (1234h on the
; 6507's 13 address lines) in its third frame.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
FrameCount  ds 1

    SEG code
    ORG $F000
Reset:
    ldx #$FF
    txs
Frame:
    lda #0
    sta VSYNC
    inc FrameCount
    lda FrameCount
    cmp #3
    beq Fault
    ldx #10
Lines:
    sta WSYNC
    dex
    bne Lines
    lda #2
    sta VSYNC
    jmp Frame
Fault:
    jmp BadOpcode

    ORG $F234
BadOpcode:
    .byte $02

    CART_VECTORS Reset, Reset
