; 3E: 8 KB in four 2 KB banks, and 32 KB of RAM in 1 KB pages. A store to $3F chooses the bank
; at $F000-$F7FF, a store to $3E a RAM page there instead (loads at $F000-$F3FF, stores at
; $F400-$F7FF); $F800-$FFFF always shows the last bank, which holds the program. Banks 0-2 each
; hold a routine that paints a stripe in the bank's colour, counts it at Visits + n and copies
; the bank's own marker byte (n + $10) to Seen + n. The program writes two RAM pages and reads
; them back, then shows bank 1 again.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "stripes.inc"

Visits          = $80
Seen            = $88
RamSeen         = $90           ; page 5's first and last byte, page 6's first, read back
RamBefore       = $93           ; page 5's first byte before this frame wrote it

    MAC PAINT_BANK              ; {1}: bank, {2}: colour
    SEG bank{1}
    ORG {1} * $800
    RORG $F000
    PAINT_ROUTINE {2}, {1}
    ENDM

    PAINT_BANK 0, $1E
    PAINT_BANK 1, $46
    PAINT_BANK 2, $86

    SEG bank3
    ORG $1800
    RORG $F800
Reset:
    CLEAN_START
Frame:
    PICTURE_START
    lda #0
    sta $3F
    jsr $F000
    ldx #1
    stx $3F
    jsr $F000
    ldy #2
    sty $3F
    jsr $F000

    lda #5
    sta $3E
    lda $F000
    sta RamBefore
    lda #$55
    sta $F400
    lda #$AA
    sta $F7FF
    lda #6 + 32                 ; page 6: the value modulo 32
    sta $3E
    lda #$66
    sta $F400
    lda #5
    sta $3E
    lda $F000
    sta RamSeen
    lda $F3FF
    sta RamSeen + 1
    lda #6
    sta $3E
    lda $F000
    sta RamSeen + 2

    lda #1
    sta $3F
    jsr $F000
    PICTURE_END Frame

    ORG $1FFC
    RORG $FFFC
    .word Reset
    .word Reset
