; The movable objects' rules as the console follows them at the colour clock: stores inside a
; copy, HMCLR soon after HMOVE, HMOVE late in the blank, RESMP, and a copy that HMOVE carries
; past the right edge. The pixels that the console shows are written in the tests
; (tests/driver/console_test.cpp), each line found by its distance from the marker line
; (COLUBK = 0Eh across the line).
; Every line begins at cycle 0, after a WSYNC; a store ending at cycle e takes effect at pixel
; 3e - 68. Player 0 and missile 0 are 1Eh, player 1 44h, the ball 3Ah, the background 00h.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "timing.inc"

    SEG code
    ORG $F000
Reset:
    CLEAN_START
Frame:
    MARKED_FRAME_START
    ; marker line 0: COLUBK = 0Eh
    lda #$00
    sta COLUBK
    lda #$FF
    sta GRP0
    sta WSYNC
    ; line 2: player 0 to 57
    STROBE_AT RESP0, 40
    sta WSYNC
    ; ---- Player 0 at 57, 8 pixels wide (GRP0 = FFh)
    ; line 3: COLUP0 := 86h ending at cycle 42 (pixel 58)
    STORE_AT COLUP0, $86, 42
    sta WSYNC
    lda #$1E
    sta COLUP0
    sta WSYNC
    ; line 5: NUSIZ0 := 03h ending at cycle 44 (pixel 64)
    STORE_AT NUSIZ0, $03, 44
    sta WSYNC
    lda #$00
    sta NUSIZ0
    sta WSYNC
    ; line 7: NUSIZ0 := 07h ending at cycle 42 (pixel 58): the console shows 57-77
    STORE_AT NUSIZ0, $07, 42
    sta WSYNC
    lda #$00
    sta NUSIZ0
    lda #$F0
    sta GRP0
    sta WSYNC
    ; line 9: GRP0 = F0h, REFP0 := 08h ending at cycle 42 (pixel 58)
    STORE_AT REFP0, $08, 42
    sta WSYNC
    lda #$00
    sta REFP0
    sta WSYNC
    ; line 11: GRP0 = F0h, REFP0 := 08h ending at cycle 43 (pixel 61)
    STORE_AT REFP0, $08, 43
    sta WSYNC
    ; line 12: GRP0 = F0h, REFP0 := 00h ending at cycle 43 (pixel 61), reflected before
    STORE_AT REFP0, $00, 43
    sta WSYNC
    ; ---- Missile 0, 8 pixels wide (NUSIZ0 = 30h), at 56; no player
    lda #$00
    sta GRP0
    lda #$30
    sta NUSIZ0
    lda #$02
    sta ENAM0
    sta WSYNC
    ; line 14: missile 0 to 56
    STROBE_AT RESM0, 40
    sta WSYNC
    ; line 15: ENAM0 := 00h ending at cycle 42 (pixel 58)
    STORE_AT ENAM0, $00, 42
    sta WSYNC
    ; line 16: ENAM0 := 02h ending at cycle 42 (pixel 58)
    STORE_AT ENAM0, $02, 42
    sta WSYNC
    ; line 17: NUSIZ0 := 00h (1 pixel wide) ending at cycle 42 (pixel 58)
    STORE_AT NUSIZ0, $00, 42
    sta WSYNC
    ; line 18: NUSIZ0 := 30h ending at cycle 40 (pixel 52), 1 pixel wide before
    STORE_AT NUSIZ0, $30, 40
    sta WSYNC
    lda #$00
    sta ENAM0
    sta NUSIZ0
    lda #$02
    sta ENABL
    lda #$30
    sta CTRLPF
    sta WSYNC
    ; ---- The ball, 8 pixels wide (CTRLPF = 30h), at 56
    ; line 20: the ball to 56, on this line
    STROBE_AT RESBL, 40
    sta WSYNC
    ; line 21: ENABL := 00h ending at cycle 42 (pixel 58)
    STORE_AT ENABL, $00, 42
    sta WSYNC
    ; line 22: ENABL := 02h ending at cycle 42 (pixel 58)
    STORE_AT ENABL, $02, 42
    sta WSYNC
    ; line 23: CTRLPF := 00h (1 pixel wide) ending at cycle 42 (pixel 58)
    STORE_AT CTRLPF, $00, 42
    sta WSYNC
    ; line 24: CTRLPF := 30h ending at cycle 40 (pixel 52), 1 pixel wide before
    STORE_AT CTRLPF, $30, 40
    sta WSYNC
    ; line 25: CTRLPF := 10h (2 pixels wide) ending at cycle 43 (pixel 61)
    STORE_AT CTRLPF, $10, 43
    sta WSYNC
    lda #$00
    sta ENABL
    sta CTRLPF
    sta GRP0
    lda #$02
    sta ENAM0
    sta WSYNC
    ; ---- RESMP0: missile 0 (1 pixel) at 41, player 0's counter at 57 (GRP0 = 00h)
    ; line 27: missile 0 to 41
    STROBE_AT RESM0, 35
    sta WSYNC
    ; line 28: RESMP0 := 00h while 00h, in the blank
    lda #$00
    sta RESMP0
    sta WSYNC
    ; line 29: RESMP0 := 02h in the blank
    lda #$02
    sta RESMP0
    sta WSYNC
    ; line 30: RESMP0 = 02h
    sta WSYNC
    ; line 31: RESMP0 := 00h in the blank, single width
    lda #$00
    sta RESMP0
    sta WSYNC
    ; line 32: the line after
    lda #$05
    sta NUSIZ0
    lda #$02
    sta RESMP0
    sta WSYNC
    ; line 33: NUSIZ0 = 05h, RESMP0 := 02h
    sta WSYNC
    ; line 34: RESMP0 := 00h in the blank, double width
    lda #$00
    sta RESMP0
    sta WSYNC
    ; line 35: the line after
    lda #$07
    sta NUSIZ0
    lda #$02
    sta RESMP0
    sta WSYNC
    ; line 36: NUSIZ0 = 07h, RESMP0 := 02h
    sta WSYNC
    ; line 37: RESMP0 := 00h in the blank, quad width
    lda #$00
    sta RESMP0
    sta WSYNC
    ; line 38: the line after
    lda #$00
    sta ENAM0
    sta NUSIZ0
    sta GRP0
    lda #$04
    sta NUSIZ1
    lda #$FF
    sta GRP1
    lda #$80
    sta HMP1
    sta WSYNC
    ; ---- Player 1 at 135 with a copy 64 on (NUSIZ1 = 04h), HMP1 = 80h
    ; line 39: player 1 to 135
    STROBE_AT RESP1, 66
    ; lines 40-45: HMOVE ending at cycle 3 on every line
    ldx #6
MoveRight:
    sta WSYNC
    sta HMOVE
    dex
    bne MoveRight
    sta WSYNC
    ; line 46: no HMOVE
    lda #$00
    sta GRP1
    sta NUSIZ1
    lda #$FF
    sta GRP0
    lda #$02
    sta COLUBK
    sta WSYNC
    ; ---- HMCLR soon after HMOVE, HMOVE late in the blank; COLUBK = 02h. Each case begins
    ; with a line whose HMOVE clears every object's motion (all HMxx 0), player 0 put at 57 and
    ; HMP0 := 70h after that; then the case's line and the line after it.
    MAC CLEAN_MOTION
        sta HMCLR
        sta HMOVE             ; ends at cycle 6
        STROBE_AT RESP0, 40 - 6
        lda #$70
        sta HMP0
        sta WSYNC
    ENDM
    ; line 48: HMOVE ending at cycle 3, HMCLR at 18; line 49: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 15
    sta WSYNC
    sta WSYNC
    ; line 51: HMCLR at 19; line 52: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 16
    sta WSYNC
    sta WSYNC
    ; line 54: HMCLR at 20; line 55: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 17
    sta WSYNC
    sta WSYNC
    ; line 57: HMCLR at 21; line 58: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 18
    sta WSYNC
    sta WSYNC
    ; line 60: HMCLR at 22; line 61: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 19
    sta WSYNC
    sta WSYNC
    ; line 63: HMCLR at 23; line 64: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 20
    sta WSYNC
    sta WSYNC
    ; line 66: HMCLR at 24; line 67: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 21
    sta WSYNC
    sta WSYNC
    ; line 69: HMCLR at 25; line 70: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 22
    sta WSYNC
    sta WSYNC
    ; line 72: HMCLR at 26; line 73: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 23
    sta WSYNC
    sta WSYNC
    ; line 75: HMCLR at 27; line 76: the line after
    CLEAN_MOTION
    sta HMOVE
    STROBE_AT HMCLR, 24
    sta WSYNC
    sta WSYNC
    ; line 78: HMOVE ending at cycle 22, HMP0 = 70h; line 79: the line after
    CLEAN_MOTION
    STROBE_AT HMOVE, 22
    sta WSYNC
    sta WSYNC
    ; line 81: HMOVE ending at cycle 21; line 82: the line after
    CLEAN_MOTION
    STROBE_AT HMOVE, 21
    sta WSYNC
    sta WSYNC
    ; line 84: HMOVE ending at cycle 20; line 85: the line after
    CLEAN_MOTION
    STROBE_AT HMOVE, 20
    sta WSYNC
    sta WSYNC
    ; line 87: HMOVE ending at cycle 3 with HMCLR at 6: the marks cleared in time
    CLEAN_MOTION
    sta HMOVE
    sta HMCLR
    sta WSYNC
    sta WSYNC
    lda #$00
    sta GRP0
    sta COLUBK
    sta HMCLR
    sta WSYNC
    ; the rest of the picture
    MARKED_FRAME_END

    CART_VECTORS Reset, Reset
