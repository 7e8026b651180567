; E7: 16 KB in eight 2 KB slices. Slice 7 sits at $F800-$FFFF with the 256-byte RAM window at
; $F800-$F9FF in front of it, so the program starts at $FA00. Slices 0-6 each hold a routine
; at $F000 that paints a stripe in the slice's colour, counts it at Visits + n and copies the
; slice's own marker byte (n + $10) to Seen + n. The program shows slices 0, 3, 6 and 1 (by
; loads and stores at $1FE0-$1FE6), the 1 KB RAM at $F000-$F7FF (by a store to $1FE7: stores at
; $F000, loads at $F400) and each of the four 256-byte RAM pages (chosen at $1FE8-$1FEB: stores
; at $F800, loads at $F900), writing and reading them back.

    processor 6502
    include "vcs.inc"
    include "cart.inc"
    include "stripes.inc"

Visits          = $80
Seen            = $88
RamSeen         = $90           ; the 1 KB RAM's first and last byte, read back
RamBefore       = $92           ; its first byte before this frame wrote it
PageSeen        = $94           ; what each 256-byte page holds, read back

    MAC PAINT_SLICE             ; {1}: slice, {2}: colour
    SEG slice{1}
    ORG {1} * $800
    RORG $F000
    PAINT_ROUTINE {2}, {1}
    ENDM

    PAINT_SLICE 0, $1E
    PAINT_SLICE 1, $46
    PAINT_SLICE 2, $86
    PAINT_SLICE 3, $C6
    PAINT_SLICE 4, $28
    PAINT_SLICE 5, $5A
    PAINT_SLICE 6, $9A

    SEG slice7
    ORG $3A00
    RORG $FA00
Reset:
    CLEAN_START
Frame:
    PICTURE_START
    lda $FFE0                   ; slice 0 by a load
    jsr $F000
    sta $FFE3                   ; slice 3 by a store
    jsr $F000
    lda $FFE6
    jsr $F000

    sta $FFE7                   ; the 1 KB RAM
    lda $F400
    sta RamBefore
    lda #$A5
    sta $F000
    lda #$5A
    sta $F3FF
    lda $F400
    sta RamSeen
    lda $F7FF
    sta RamSeen + 1

    lda $FFE8                   ; each 256-byte page, by loads and stores
    lda #$40
    sta $F810
    sta $FFE9
    lda #$41
    sta $F810
    lda $FFEA
    lda #$42
    sta $F810
    sta $FFEB
    lda #$43
    sta $F810
    ldx #3
.pages
    lda $FFE8,x                 ; an indexed load chooses the page too
    lda $F910
    sta PageSeen,x
    dex
    bpl .pages
    lda $FFEB

    lda $FFE1                   ; slice 1 hides the 1 KB RAM again
    jsr $F000
    PICTURE_END Frame

    ORG $3FFC
    RORG $FFFC
    .word Reset
    .word Reset
