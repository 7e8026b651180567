; The no-operations outside the datasheet, in their one-, two- and three-byte forms. Those with
; a memory operand read it: the ones aimed at INPT4 (0Ch) leave the fire button's image at 3Ch.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
NopImplied:     .byte $1A
NopImmediate:   nop #$FF
NopZp:          nop INPT4
NopZpX:         nop $00,x
NopAbs:         nop.w INPT4
NopAbsX:        nop $10F0,x
NopZpXOther:    .byte $F4, $00
NopAbsXOther:   .byte $DC, $F0, $10
Jam:            .byte $02
    brk

    CART_VECTORS Reset, Reset
