; The frame driver draws a line in spans, as late as it can. This frame makes each of the
; things that must bring the picture up to the beam happen after a long stretch of pixels that
; no TIA access has drawn yet, where drawing too late would show. The first frame after reset,
; line by line (every line after 299 starts at cycle 0, after a WSYNC):
;
;   298  the ball (8 pixels, colour 0) first at its power-on position 0, then, after RESBL at
;        pixel 37, again at 41 in the same line, over a background of 44h: colour 0 is a
;        colour like any other, so pixels 0-7 and 41-48 show the ball's 0
;
;   295  a collision latch read twice in one line: at pixel 40, before the two players meet
;        (RAM 81h gets 37h: D5-D0 keep the operand byte on the bus), and at pixel 124, after
;        they met at 99-106 (RAM 82h gets B7h)
;
;   293  RESP0 at pixel 37 places player 0 at 42 from the next line on; its +16 copy at 58
;        shows in this line already
;
;   292  player 0 (two close copies at 42 and 58, GRP0 = F0h) has its graphics shifted in
;        place by ASL GRP0 at pixel 49, between the copies: the second copy shows E0h
;
;   290  the stack moved to 1Fh (ENABL's image), and PHP at pixel 43 disables the ball (Z
;        clear) in the middle of its copy at 41: pixels 41-42 show it, the rest does not,
;        and in the next line it is gone
;
;   288  BRK at pixel 85 with the playfield on: the frame ends there, pixels 0-84 drawn
;
; The BRK vector leads back to the start of the frame. The next frame runs the same code from
; cycle 51 of a line, so its lines come one line lower.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Scratch         ds 1
EarlyLatch      ds 1
LateLatch       ds 1

    SEG code
    ORG $F000
Reset:
Frame:
    ldx #$FF
    txs
    lda #0
    sta VBLANK
    sta PF0
    sta PF1
    sta PF2
    sta COLUPF                  ; the ball's colour: 0
    sta GRP0
    sta GRP1
    lda #$44
    sta COLUBK
    lda #$30                    ; ball 8 pixels wide
    sta CTRLPF
    lda #$02
    sta ENABL
    sta WSYNC
    ; RESBL ends at cycle 35, so the ball starts at 3 * 35 - 64 = 41, ahead of the beam.
    REPEAT 16
    nop
    REPEND
    sta RESBL
    sta WSYNC

    ; Players for the collision: player 0 double width at 91-106, player 1 at 99-106.
    lda #$FF
    sta GRP0
    sta GRP1
    lda #$05
    sta NUSIZ0
    lda #0
    sta ENABL
    sta NUSIZ1
    sta WSYNC
    ; RESP0 ends at cycle 51 (3 * 51 - 63 = 90), RESP1 at 54 (99).
    REPEAT 24
    nop
    REPEND
    sta RESP0
    sta RESP1
    sta WSYNC
    ; The latches cleared in the blank, read at pixel 40 and again at 124.
    sta CXCLR                   ; ends at cycle 3
    REPEAT 15
    nop
    REPEND
    lda CXPPMM                  ; ends at cycle 36: pixel 40
    sta EarlyLatch
    REPEAT 11
    nop
    REPEND
    lda CXPPMM                  ; ends at cycle 64: pixel 124
    sta LateLatch
    sta WSYNC

    ; Player 0 as two close copies of F0h, placed by RESP0 at cycle 35: pixels 42 and 58.
    lda #0
    sta GRP1
    lda #$01
    sta NUSIZ0
    lda #$F0
    sta GRP0
    sta WSYNC
    REPEAT 16
    nop
    REPEND
    sta RESP0                   ; ends at cycle 35
    sta WSYNC
    ; The image shifted in place, without the register handler, between the copies.
    REPEAT 17
    nop
    REPEND
    asl GRP0                    ; ends at cycle 39: pixel 49
    sta WSYNC

    ; The ball again, now with colour 1Eh, and the stack in the TIA's page.
    lda #0
    sta GRP0
    lda #$1E
    sta COLUPF
    lda #$02
    sta ENABL
    sta WSYNC
    ; PHP writes P (Z clear: D1 clear) into ENABL's image after the ball at 41 was passed.
    ldx #ENABL                  ; the stack at 1Fh
    txs
    lda #1
    REPEAT 14
    nop
    REPEND
    php                         ; ends at cycle 37: pixel 43
    ldx #$FF
    txs
    sta WSYNC

    ; The playfield on, and the frame abandoned by BRK in the middle of a line.
    lda #$FF
    sta PF1
    sta WSYNC
    REPEAT 22
    nop
    REPEND
    brk                         ; ends at cycle 51: pixel 85
    nop

    CART_VECTORS Reset, Frame
