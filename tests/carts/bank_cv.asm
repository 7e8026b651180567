; CV: 2 KB at $F800-$FFFF and 1 KB of RAM below it (loads at $F000-$F3FF, stores at
; $F400-$F7FF). Each frame reads what the frame before left in the RAM's first byte, writes
; four bytes and the last one, reads them back, and paints one stripe.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "stripes.inc"

RamSeen         = $90           ; bytes 0-3 and the last, read back
RamBefore       = $96           ; byte 0 before this frame wrote it

    SEG
    ORG $F800
Reset:
    CLEAN_START
Frame:
    PICTURE_START
    lda $F000
    sta RamBefore
    ldx #3
.write
    txa
    ora #$C0
    sta $F400,x
    dex
    bpl .write
    lda #$3C
    sta $F7FF
    ldx #3
.read
    lda $F000,x
    sta RamSeen,x
    dex
    bpl .read
    lda $F3FF
    sta RamSeen + 4
    lda #$1E
    sta COLUBK
    ldx #20
.line
    sta WSYNC
    dex
    bne .line
    lda #0
    sta COLUBK
    PICTURE_END Frame

    CART_VECTORS Reset, Reset
