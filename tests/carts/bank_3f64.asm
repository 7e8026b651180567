; 3F: 64 KB in 32 banks of 2 KB. A store to $3F chooses the bank at $F000-$F7FF (the value
; modulo 32); $F800-$FFFF always shows the last bank, which holds the program. Banks 0, 17 and
; 30 each hold a routine that paints a stripe in its colour, counts it at Visits + n and copies
; its own marker byte (n + $10) to Seen + n, n being 0, 1 and 2; the other banks stay empty.
; The stores come from A, X and Y; the fourth stripe chooses the bank by 49: bank 17 again.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "stripes.inc"

Visits          = $80
Seen            = $88

    MAC PAINT_BANK              ; {1}: bank, {2}: colour, {3}: n
    SEG bank{1}
    ORG {1} * $800
    RORG $F000
    PAINT_ROUTINE {2}, {3}
    ENDM

    PAINT_BANK 0, $1E, 0
    PAINT_BANK 17, $46, 1
    PAINT_BANK 30, $86, 2

    SEG bank31
    ORG 31 * $800
    RORG $F800
Reset:
    CLEAN_START
Frame:
    PICTURE_START
    lda #0
    sta $3F
    jsr $F000
    ldx #17
    stx $3F
    jsr $F000
    ldy #30
    sty $3F
    jsr $F000
    lda #49
    sta $3F
    jsr $F000
    PICTURE_END Frame

    ORG 32 * $800 - 4
    RORG $FFFC
    .word Reset
    .word Reset
