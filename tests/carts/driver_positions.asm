; Objects placed and moved in the middle of a line, one line for each rule. Every line but the
; first begins at cycle 0, after a WSYNC; a store ending at cycle e acts at pixel 3e - 68.
;
;   299  set-up: background 44h, the ball (1 pixel, 1Eh) enabled at its power-on position 0,
;        player 0 in 46h, HMBL = 80h (eight pixels right)
;   298  the ball shows at 0; RESBL ending at cycle 43 acts at pixel 61 and starts the ball
;        at 65 in this same line: it shows again. GRP0 := 80h at pixel 76, after player 0's
;        copy at 0 was passed: no player in this line (its decode at 155 starts the copy that
;        shows at 0 of the next line)
;   297  player 0 at 0 and the ball at 65; RESP0 ending at cycle 43 (pixel 61) puts player 0
;        at 66, but only from the next line on: nothing at 66 here
;   296  player 0 at 66, the ball at 65; HMOVE ending at cycle 46 (pixel 70) sends its extra
;        clocks in the visible part, where the counters run anyway: nothing moves
;   295  the same
;   294  VSYNC ends the frame

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Scratch         ds 1

    SEG code
    ORG $F000
Reset:
    sei
    cld
    ldx #$FF
    txs
    lda #$44
    sta COLUBK
    lda #$1E
    sta COLUPF
    lda #$46
    sta COLUP0
    lda #$80
    sta HMBL
    lda #$02
    sta ENABL
    sta WSYNC                   ; line 299 ends

    REPEAT 20
    nop
    REPEND
    sta RESBL                   ; ends at cycle 43: pixel 60, ball at 65
    lda #$80
    sta GRP0                    ; ends at cycle 48: pixel 75
    sta WSYNC                   ; line 298 ends

    REPEAT 20
    nop
    REPEND
    sta RESP0                   ; ends at cycle 43: pixel 60, player 0 at 66
    sta WSYNC                   ; line 297 ends

    REPEAT 20
    nop
    REPEND
    lda Scratch
    sta HMOVE                   ; ends at cycle 46: pixel 69, ball at 73
    sta WSYNC                   ; line 296 ends

    sta WSYNC                   ; line 295 ends

    lda #2
    sta VSYNC                   ; line 294 ends the frame
Halt:
    jmp Halt

    CART_VECTORS Reset, Reset
