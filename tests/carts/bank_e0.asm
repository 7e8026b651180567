; E0: 8 KB in eight 1 KB slices. Slice 7 is always at $FC00 and holds the program; slices 0-6
; each hold a routine that paints a stripe in the slice's colour. The program switches each
; slice into one of the three lower segments (by a load or a store at its hot spot) and calls
; it there. Slice n counts its stripes at Visits + n and copies its own marker byte (n + $10)
; to Seen + n, which only the slice really mapped there can do.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "stripes.inc"

Visits          = $80
Seen            = $88

    MAC PAINT_SLICE             ; {1}: slice, {2}: colour, {3}: segment it is called in
    SEG slice{1}
    ORG {1} * $400
    RORG $F000 + {3} * $400
    PAINT_ROUTINE {2}, {1}
    ENDM

    PAINT_SLICE 0, $1E, 0
    PAINT_SLICE 1, $46, 1
    PAINT_SLICE 2, $86, 2
    PAINT_SLICE 3, $C6, 0
    PAINT_SLICE 4, $28, 1
    PAINT_SLICE 5, $5A, 2
    PAINT_SLICE 6, $9A, 0

    MAC SHOW                    ; {1}: slice, {2}: segment, {3}: lda or sta
    {3} $FFE0 + {2} * 8 + {1}
    jsr $F000 + {2} * $400
    ENDM

    SEG slice7
    ORG $1C00
    RORG $FC00
Reset:
    CLEAN_START
Frame:
    PICTURE_START
    SHOW 0, 0, lda
    SHOW 1, 1, sta
    SHOW 2, 2, lda
    SHOW 3, 0, sta
    SHOW 4, 1, lda
    SHOW 5, 2, sta
    SHOW 6, 0, lda
    PICTURE_END Frame

    ORG $1FFC
    RORG $FFFC
    .word Reset
    .word Reset
