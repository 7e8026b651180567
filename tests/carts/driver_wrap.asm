; Objects that run past the right edge of a line, and the HMOVE bar. An object's counter and
; graphics stand still in the horizontal blank (but for HMOVE's extra clocks), so a copy that
; runs past pixel 159 goes on at the start of the next line, with the registers as they stand
; there; an HMOVE stored in the horizontal blank blacks out the first 8 pixels
; of its line. Every line but the first begins at cycle 0; a store ending at cycle e acts at
; pixel 3e - 69.
;
;   299  set-up: background 44h, missile 0 8 pixels wide (NUSIZ0 = 30h) in 46h, enabled at
;        pixel 60, after its power-on position 0 was passed; player 1 in 86h with two copies
;        64 pixels apart (NUSIZ1 = 04h), no graphics yet; HMP1 = F0h (one pixel right)
;   298  missile 0 at 0-7; RESP1 ending at cycle 54 puts player 1 at 99, RESM0 ending at cycle
;        74 puts missile 0 at 158 (both from the next line on); the WSYNC after it falls into
;        the next line
;   297  the WSYNC in the horizontal blank; missile 0 at 158-159, its pixels 160-165 wait past
;        the edge
;   296  HMOVE in the horizontal blank: the HMOVE bar, pixels 0-7 black; ENAM0 = 0 in the
;        blank, so the missile's rest is not drawn. Player 1 moved to 100, GRP1 = 80h: a copy
;        at 100 and one at 164, past the edge. Missile 0 at 158 again, not enabled
;   295  player 1's second copy at 4, its first at 100; HMCLR, ENAM0 = 02h in the blank, so
;        the rest of the missile begun at 158 shows at 0-5, over player 1 at 4; an HMOVE at
;        pixel 0, in the visible part: no bar. Missile 0 at 158 again
;   294  missile 0's pixels 0-5 with player 1's copy at 4 under them: missile 0 shows (it has
;        priority) and the two collide there; CXM0P read at pixel 9 is kept at Collided
;   293  VSYNC ends the frame

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Scratch         ds 1
Collided        ds 1

    SEG code
    ORG $F000
Reset:
    sei
    cld
    ldx #$FF
    txs
    lda #$44
    sta COLUBK
    lda #$46
    sta COLUP0
    lda #$86
    sta COLUP1
    lda #$30
    sta NUSIZ0
    lda #$04
    sta NUSIZ1
    lda #$F0
    sta HMP1
    lda #$02
    sta ENAM0                   ; ends at cycle 43: pixel 60
    sta WSYNC                   ; line 299 ends

    REPEAT 24
    nop
    REPEND
    lda Scratch
    sta RESP1                   ; ends at cycle 54: player 1 at 3 * 54 - 63 = 99
    REPEAT 7
    nop
    REPEND
    lda Scratch
    sta RESM0                   ; ends at cycle 74: missile 0 at 3 * 74 - 64 = 158
    sta WSYNC                   ; predicted to end at 77: runs in the next line's blank

    sta HMOVE                   ; line 296, in the horizontal blank
    lda #$80
    sta GRP1
    lda #0
    sta ENAM0
    sta WSYNC                   ; line 296 ends

    sta HMCLR
    lda #$02
    sta ENAM0
    REPEAT 6
    nop
    REPEND
    sta HMOVE                   ; ends at cycle 23: pixel 0
    sta WSYNC                   ; line 295 ends

    sta CXCLR
    REPEAT 10
    nop
    REPEND
    lda CXM0P                   ; ends at cycle 26: pixel 9
    sta Collided
    sta WSYNC                   ; line 294 ends

    lda #2
    sta VSYNC                   ; line 293 ends the frame
Halt:
    jmp Halt

    CART_VECTORS Reset, Reset
