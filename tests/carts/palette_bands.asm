; The 128 colours of the console, one scan line each: a white line (0Eh) marks the start, then
; colour bytes 00h, 02h, ... FEh on 128 lines in a row, then a second white line. The console's
; palette of the analyzer's "Console NTSC" choice was measured from this picture.
; A 262-line frame counted by WSYNC alone.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000
Reset:
    ldx #$FF
    txs
Frame:
    VERTICAL_SYNC
    ldx #37
Blank:
    sta WSYNC
    dex
    bne Blank
    lda #0
    sta VBLANK
    ldx #30                     ; 30 black lines
Top:
    sta WSYNC
    dex
    bne Top
    lda #$0E
    sta WSYNC
    sta COLUBK                  ; the marker line
    ldx #0
Bands:
    txa
    asl
    sta WSYNC
    sta COLUBK
    inx
    bpl Bands                   ; 128 lines: colours 00h-FEh
    lda #$0E
    sta WSYNC
    sta COLUBK                  ; the closing marker
    lda #0
    sta WSYNC
    sta COLUBK
    ldx #31                     ; 30 + 2 + 128 + 32 = 192
Bottom:
    sta WSYNC
    dex
    bne Bottom
    lda #2
    sta VBLANK
    ldx #30
Overscan:
    sta WSYNC
    dex
    bne Overscan
    jmp Frame

    CART_VECTORS Reset, Reset
