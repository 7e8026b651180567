; A standard 262-line frame with known colours for the runner's tests: blue background,
; a yellow playfield band (PF1 = FFh: pixels 16-47 and 96-127), and a 32-pixel wide player 0
; at pixel 42 (pixels 42-73) on the visible lines 130-193, over the playfield at 42-47.
; Each frame stores SWCHA, SWCHB and INPT4 in RAM and counts itself.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Joystick    ds 1
Switches    ds 1
Fire        ds 1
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
    sta COLUP0
    lda #$07                ; one copy, four pixels a bit
    sta NUSIZ0
    lda #$FF
    sta PF1
    sta WSYNC
    REPEAT 16
    nop
    REPEND
    sta RESP0               ; ends at cycle 35: player 0 at 3 * 35 - 63 = 42

Frame:
    lda #2
    sta VBLANK
    sta VSYNC               ; the frame ends here; the next one goes on from here
AfterVsync:
    sta WSYNC
    sta WSYNC
    sta WSYNC
    lda #0
    sta VSYNC
    lda #44                 ; 43 with the store: 37 lines of vertical blank
    sta TIM64T
    lda SWCHA
    sta Joystick
    lda SWCHB
    sta Switches
    lda INPT4
    sta Fire
    inc FrameCount
WaitVblank:
    lda INTIM
    bne WaitVblank
    sta WSYNC
    lda #0
    sta VBLANK
    ldx #192
Visible:
    sta WSYNC
    lda #0
    cpx #128
    bcs NoPlayer
    cpx #64
    bcc NoPlayer
    lda #$FF
NoPlayer:
    sta GRP0
    dex
    bne Visible
    lda #2
    sta VBLANK
    ldx #30
Overscan:
    sta WSYNC
    dex
    bne Overscan
    jmp Frame

    CART_VECTORS Reset, Reset
