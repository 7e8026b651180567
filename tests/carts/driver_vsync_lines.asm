; A 262-line frame whose vertical sync is written as many programs write it: four VSYNC
; stores, one a line, of 0Eh, 07h, 03h and 01h. The first turns vertical sync on and ends the
; frame; the next two keep D1 set and the last clears it. Then 258 lines, each ended by WSYNC,
; and a count of the frames in RAM.
;
;   299-296  the four sync lines (299 is the rest of the line of the 0Eh store)
;   295-38   258 lines, Frames counted in the first
;   37       the 0Eh store of the next frame ends this one

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Frames ds 1

    SEG code
    ORG $F000
Reset:
    CLEAN_START
Frame:
    lda #$0E
    sta VSYNC               ; the frame ends here
    sta WSYNC
    lda #$07
    sta VSYNC
    sta WSYNC
    lda #$03
    sta VSYNC
    sta WSYNC
    lda #$01
    sta VSYNC
    sta WSYNC

    inc Frames
    ldx #200
Lines200:
    sta WSYNC
    dex
    bne Lines200
    ldx #58
Lines58:
    sta WSYNC
    dex
    bne Lines58
    jmp Frame

    CART_VECTORS Reset, Reset
