; A 262-line frame for the debugger's tests: every kind of condition has its instruction here.
;
; Placed once by the reset code (3e - 63 for a player, e the cycle at which RESxx ends):
;   player 0  RESP0 at cycle 35: pixel 42, GRP0 = FFh from the start (eight pixels, 42-49)
;   player 1  RESP1 at cycle 35 of the next line: pixel 42 too, GRP1 = 0 until the kernel's line
;             with Y = 100, which stores FFh to GRP1 in the horizontal blank: from that line on
;             the players overlap at 42-49 and CXPPMM D7 becomes set.
; Each frame: VSYNC, RAM 80h counted up (Counter), RAM 81h written with 05h (Same: changed only
; in the first frame), INPT4 read, the timer read until the vertical blank ends, then 192 lines
; of kernel, Y counting down from 192. Each kernel line begins with sixteen NOPs in a row; the
; last of them (MidKernel) ends at cycle 32, pixel 28. Then the overscan.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Counter     ds 1
Same        ds 1

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    lda #$1E
    sta COLUP0
    lda #$46
    sta COLUP1
    lda #$FF
    sta GRP0
    sta WSYNC
    REPEAT 16
    nop
    REPEND
    sta RESP0               ; ends at cycle 35
    sta WSYNC
    REPEAT 16
    nop
    REPEND
    sta RESP1               ; ends at cycle 35

Frame:
    VERTICAL_SYNC
    inc Counter
    lda #$05
    sta Same
ReadFire:
    lda INPT4
    lda #0
    sta GRP1
    sta CXCLR
WaitVblank:
    lda INTIM
    bne WaitVblank
    sta WSYNC
    lda #0
    sta VBLANK
    ldy #192
Kernel:
    sta WSYNC
    REPEAT 15
    nop
    REPEND
MidKernel:
    nop                     ; ends at cycle 32: pixel 28
    cpy #100
SkipShip:
    bne NoShip
    lda #$FF
ShipStore:
    sta GRP1
NoShip:
    dey
    bne Kernel
    sta WSYNC
    lda #2
    sta VBLANK
    ldx #30
Overscan:
    sta WSYNC
    dex
    bne Overscan
    jmp Frame

    CART_VECTORS Reset, Reset
