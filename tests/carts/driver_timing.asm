; One line for each timing rule of the driver; every line but the first begins at cycle 0
; (after a WSYNC, or after a line that used exactly 76 cycles). The frame ends with a VSYNC
; written in the middle of line 287, whose rest becomes line 299 of the next frame. A COLUBK
; store ending at cycle e shows from pixel 3e - 68; the probe sees the register images exactly.
;
;   299  continues the line of the VSYNC: jmp runs in the blank (cycle 38), then COLUBK 32h
;        at pixel 55 and 34h at pixel 70 (on the first whole frame, 34h from pixel 0)
;   298  COLUBK store ending at cycle 22: in the horizontal blank, 22h from pixel 0
;   297  COLUBK store ending at cycle 23: at pixel 1, 24h from pixel 1
;   296  VBLANK on, ending at cycle 76: at pixel 160, after the line's last pixel, blanking
;        the line, which is used up
;   295  VBLANK off, predicted to end at 77: not in this line, which stays blank
;   294  ... it runs first in this line's blank: the line is shown
;   293  a last store ending at cycle 75 (pixel 157, 2Ah) leaves the count at -1
;   292  so the store that would end at 52 counting from 0 ends at 51: 2Ch at pixel 85
;   291  TIM1T := 100, then WSYNC ending at cycle 20: the line is 2Ch throughout, and the
;        timer gets the 56 cycles left: 100 - 4 - 10 - 4 - 56 = 26
;   290  2Eh from pixel 0; INTIM, read in the last cycle of a load 8 cycles on, gives 18,
;        kept at TimerAfterWsync
;   289  VBLANK on at pixel 66: the whole line blank
;   288  VBLANK off at pixel 66: the whole line shown, 2Eh
;   287  VSYNC ending at cycle 35 ends the frame

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
TimerAfterWsync ds 1

    SEG code
    ORG $F000
Reset:
    ldx #$32
    lda #2
    sta VSYNC               ; the first frame ends at once
Top:
    stx COLUBK
    lda #$34
    sta COLUBK
    lda #0
    sta VSYNC
    sta WSYNC               ; ends line 299

Ends22:
    REPEAT 8
    nop
    REPEND
    lda #$22
Store22:
    sta.w COLUBK            ; 16 + 2 + 4 = 22
    sta WSYNC

Ends23:
    REPEAT 9
    nop
    REPEND
    lda #$24
Store23:
    sta COLUBK              ; 18 + 2 + 3 = 23
    sta WSYNC

Ends76:
    REPEAT 35
    nop
    REPEND
    lda #2
Store76:
    sta.w VBLANK            ; 70 + 2 + 4 = 76, no WSYNC: the line is used up

Ends77:
    REPEAT 36
    nop
    REPEND
    lda #0
Store77:
    sta VBLANK              ; 74 + 3 = 77: first in the next line, from -2 to 1
    sta WSYNC

Ends75:
    lda #$2A
    REPEAT 35
    nop
    REPEND
    sta COLUBK              ; 2 + 70 + 3 = 75
Carried:
    lda #$2C                ; predicted at 77: first in the next line, from -1 to 1
    REPEAT 23
    nop
    REPEND
    sta.w COLUBK            ; 1 + 46 + 4 = 51: pixel 84
    sta WSYNC

WsyncAt20:
    lda #100
    sta TIM1T               ; 6
    REPEAT 5
    nop
    REPEND
    sta.w WSYNC             ; 16 + 4 = 20
    lda #$2E
    sta COLUBK              ; in the blank of line 290
    lda INTIM
    sta TimerAfterWsync
    sta WSYNC

    REPEAT 20
    nop
    REPEND
    lda #2
    sta VBLANK              ; 40 + 2 + 3 = 45: pixel 66
    sta WSYNC

    REPEAT 20
    nop
    REPEND
    lda #0
    sta VBLANK
    sta WSYNC

    REPEAT 15
    nop
    REPEND
    lda #2
    sta VSYNC               ; 30 + 2 + 3 = 35
Again:
    jmp Top

    CART_VECTORS Reset, Reset
