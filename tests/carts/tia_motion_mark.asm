; An object whose HMOVE motion mark stays set: after an HMOVE ending at cycle 3 with HMP0 = HMM0
; = 70h, an HMCLR ending at cycle 20 leaves player 0's and missile 0's marks set, so each takes an
; extra clock every 4 clocks of every later blank (17 a line) until the next HMOVE. The counter
; then runs through a decode in the blank: the copy it begins there goes on at the start of the
; line, its first pixels stepped on unseen by the rest of the extra clocks. Player 0 (1Eh) and
; missile 0 start each case at 57 and 74; the background is 00h. The pixels that the console
; shows are written in the tests (tests/driver/console_test.cpp), each line found by its
; distance from the marker line (COLUBK = 0Eh across the line).

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "timing.inc"

    ; MARK_CASE nusiz, grp0, enam0: player 0 (and missile 0) at 57 on a line whose HMOVE clears
    ; every motion; then HMP0 = 70h, HMOVE ending at cycle 3 and HMCLR at 20 (the mark stays
    ; set); then 4 lines to look at; then an HMOVE that ends the motion, and a blank line.
    MAC MARK_CASE
        lda #{1}
        sta NUSIZ0
        lda #{2}
        sta GRP0
        lda #{3}
        sta ENAM0
        sta HMCLR
        sta HMOVE               ; ends at cycle 21
        STROBE_AT RESP0, 40 - 21
        STROBE_AT RESM0, 46 - 40
        lda #$70
        sta HMP0
        sta HMM0
        sta WSYNC
        ; line 1
        sta HMOVE
        STROBE_AT HMCLR, 17
        sta WSYNC
        sta WSYNC
        sta WSYNC
        sta WSYNC
        sta WSYNC
        ; line 6: HMOVE at 3 ends the motion (all HMxx 0)
        sta HMOVE
        lda #0
        sta GRP0
        sta ENAM0
        sta WSYNC
        sta WSYNC
    ENDM

    SEG code
    ORG $F000
Reset:
    CLEAN_START
Frame:
    MARKED_FRAME_START
    lda #$00
    sta COLUBK
    sta WSYNC
    ; rows 2-9: single width, GRP0 = AAh; 10-17: quad width; 18-25: three close copies;
    ; 26-33: missile 0 8 pixels wide; 34-41: double width, GRP0 = F0h
    MARK_CASE $00, $AA, $00
    MARK_CASE $07, $AA, $00
    MARK_CASE $03, $AA, $00
    MARK_CASE $30, $00, $02
    MARK_CASE $05, $F0, $00
    MARKED_FRAME_END

    CART_VECTORS Reset, Reset
