; A 262-line frame for the analysis tests: a register change in the middle of a line, a player
; with three copies under vertical delay, and a player that the playfield covers.
;
; Placed once by the reset code (3e - 63 for a player, 3e - 64 for a missile or the ball, e the
; cycle at which the RESxx store ends):
;   player 0  RESP0 at cycle 35: pixel 42; NUSIZ0 = 03h, three copies 16 apart: 42, 58, 74
;   player 1  RESP1 at cycle 43: pixel 66; one copy
;   missile 0 RESM0 at cycle 61: pixel 119, enabled (ENAM0 = 02h), one pixel wide
;   ball      RESBL at cycle 47: pixel 77, never enabled
; CTRLPF = 04h gives the playfield priority over the players; PF2 = 30h draws pixels 64-71 (and
; 144-151 on the right half), over player 1 at 66-73.
;
; Lines 259-196: COLUBK = 84h from the horizontal blank (LineStart), 2Eh from cycle 50, pixel 82
; (MidLine); no player graphics.
; Lines 195-68: VDELP0 is on; the band's first line stores GRP0 = F0h, then GRP1 = 81h (which
; latches F0h as player 0's older graphics), then GRP0 = 0Fh. Player 0 shows F0h: pixels 42-45,
; 58-61 and 74-77; player 1 shows 81h: pixels 66 (under the playfield) and 73.
; RAM 80h counts the frames.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
FrameCount  ds 1

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    sta WSYNC
    REPEAT 16
    nop
    REPEND
PlaceP0:
    sta RESP0               ; ends at cycle 35
    sta WSYNC
    REPEAT 20
    nop
    REPEND
    sta RESP1               ; ends at cycle 43
    sta WSYNC
    REPEAT 29
    nop
    REPEND
    sta RESM0               ; ends at cycle 61
    sta WSYNC
    REPEAT 22
    nop
    REPEND
    sta RESBL               ; ends at cycle 47
    lda #$03
SetNusiz0:
    sta NUSIZ0
    lda #$01
    sta VDELP0
    lda #$02
    sta ENAM0
    lda #$04
    sta CTRLPF
    lda #$30
    sta PF2
    lda #$46
    sta COLUP0
    lda #$C6
    sta COLUP1
    lda #$1E
    sta COLUPF

Frame:
    VERTICAL_SYNC
    inc FrameCount
    lda #0
    sta GRP0
    sta GRP1
WaitVblank:
    lda INTIM
    bne WaitVblank
    sta WSYNC               ; ends line 260
    lda #0
    sta VBLANK
    ldx #64
Band1:
    sta WSYNC
    lda #$84
LineStart:
    sta COLUBK              ; ends at cycle 5, in the horizontal blank
    REPEAT 20
    nop
    REPEND
    lda #$2E
MidLine:
    sta COLUBK              ; ends at cycle 50: pixel 82
    dex
    bne Band1
    sta WSYNC               ; line 195 begins
    lda #$84
    sta COLUBK
    lda #$F0
    sta GRP0
    lda #$81
SetGrp1:
    sta GRP1                ; player 0's older graphics become F0h
    lda #$0F
SetGrp0:
    sta GRP0
    ldx #127
Band2:
    sta WSYNC               ; lines 195-69
    dex
    bne Band2
    sta WSYNC               ; ends line 68
    lda #2
    sta VBLANK
    ldx #30
Overscan:
    sta WSYNC               ; lines 67-38
    dex
    bne Overscan
    jmp Frame

    CART_VECTORS Reset, Reset
