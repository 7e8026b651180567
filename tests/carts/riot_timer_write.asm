; The interval timer read right after its write. Each case begins after a WSYNC, and every
; store to TIM64T is an absolute store of 4 cycles.
;
;   AfterStore    INTIM loaded by the instruction right after a store of 43: 42
;   Rounds        a loop of 9 cycles a round (INX 2, LDA INTIM 4, BNE taken 3) started right
;                 after a store of 1, 2 and 3: the rounds until it reads 0, 1, 8 and 15
;
; Then VSYNC ends the frame.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
AfterStore ds 1
Rounds     ds 3

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    sta WSYNC
    lda #43
    sta TIM64T
    lda INTIM
    sta AfterStore

    ldy #0
Case:
    sta WSYNC
    iny                     ; the value stored: 1, 2, 3
    ldx #0
    sty TIM64T
Wait:
    inx
    lda INTIM
    bne Wait                ; within the page: 3 cycles when taken
    stx Rounds-1,y
    cpy #3
    bne Case

    lda #2
    sta VSYNC
Hold:
    jmp Hold

    CART_VECTORS Reset, Reset
