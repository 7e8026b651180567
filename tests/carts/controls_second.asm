; Every control of the console: each frame stores what the second joystick (SWCHA D3-D0), its
; fire button (INPT5, D7) and the two difficulty switches (SWCHB D6 left, D7 right) read, and
; shows the second fire button as the background: red while it is held, else black.
; A 262-line frame counted by WSYNC alone.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
RightStick  ds 1                ; SWCHA AND 0Fh
Fire2       ds 1                ; INPT5 AND 80h
Difficulty  ds 1                ; SWCHB AND C0h

    SEG code
    ORG $F000
Reset:
    ldx #$FF
    txs
Frame:
    VERTICAL_SYNC
    lda SWCHA
    and #$0F
    sta RightStick
    lda SWCHB
    and #$C0
    sta Difficulty
    lda #$00
    bit INPT5                   ; D7 clear: held
    bmi Up
    lda #$46
Up:
    sta COLUBK
    lda INPT5
    and #$80
    sta Fire2
    ldx #36
Blank:
    sta WSYNC
    dex
    bne Blank
    lda #0
    sta WSYNC
    sta VBLANK
    ldx #192
Picture:
    sta WSYNC
    dex
    bne Picture
    lda #2
    sta VBLANK
    ldx #30
Overscan:
    sta WSYNC
    dex
    bne Overscan
    jmp Frame

    CART_VECTORS Reset, Reset
