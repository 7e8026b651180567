; BRK and an opcode the processor lacks, each in the horizontal blank and in the visible part
; of a line. A test points PC at one of the entries at the start of a line. Each entry sets
; the background to 44h in the blank first.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
BrkInBlank:
    lda #$44
    sta COLUBK
    brk                     ; 5 + 7 = 12

BrkInVisible:
    lda #$44
    sta COLUBK
    REPEAT 12
    nop
    REPEND
    brk                     ; 29 + 7 = 36: pixel 40

BadInBlank:
    lda #$44
    sta COLUBK
BadOpcodeInBlank:
    .byte $02               ; predicted at 5: in the blank

; An opcode that charges nothing is predicted at the pixel of the instruction before it, which
; has passed; it runs in the visible part only after an instruction that took longer than its
; table cycles, here a taken branch.
BadInVisible:
    lda #$44
    sta COLUBK
    REPEAT 11
    nop
    REPEND
    bne BadOpcodeInVisible  ; taken: 27 + 3 = 30, one cycle more than predicted
BadOpcodeInVisible:
    .byte $02               ; predicted at 30: pixel 22

Break:
    jmp Break

    CART_VECTORS BrkInBlank, Break
