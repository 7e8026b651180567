; Banks: an 8 KB cartridge (F8) whose two 4 KB banks draw one picture together.
;
; Both banks hold the same program at the same addresses; only their tables differ. The frame
; starts in bank 1, the bank an F8 cartridge starts in: it draws a red "1" on white over the
; top half of the screen, then stores to its hot spot 1FF8h. From the next instruction on the
; processor fetches from bank 0, which draws a blue "0" on black over the bottom half and
; switches back by a load from 1FF9h. Holding the fire button skips the switches, so both
; halves come from one bank. Each bank counts the halves it drew in RAM (80h for bank 0, 81h
; for bank 1).
;
; A standard NTSC frame of 262 lines: 3 lines of VSYNC, 37 of vertical blank timed by TIM64T,
; 192 picture lines (two halves of 81 lines, then 30 blank lines), 30 lines of overscan.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

Halves          = $80           ; two bytes: the halves each bank drew
HalvesLeft      = $82

    MAC BANK                    ; {1}: the bank, {2}: the other bank's hot spot
    SEG bank{1}
    ORG {1} * $1000
    RORG $F000
.reset
    CLEAN_START
.frame
    VERTICAL_SYNC
    lda #2
    sta HalvesLeft
.vblank
    lda INTIM
    bne .vblank
    sta WSYNC
    sta VBLANK
.half
    inc Halves + {1}
    lda .colours
    sta COLUPF
    lda .colours + 1
    sta COLUBK
    ldx #79
.line
    sta WSYNC
    txa
    lsr
    lsr
    lsr
    tay
    lda .shape,y
    sta PF1
    dex
    bpl .line
    lda #0
    sta PF1
    sta WSYNC
    bit INPT4               ; fire held (D7 clear): no switch
    bpl .stay
    IF {1} == 0
        lda {2}             ; a load from the hot spot switches banks...
    ELSE
        sta {2}             ; ...and so does a store to it
    ENDIF
.stay
    dec HalvesLeft
    bne .half
    lda #0
    sta COLUBK
    ldx #30
.rest
    sta WSYNC
    dex
    bne .rest
    lda #2
    sta VBLANK
    ldx #30
.overscan
    sta WSYNC
    dex
    bne .overscan
    jmp .frame

    ; Each bank's own tables, at the same addresses in both.
    ORG {1} * $1000 + $F00
    RORG $FF00
.colours
    IF {1} == 0
        .byte $86, $00      ; playfield blue, background black
    ELSE
        .byte $46, $0E      ; playfield red, background white
    ENDIF
.shape                      ; rows bottom to top, 8 lines each
    IF {1} == 0
        .byte $00, $3C, $66, $66, $66, $66, $66, $66, $3C, $00
    ELSE
        .byte $00, $7E, $18, $18, $18, $18, $18, $78, $38, $00
    ENDIF

    ORG {1} * $1000 + $FFC
    RORG $FFFC
    .word .reset
    .word .reset
    ENDM

    BANK 0, $1FF9
    BANK 1, $1FF8
