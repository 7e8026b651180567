; 3F: 8 KB in four 2 KB banks. A store to $3F chooses the bank at $F000-$F7FF (the value
; modulo 4); $F800-$FFFF always shows the last bank, which holds the program. Banks 0-2 each
; hold a routine that paints a stripe in the bank's colour, counts it at Visits + n and copies
; the bank's own marker byte (n + $10) to Seen + n. The fourth stripe chooses the bank by 5.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "stripes.inc"

Visits          = $80
Seen            = $88

    MAC PAINT_BANK              ; {1}: bank, {2}: colour
    SEG bank{1}
    ORG {1} * $800
    RORG $F000
    PAINT_ROUTINE {2}, {1}
    ENDM

    PAINT_BANK 0, $1E
    PAINT_BANK 1, $46
    PAINT_BANK 2, $86

    MAC SHOW                    ; {1}: the value stored to $3F
    lda #{1}
    sta $3F
    jsr $F000
    ENDM

    SEG bank3
    ORG $1800
    RORG $F800
Reset:
    CLEAN_START
Frame:
    PICTURE_START
    SHOW 0
    SHOW 1
    SHOW 2
    SHOW 5
    PICTURE_END Frame

    ORG $1FFC
    RORG $FFFC
    .word Reset
    .word Reset
