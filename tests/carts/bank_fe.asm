; FE: 8 KB in two 4 KB banks, bank 0 written for $F000-$FFFF and bank 1 for $D000-$DFFF. The
; cartridge watches the stack: a JSR or RTS whose return address's low byte goes to or comes
; from $01FE shows the bank that the new address's high byte names (D5 set: bank 0, clear:
; bank 1). Bank 0 paints its stripe through a JSR of its own, then calls bank 1 with the stack
; at $FF (a store to the stack switches); bank 1 paints its stripe through a JSR to the same
; code under its $Fxxx name, which switches nothing as the stack is deeper, and returns (a load
; from the stack switches back). Each bank counts its stripes at Visits + n and copies its
; marker byte (n + $10) to Seen + n.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "stripes.inc"

Visits          = $80
Seen            = $88

    SEG bank0
    ORG $0000
    RORG $F000
Reset:
    CLEAN_START
Frame:
    PICTURE_START
    jsr Paint0
    jsr Bank1
    PICTURE_END Frame
Paint0:
    lda #$1E
    sta COLUBK
    inc Visits
    lda Marker0
    sta Seen
    ldx #20
.line0
    sta WSYNC
    dex
    bne .line0
    rts
Marker0:
    .byte $10

    ORG $0FFC
    RORG $FFFC
    .word Reset
    .word Reset

    SEG bank1
    ORG $1000
    RORG $D000
Bank1:
    jsr Paint1 + $2000          ; $Fxxx: the same code, as the stack is not at $01FE
    rts
Paint1:
    lda #$46
    sta COLUBK
    inc Visits + 1
    lda Marker1
    sta Seen + 1
    ldx #20
.line1
    sta WSYNC
    dex
    bne .line1
    rts
Marker1:
    .byte $11

    ORG $1FFC
    RORG $DFFC
    .word Reset
    .word Reset
