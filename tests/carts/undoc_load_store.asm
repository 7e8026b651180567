; Loads into two registers and stores of ANDed registers outside the datasheet, among them the
; stores that AND with the high byte of their address plus one.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
LaxZp:          lax $90
LaxZpY:         lax $80,y
LaxAbsY:        lax.w $00C0,y
LaxIndX:        lax ($80,x)
LaxIndY:        lax ($90),y
SaxZp:          sax $90
SaxZpY:         sax $80,y
SaxAbs:         sax.w $0090
SaxIndX:        sax ($80,x)
SaxWsync:       sax WSYNC
LasAbsY:        las.w $00C0,y
ShaAbsY:        sha $0180,y
ShaCrossing:    sha $0FC0,y
ShaIndY:        sha ($90),y
ShxAbsY:        shx $0180,y
ShyAbsX:        shy $0180,x
TasAbsY:        shs $0180,y
    brk

    CART_VECTORS Reset, Reset
