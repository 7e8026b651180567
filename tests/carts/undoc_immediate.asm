; The undocumented opcodes with an immediate operand: AND combined with a carry, a shift, a
; rotate or a subtraction, the second SBC, and the two that mix in an unstable value.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
Anc:            anc #$80
AncOther:       .byte $2B, $01
Asr:            asr #$03
ArrFF:          arr #$FF
Arr05:          arr #$05
Arr60:          arr #$60
Sbx02:          sbx #$02
Sbx05:          sbx #$05
SbcOther:       .byte $EB, $01
Lxa00:          lxa #$00
LxaFF:          lxa #$FF
Ane:            ane #$FF
    brk

    CART_VECTORS Reset, Reset
