; Read-modify-write instructions outside the datasheet: each shifts, rotates or counts a byte
; and feeds it into A. One instruction a label; the CPU tests run them one at a time, each
; with its own registers and RAM.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
SloZp:          slo $90
SloAbsY:        slo.w $00C0,y
SloIndX:        slo ($80,x)
RlaZp:          rla $90
RlaIndY:        rla ($90),y
SreZpX:         sre $80,x
SreAbs:         sre.w $0095
RraZp:          rra $90
RraAbsX:        rra.w $00C0,x
DcpZp:          dcp $90
DcpAbsX:        dcp.w $00C0,x
DcpWsync:       dcp WSYNC
IsbZp:          isb $90
IsbAbsY:        isb.w $0090,y
SloCartridge:   slo Data
    brk
Data:           .byte $81

    CART_VECTORS Reset, Reset
