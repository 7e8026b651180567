; A player's width changed by a NUSIZ0 store inside its copy, and just before it: single to
; double and quad, quad and double to single, quad to double, double to quad, each at several
; cycles, with GRP0 = FFh (the copy's extent) and AAh, F0h or 0Fh (which bit is drawn where).
; The pixels that the console shows are written in the tests (tests/driver/console_test.cpp),
; each line found by its distance from the marker line (COLUBK = 0Eh across the line).
; Every line begins at cycle 0, after a WSYNC; a store ending at cycle e takes effect at pixel
; 3e - 68. Player 0 (1Eh) stands at 57 at single width (its decode at 52), at 58 at double and
; quad width; the background is 00h. Each case line sets its width and graphics in the blank.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "timing.inc"

    ; WIDTH_CASE width before, width after, graphics, cycle at which the store ends
    MAC WIDTH_CASE
        lda #{1}
        sta NUSIZ0
        lda #{3}
        sta GRP0
        lda #{2}
        SLEEP {4} - 15
        sta NUSIZ0
        sta WSYNC
    ENDM

    SEG code
    ORG $F000
Reset:
    CLEAN_START
Frame:
    MARKED_FRAME_START
    ; marker line 0: COLUBK = 0Eh
    lda #$00
    sta COLUBK
    sta WSYNC
    ; line 2: player 0 to 57
    STROBE_AT RESP0, 40
    sta WSYNC
    ; row 3: single to double (05h) ending at cycle 41 (pixel 55), GRP0 = FFh
    WIDTH_CASE $00, $05, $FF, 41
    ; row 4: single to double (05h) ending at cycle 42 (pixel 58), GRP0 = FFh
    WIDTH_CASE $00, $05, $FF, 42
    ; row 5: single to double (05h) ending at cycle 43 (pixel 61), GRP0 = FFh
    WIDTH_CASE $00, $05, $FF, 43
    ; row 6: single to double (05h) ending at cycle 44 (pixel 64), GRP0 = FFh
    WIDTH_CASE $00, $05, $FF, 44
    ; row 7: single to double (05h) ending at cycle 41 (pixel 55), GRP0 = AAh
    WIDTH_CASE $00, $05, $AA, 41
    ; row 8: single to double (05h) ending at cycle 42 (pixel 58), GRP0 = AAh
    WIDTH_CASE $00, $05, $AA, 42
    ; row 9: single to double (05h) ending at cycle 43 (pixel 61), GRP0 = AAh
    WIDTH_CASE $00, $05, $AA, 43
    ; row 10: single to double (05h) ending at cycle 44 (pixel 64), GRP0 = AAh
    WIDTH_CASE $00, $05, $AA, 44
    ; row 11: single to quad (07h) ending at cycle 41 (pixel 55), GRP0 = FFh
    WIDTH_CASE $00, $07, $FF, 41
    ; row 12: single to quad (07h) ending at cycle 42 (pixel 58), GRP0 = FFh
    WIDTH_CASE $00, $07, $FF, 42
    ; row 13: single to quad (07h) ending at cycle 43 (pixel 61), GRP0 = FFh
    WIDTH_CASE $00, $07, $FF, 43
    ; row 14: single to quad (07h) ending at cycle 44 (pixel 64), GRP0 = FFh
    WIDTH_CASE $00, $07, $FF, 44
    ; row 15: single to quad (07h) ending at cycle 41 (pixel 55), GRP0 = AAh
    WIDTH_CASE $00, $07, $AA, 41
    ; row 16: single to quad (07h) ending at cycle 42 (pixel 58), GRP0 = AAh
    WIDTH_CASE $00, $07, $AA, 42
    ; row 17: single to quad (07h) ending at cycle 43 (pixel 61), GRP0 = AAh
    WIDTH_CASE $00, $07, $AA, 43
    ; row 18: single to quad (07h) ending at cycle 44 (pixel 64), GRP0 = AAh
    WIDTH_CASE $00, $07, $AA, 44
    ; row 19: quad to single (00h) ending at cycle 42 (pixel 58), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 42
    ; row 20: quad to single (00h) ending at cycle 43 (pixel 61), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 43
    ; row 21: quad to single (00h) ending at cycle 44 (pixel 64), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 44
    ; row 22: quad to single (00h) ending at cycle 46 (pixel 70), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 46
    ; row 23: quad to single (00h) ending at cycle 48 (pixel 76), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 48
    ; row 24: quad to single (00h) ending at cycle 50 (pixel 82), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 50
    ; row 25: quad to single (00h) ending at cycle 42 (pixel 58), GRP0 = AAh
    WIDTH_CASE $07, $00, $AA, 42
    ; row 26: quad to single (00h) ending at cycle 43 (pixel 61), GRP0 = AAh
    WIDTH_CASE $07, $00, $AA, 43
    ; row 27: quad to single (00h) ending at cycle 44 (pixel 64), GRP0 = AAh
    WIDTH_CASE $07, $00, $AA, 44
    ; row 28: quad to single (00h) ending at cycle 46 (pixel 70), GRP0 = AAh
    WIDTH_CASE $07, $00, $AA, 46
    ; row 29: quad to single (00h) ending at cycle 48 (pixel 76), GRP0 = AAh
    WIDTH_CASE $07, $00, $AA, 48
    ; row 30: quad to single (00h) ending at cycle 50 (pixel 82), GRP0 = AAh
    WIDTH_CASE $07, $00, $AA, 50
    ; row 31: quad to double (05h) ending at cycle 42 (pixel 58), GRP0 = FFh
    WIDTH_CASE $07, $05, $FF, 42
    ; row 32: quad to double (05h) ending at cycle 43 (pixel 61), GRP0 = FFh
    WIDTH_CASE $07, $05, $FF, 43
    ; row 33: quad to double (05h) ending at cycle 44 (pixel 64), GRP0 = FFh
    WIDTH_CASE $07, $05, $FF, 44
    ; row 34: quad to double (05h) ending at cycle 46 (pixel 70), GRP0 = FFh
    WIDTH_CASE $07, $05, $FF, 46
    ; row 35: quad to double (05h) ending at cycle 48 (pixel 76), GRP0 = FFh
    WIDTH_CASE $07, $05, $FF, 48
    ; row 36: quad to double (05h) ending at cycle 50 (pixel 82), GRP0 = FFh
    WIDTH_CASE $07, $05, $FF, 50
    ; row 37: double to single (00h) ending at cycle 42 (pixel 58), GRP0 = FFh
    WIDTH_CASE $05, $00, $FF, 42
    ; row 38: double to single (00h) ending at cycle 43 (pixel 61), GRP0 = FFh
    WIDTH_CASE $05, $00, $FF, 43
    ; row 39: double to single (00h) ending at cycle 44 (pixel 64), GRP0 = FFh
    WIDTH_CASE $05, $00, $FF, 44
    ; row 40: double to single (00h) ending at cycle 45 (pixel 67), GRP0 = FFh
    WIDTH_CASE $05, $00, $FF, 45
    ; row 41: double to single (00h) ending at cycle 46 (pixel 70), GRP0 = FFh
    WIDTH_CASE $05, $00, $FF, 46
    ; row 42: double to single (00h) ending at cycle 42 (pixel 58), GRP0 = AAh
    WIDTH_CASE $05, $00, $AA, 42
    ; row 43: double to single (00h) ending at cycle 43 (pixel 61), GRP0 = AAh
    WIDTH_CASE $05, $00, $AA, 43
    ; row 44: double to single (00h) ending at cycle 44 (pixel 64), GRP0 = AAh
    WIDTH_CASE $05, $00, $AA, 44
    ; row 45: double to single (00h) ending at cycle 45 (pixel 67), GRP0 = AAh
    WIDTH_CASE $05, $00, $AA, 45
    ; row 46: double to single (00h) ending at cycle 46 (pixel 70), GRP0 = AAh
    WIDTH_CASE $05, $00, $AA, 46
    ; row 47: double to quad (07h) ending at cycle 42 (pixel 58), GRP0 = FFh
    WIDTH_CASE $05, $07, $FF, 42
    ; row 48: double to quad (07h) ending at cycle 43 (pixel 61), GRP0 = FFh
    WIDTH_CASE $05, $07, $FF, 43
    ; row 49: double to quad (07h) ending at cycle 44 (pixel 64), GRP0 = FFh
    WIDTH_CASE $05, $07, $FF, 44
    ; row 50: double to quad (07h) ending at cycle 45 (pixel 67), GRP0 = FFh
    WIDTH_CASE $05, $07, $FF, 45
    ; row 51: double to quad (07h) ending at cycle 46 (pixel 70), GRP0 = FFh
    WIDTH_CASE $05, $07, $FF, 46
    ; row 52: double to quad (07h) ending at cycle 42 (pixel 58), GRP0 = AAh
    WIDTH_CASE $05, $07, $AA, 42
    ; row 53: double to quad (07h) ending at cycle 43 (pixel 61), GRP0 = AAh
    WIDTH_CASE $05, $07, $AA, 43
    ; row 54: double to quad (07h) ending at cycle 44 (pixel 64), GRP0 = AAh
    WIDTH_CASE $05, $07, $AA, 44
    ; row 55: double to quad (07h) ending at cycle 45 (pixel 67), GRP0 = AAh
    WIDTH_CASE $05, $07, $AA, 45
    ; row 56: double to quad (07h) ending at cycle 46 (pixel 70), GRP0 = AAh
    WIDTH_CASE $05, $07, $AA, 46
    ; row 57: single to quad (07h) ending at cycle 42 (pixel 58), GRP0 = F0h
    WIDTH_CASE $00, $07, $F0, 42
    ; row 58: single to quad (07h) ending at cycle 42 (pixel 58), GRP0 = 0Fh
    WIDTH_CASE $00, $07, $0F, 42
    ; row 59: single to quad (07h) ending at cycle 40 (pixel 52), GRP0 = F0h
    WIDTH_CASE $00, $07, $F0, 40
    ; row 60: single to quad (07h) ending at cycle 40 (pixel 52), GRP0 = FFh
    WIDTH_CASE $00, $07, $FF, 40
    ; row 61: single to quad (07h) ending at cycle 39 (pixel 49), GRP0 = FFh
    WIDTH_CASE $00, $07, $FF, 39
    ; row 62: single to double (05h) ending at cycle 40 (pixel 52), GRP0 = FFh
    WIDTH_CASE $00, $05, $FF, 40
    ; row 63: quad to single (00h) ending at cycle 40 (pixel 52), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 40
    ; row 64: quad to single (00h) ending at cycle 41 (pixel 55), GRP0 = FFh
    WIDTH_CASE $07, $00, $FF, 41
    ; row 65: double to single (00h) ending at cycle 41 (pixel 55), GRP0 = FFh
    WIDTH_CASE $05, $00, $FF, 41
    lda #$00
    sta GRP0
    sta NUSIZ0
    sta WSYNC
    ; the rest of the picture
    MARKED_FRAME_END

    CART_VECTORS Reset, Reset
