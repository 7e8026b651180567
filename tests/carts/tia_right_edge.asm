; A copy that runs past the right edge of a line: its counter and graphics stand still in the
; horizontal blank, but for HMOVE's extra clocks, which step its graphics on unseen; the rest of
; it shows where the counter runs again (pixel 0, or 8 under the HMOVE bar), with GRP0 and NUSIZ0
; as they stand then. Player 0 (1Eh) is put at 156 (its decode at 151) on line 0 of each case,
; by RESP0 ending at cycle 73; its copy on line 1 runs past the edge. The pixels that the console
; shows are written in the tests (tests/driver/console_test.cpp), each line found by its distance
; from the marker line (COLUBK = 0Eh across the line). The background is 02h, the bar 00h.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "timing.inc"

    ; EDGE_CASE nusiz, graphics, hmp0, mode: player 0 to 156 (decode at 151) on line 0, its copy
    ; on line 1 runs past the edge; mode 0 no HMOVE, 1 HMOVE ending at cycle 3 of line 2,
    ; 2 HMOVE ending at cycle 75 of line 1
    MAC EDGE_CASE
        lda #{1}
        sta NUSIZ0
        lda #{2}
        sta GRP0
        lda #{3}
        sta HMP0
        STROBE_AT RESP0, 73 - 15
        nop
        nop                     ; line 1, cycle 1
      IF {4} == 2
        STROBE_AT HMOVE, 74
        sta WSYNC               ; stores in line 2, which it ends
      ELSE
        sta WSYNC
        ; line 2
       IF {4} == 1
        sta HMOVE
       ENDIF
        sta WSYNC
      ENDIF
        ; line 3
        sta WSYNC
        ; line 4
        lda #0
        sta GRP0
        sta HMCLR
        sta WSYNC
    ENDM


    ; EDGE_PLAIN nusiz, graphics: the same placing, then 4 lines with nothing stored, a line
    ; clearing GRP0 and one more; the next case stores NUSIZ0 and GRP0 in the blank of its line 0
    MAC EDGE_PLAIN
        lda #{1}
        sta NUSIZ0
        lda #{2}
        sta GRP0
        STROBE_AT RESP0, 73 - 10
        nop
        nop                     ; line 1, cycle 1
        sta WSYNC
        sta WSYNC
        sta WSYNC
        sta WSYNC
        lda #0
        sta GRP0
        sta WSYNC
        sta WSYNC
    ENDM

    SEG code
    ORG $F000
Reset:
    CLEAN_START
Frame:
    MARKED_FRAME_START
    ; marker line 0: COLUBK = 0Eh
    lda #$02
    sta COLUBK
    sta WSYNC
    ; rows 2-6: NUSIZ0 = 00h, GRP0 = 0Fh, HMP0 = 00h, no HMOVE
    EDGE_CASE $00, $0F, $00, 0
    ; rows 7-11: NUSIZ0 = 07h, GRP0 = AAh, HMP0 = 00h, no HMOVE
    EDGE_CASE $07, $AA, $00, 0
    ; rows 12-16: NUSIZ0 = 00h, GRP0 = 0Fh, HMP0 = 00h, HMOVE ending at cycle 3 of line 2
    EDGE_CASE $00, $0F, $00, 1
    ; rows 17-21: NUSIZ0 = 00h, GRP0 = 0Fh, HMP0 = 80h, HMOVE ending at cycle 3 of line 2
    EDGE_CASE $00, $0F, $80, 1
    ; rows 22-26: NUSIZ0 = 00h, GRP0 = 0Fh, HMP0 = 70h, HMOVE ending at cycle 3 of line 2
    EDGE_CASE $00, $0F, $70, 1
    ; rows 27-31: NUSIZ0 = 07h, GRP0 = AAh, HMP0 = 00h, HMOVE ending at cycle 3 of line 2
    EDGE_CASE $07, $AA, $00, 1
    ; rows 32-36: NUSIZ0 = 07h, GRP0 = AAh, HMP0 = 80h, HMOVE ending at cycle 3 of line 2
    EDGE_CASE $07, $AA, $80, 1
    ; rows 37-41: NUSIZ0 = 07h, GRP0 = AAh, HMP0 = 70h, HMOVE ending at cycle 3 of line 2
    EDGE_CASE $07, $AA, $70, 1
    ; rows 42-46: NUSIZ0 = 07h, GRP0 = AAh, HMP0 = C0h, HMOVE ending at cycle 3 of line 2
    EDGE_CASE $07, $AA, $C0, 1
    ; rows 47-51: NUSIZ0 = 00h, GRP0 = 0Fh, HMP0 = 80h, HMOVE ending at cycle 75 of line 1
    EDGE_CASE $00, $0F, $80, 2
    ; rows 52-56: NUSIZ0 = 00h, GRP0 = 0Fh, HMP0 = 00h, HMOVE ending at cycle 75 of line 1
    EDGE_CASE $00, $0F, $00, 2
    ; rows 57-61: NUSIZ0 = 07h, GRP0 = AAh, HMP0 = 80h, HMOVE ending at cycle 75 of line 1
    EDGE_CASE $07, $AA, $80, 2
    ; rows 62-66: NUSIZ0 = 07h, GRP0 = AAh, HMP0 = 00h, HMOVE ending at cycle 75 of line 1
    EDGE_CASE $07, $AA, $00, 2
    ; rows 67-73: NUSIZ0 = 07h, GRP0 = AAh, stored in the blank of line 0
    EDGE_PLAIN $07, $AA
    ; rows 74-80: NUSIZ0 = 05h, GRP0 = AAh, stored in the blank of line 0
    EDGE_PLAIN $05, $AA
    ; rows 81-87: NUSIZ0 = 00h, GRP0 = 0Fh, stored in the blank of line 0
    EDGE_PLAIN $00, $0F
    ; rows 88-94: NUSIZ0 = 07h, GRP0 = FFh, stored in the blank of line 0
    EDGE_PLAIN $07, $FF
    ; rows 95-101: NUSIZ0 = 05h, GRP0 = FFh, stored in the blank of line 0
    EDGE_PLAIN $05, $FF
    ; the rest of the picture
    MARKED_FRAME_END

    CART_VECTORS Reset, Reset
