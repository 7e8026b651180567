; A VSYNC store that ends at cycle 76, the last pixel of a line, followed by a WSYNC store:
; the next frame's first line begins at cycle 76 and the WSYNC ends at 79, past the end of
; the line, so the timer is owed no cycles for it. TIM1T counts the cycles: 200 less 4, 64,
; 2 and 4 is 126 when the frame ends, 123 after the WSYNC, and INTIM reads 123 at the start
; of the next line (kept at TimerAfterTopUp).

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
TimerAfterTopUp ds 1

    SEG code
    ORG $F000
Reset:
    sta WSYNC
Loop:
    lda #200
    sta TIM1T               ; ends at 6
    REPEAT 32
    nop
    REPEND
    lda #2
LateVsync:
    sta.w VSYNC             ; 6 + 64 + 2 + 4 = 76
    sta WSYNC
    lda INTIM
    sta TimerAfterTopUp
    lda #0
    sta VSYNC
    sta WSYNC
    jmp Loop

    CART_VECTORS Reset, Reset
