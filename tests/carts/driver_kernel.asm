; A standard 262-line frame: three lines of VSYNC, 37 of vertical blank timed by TIM64T,
; 192 visible lines each ended by WSYNC, and 30 lines of overscan. VSYNC is turned on right
; after the last overscan WSYNC, so the rest of that line becomes line 299 of the next frame
; and every frame writes rows 299 down to 38.
;
; The visible part has three bands of 64 lines on a blue background (84h):
;   lines 259-196  playfield PF0 = F0h in 1Eh: pixels 0-15, and again 80-95
;   lines 195-132  the same reflected (CTRLPF = 1): pixels 0-15 and 144-159
;   lines 131-68   the same again, with player 0 (GRP0 = FFh, one copy of 8 pixels, 46h)
; RESP0 in the reset code ends at cycle 35, which puts player 0 at 3 * 35 - 63 = 42; every
; frame's HMOVE moves it one pixel right (HMP0 = F0h), so the n-th whole frame shows it at
; 42 + n. Each visible line stores X, the lines left in its band, at LinesLeft.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
LinesLeft   ds 1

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
    lda #$F0
    sta PF0
    sta HMP0
    sta WSYNC
    REPEAT 16
    nop
    REPEND
PlaceP0:
    sta RESP0               ; ends at cycle 35

Frame:
    lda #2
    sta VBLANK
    sta VSYNC               ; the frame ends here
    sta WSYNC               ; line 299
    sta WSYNC               ; line 298
    sta WSYNC               ; line 297
    lda #0
    sta VSYNC
    sta CTRLPF
    sta HMOVE
    lda #44                 ; 43 with the store, then 43 * 64 cycles: INTIM reaches 0 at
                            ; cycle 33 of line 260
    sta TIM64T
WaitVblank:
    lda INTIM
    bne WaitVblank
    sta WSYNC               ; ends line 260, the last of the vertical blank
    lda #0
    sta VBLANK
    ldx #64
NormalBand:
    stx LinesLeft
    sta WSYNC               ; lines 259-196
    dex
    bne NormalBand
    lda #1
    sta CTRLPF
    ldx #64
ReflectedBand:
    stx LinesLeft
    sta WSYNC               ; lines 195-132
    dex
    bne ReflectedBand
    lda #$FF
    sta GRP0
    ldx #64
PlayerBand:
    stx LinesLeft
    sta WSYNC               ; lines 131-68
    dex
    bne PlayerBand
    lda #0
    sta GRP0
    lda #2
    sta VBLANK
    ldx #30
Overscan:
    sta WSYNC               ; lines 67-38
    dex
    bne Overscan
    jmp Frame

    CART_VECTORS Reset, Reset
