; Two programs that store to RSYNC.
;
; HangLoop stores to RSYNC in the horizontal blank over and over: each store puts the line's
; count back to -4, so the line never reaches its visible part. Iterations counts the passes
; (16 bits).
;
; VisibleRsync stores to RSYNC at pixel 30 and never again writes WSYNC: from then on each
; line runs one instruction, in its horizontal blank, while the count falls by some 70 cycles
; a line. Steps counts the passes of the crawl loop, one every other line.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Iterations  ds 2
Steps       ds 1

    SEG code
    ORG $F000
HangLoop:
    sta RSYNC
    inc Iterations
    bne HangLoop
    inc Iterations+1
    jmp HangLoop

VisibleRsync:
    sta WSYNC
    REPEAT 15
    nop
    REPEND
    sta RSYNC               ; 30 + 3 = 33: pixel 30, and the count is -1 after it
Crawl:
    inc Steps
    jmp Crawl

    CART_VECTORS HangLoop, HangLoop
