; Four bands of 40 lines from the top of the picture, each with one thing in it, for the
; window's beam-probe tests: the ball alone (8 pixels wide), the playfield alone (PF1 = FFh),
; player 1 alone (GRP1 = FFh), then plain background. Blue background, yellow playfield and
; ball, red player 1; every frame is the same. Each frame counts itself in RAM at 80h.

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
    lda #$84
    sta COLUBK
    lda #$1E
    sta COLUPF
    lda #$46
    sta COLUP1
    lda #$30                ; ball eight pixels wide
    sta CTRLPF

Frame:
    lda #0
    sta VSYNC
    inc FrameCount
    sta WSYNC
    ldx #8                  ; place the ball and player 1 a little right of the middle
Delay:
    dex
    bne Delay
    sta RESBL
    nop
    nop
    nop
    sta RESP1
    lda #2
    sta ENABL
    ldx #40
BallBand:
    sta WSYNC
    dex
    bne BallBand
    lda #0
    sta ENABL
    lda #$FF
    sta PF1
    ldx #40
PlayfieldBand:
    sta WSYNC
    dex
    bne PlayfieldBand
    lda #0
    sta PF1
    lda #$FF
    sta GRP1
    ldx #40
PlayerBand:
    sta WSYNC
    dex
    bne PlayerBand
    lda #0
    sta GRP1
    ldx #40
BackgroundBand:
    sta WSYNC
    dex
    bne BackgroundBand
    lda #2
    sta VSYNC               ; the frame ends here
    jmp Frame

    CART_VECTORS Reset, Reset
