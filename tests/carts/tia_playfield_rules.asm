; The playfield's rules as the console follows them at the colour clock: score mode's colours
; and priority, CTRLPF stored in the middle of a line, COLUPF stored inside a block. The pixels
; that the console shows are written in the tests (tests/driver/console_test.cpp), each line
; found by its distance from the marker line (COLUBK = 0Eh across the line).
; Every test line begins at cycle 0, after a WSYNC, with its registers set up by the line
; before; a store ending at cycle e takes effect at pixel 3e - 68. Player 0 is 1Eh, player 1
; 44h, the playfield and the ball 3Ah, the background 00h.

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
    ; ---- Score mode: player 1 at 60 in the left half's playfield, player 0 at 129 in the
    ; right half's; the playfield on at 0-15, 48-95 and 128-159
    lda #$F0
    sta PF0
    lda #$00
    sta PF1
    lda #$FF
    sta PF2
    sta GRP0
    sta GRP1
    SLEEP 12
    sta RESP1                 ; ends at cycle 41: player 1 at 60
    SLEEP 20
    sta RESP0                 ; ends at cycle 64: player 0 at 129
    sta WSYNC
    ; line 2: CTRLPF = 00h
    lda #$00
    sta CTRLPF
    sta WSYNC
    ; line 3: CTRLPF = 02h, score mode
    lda #$02
    sta CTRLPF
    sta WSYNC
    ; line 4: CTRLPF = 04h, the playfield over the players
    lda #$04
    sta CTRLPF
    sta WSYNC
    ; line 5: CTRLPF = 06h, score mode and the playfield over the players
    lda #$06
    sta CTRLPF
    sta WSYNC
    ; line 6: CTRLPF = 03h, score mode with the playfield reflected
    lda #$03
    sta CTRLPF
    sta WSYNC
    ; ---- The ball, 8 pixels wide, at 59 in the left half's playfield; no players
    lda #$00
    sta GRP0
    sta GRP1
    lda #$02
    sta ENABL
    lda #$30
    sta CTRLPF
    SLEEP 20
    sta RESBL                 ; ends at cycle 41: the ball at 59
    sta WSYNC
    ; line 8: CTRLPF = 30h
    sta WSYNC
    ; line 9: CTRLPF = 32h, score mode
    lda #$32
    sta CTRLPF
    sta WSYNC
    ; line 10: CTRLPF = 36h
    lda #$36
    sta CTRLPF
    sta WSYNC
    lda #$32
    sta CTRLPF
    lda #$FF
    sta GRP0
    SLEEP 55
    sta RESBL                 ; ends at cycle 68: the ball at 140
    sta WSYNC
    ; line 12: CTRLPF = 32h, the ball at 140 in the right half's playfield, player 0 at 129
    sta WSYNC
    ; ---- Score mode without the playfield under player 1 (quad width, 22-53) and the ball
    ; (38-45): PF2 = 00h
    lda #$00
    sta GRP0
    sta PF2
    lda #$07
    sta NUSIZ1
    lda #$FF
    sta GRP1
    SLEEP 7
    sta RESP1                 ; ends at cycle 28: player 1 at 22
    SLEEP 3
    sta RESBL                 ; ends at cycle 34: the ball at 38
    sta WSYNC
    ; line 14: CTRLPF = 32h
    sta WSYNC
    ; line 15: CTRLPF = 36h
    lda #$36
    sta CTRLPF
    sta WSYNC
    ; ---- CTRLPF D0 (reflect) stored in the middle of a line, cleared again on the line
    ; after; PF0 = F0h, PF1 = PF2 = 00h: the playfield at 0-15 and 80-95, reflected 144-159
    lda #$00
    sta ENABL
    sta GRP1
    sta NUSIZ1
    sta CTRLPF
    sta WSYNC
    ; line 17: CTRLPF := 01h ending at cycle 40 (pixel 52)
    STORE_AT CTRLPF, $01, 40
    sta WSYNC
    lda #$00
    sta CTRLPF
    sta WSYNC
    ; line 19: CTRLPF := 01h ending at cycle 49 (pixel 79)
    STORE_AT CTRLPF, $01, 49
    sta WSYNC
    lda #$00
    sta CTRLPF
    sta WSYNC
    ; line 21: CTRLPF := 01h ending at cycle 50 (pixel 82)
    STORE_AT CTRLPF, $01, 50
    sta WSYNC
    ; line 22: CTRLPF = 01h from the line before
    sta WSYNC
    ; line 23: CTRLPF := 00h ending at cycle 49 (pixel 79)
    STORE_AT CTRLPF, $00, 49
    sta WSYNC
    lda #$01
    sta CTRLPF
    sta WSYNC
    ; line 25: CTRLPF := 00h ending at cycle 50 (pixel 82)
    STORE_AT CTRLPF, $00, 50
    sta WSYNC
    ; line 26: CTRLPF = 00h from the line before
    sta WSYNC
    ; ---- CTRLPF D2 (priority) and D1 (score) stored in the middle of a line; PF2 = FFh (the
    ; playfield at 48-79 and 128-159), player 0 at 57 over it
    lda #$00
    sta PF0
    lda #$FF
    sta PF2
    sta GRP0
    SLEEP 24
    sta RESP0                 ; ends at cycle 40: player 0 at 57
    sta WSYNC
    ; line 28: CTRLPF := 04h ending at cycle 42 (pixel 58)
    STORE_AT CTRLPF, $04, 42
    sta WSYNC
    lda #$00
    sta CTRLPF
    sta WSYNC
    ; line 30: CTRLPF := 04h ending at cycle 43 (pixel 61)
    STORE_AT CTRLPF, $04, 43
    sta WSYNC
    lda #$00
    sta CTRLPF
    sta WSYNC
    ; line 32: CTRLPF := 02h ending at cycle 43 (pixel 61)
    STORE_AT CTRLPF, $02, 43
    sta WSYNC
    lda #$00
    sta CTRLPF
    sta WSYNC
    ; line 34: CTRLPF := 02h ending at cycle 38 (pixel 46)
    STORE_AT CTRLPF, $02, 38
    sta WSYNC
    lda #$00
    sta CTRLPF
    ; ---- COLUPF stored inside the first blocks; PF0 = F0h: the playfield at 0-15, 80-95
    lda #$F0
    sta PF0
    lda #$00
    sta PF2
    sta GRP0
    sta WSYNC
    ; line 36: COLUPF := 86h ending at cycle 25 (pixel 7)
    STORE_AT COLUPF, $86, 25
    sta WSYNC
    lda #$3A
    sta COLUPF
    sta WSYNC
    ; line 38: COLUPF := 86h ending at cycle 26 (pixel 10)
    STORE_AT COLUPF, $86, 26
    sta WSYNC
    lda #$3A
    sta COLUPF
    sta WSYNC
    ; line 40: COLUPF := 86h ending at cycle 27 (pixel 13)
    STORE_AT COLUPF, $86, 27
    sta WSYNC
    lda #$3A
    sta COLUPF
    lda #$02
    sta CTRLPF
    sta WSYNC
    ; line 42: COLUP0 := 86h ending at cycle 26 (pixel 10) in score mode
    STORE_AT COLUP0, $86, 26
    sta WSYNC
    lda #$1E
    sta COLUP0
    lda #$00
    sta CTRLPF
    sta PF0
    sta WSYNC
    ; the rest of the picture
    MARKED_FRAME_END

    CART_VECTORS Reset, Reset
