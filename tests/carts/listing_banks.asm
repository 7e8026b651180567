; Listing: an 8 KB F8 cartridge whose two banks are assembled at different origins, bank 0 at
; D000h and bank 1 at F000h, so that its listing writes one 13-bit address two ways. Both banks
; have a local label .loop, the same 13-bit address carries a label in each bank (Switched in
; bank 0, Never in bank 1), and one instruction carries two labels (Back, then Main).
;
; Bank 1 (the start bank) loads CXP0FB, waits for WSYNC, counts Y down and stores to 1FF8h; the
; processor goes on in bank 0 at Switched, which counts X down and loads 1FF9h, back to bank 1
; at Main. No frame ends by VSYNC: each runs its 299 lines.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

Count           = $80

    SEG bank0
    ORG $0000
    RORG $D000
    .byte 0
    ORG $010C
    RORG $D10C
Switched SUBROUTINE
    ldx #3
.loop
    dex
    bne .loop
    lda $1FF9                   ; back to bank 1, at Main
    ORG $0FFC
    RORG $DFFC
    .word Reset
    .word Reset

    SEG bank1
    ORG $1000
    RORG $F000
Reset
    CLEAN_START
    jmp Frame
    ORG $1100
    RORG $F100
Frame SUBROUTINE
    lda CXP0FB
    sta WSYNC
    ldy #2
.loop
    dey
    bne .loop
    sta $1FF8                   ; to bank 0, at Switched
Never
    .byte 0, 0, 0, 0, 0, 0, 0, 0
Back
Main
    inc Count
    jmp Frame
    ORG $1FFC
    RORG $FFFC
    .word Reset
    .word Reset
