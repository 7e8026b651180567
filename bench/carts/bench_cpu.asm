; Benchmark: a CPU-heavy 262-line frame.
;
; After 3 lines of VSYNC the processor computes for the rest of the frame without WSYNC,
; storing to the TIA only once per round of work (the background colour), while the beam draws
; a fixed playfield. T1024T times the work: rounds run while at least two counts are left, then
; the program waits for the count to reach 0 and ends the frame with a fixed number of WSYNC
; lines, so that each frame is exactly 262 lines. A round (some 450 cycles) adds to a
; six-digit decimal score, steps a pseudo-random byte, mixes a table into a 16-byte buffer
; through absolute,X and (zero page),Y accesses, and multiplies two bytes by shifts and adds.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

WORK_COUNTS     = 19            ; 18 with the store, then 18 x 1024 cycles: some 242 lines
TAIL_LINES      = 17            ; lines after the work, up to the frame's 262

    SEG.U variables
    ORG $80
Score           ds 3            ; decimal, least significant byte first
Random          ds 1
Pointer         ds 2
Multiplicand    ds 1
Multiplier      ds 1
Product         ds 2
Rounds          ds 1
Buffer          ds 16

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    lda #$5A
    sta Random
    lda #<Table
    sta Pointer
    lda #>Table
    sta Pointer+1
    lda #$A5                    ; a fixed playfield of stripes
    sta PF1
    lda #$3C
    sta PF2
    lda #$0E
    sta COLUPF

Frame:
    lda #2
    sta VSYNC
    sta WSYNC
    sta WSYNC
    sta WSYNC
    lda #0
    sta VSYNC
    sta VBLANK                  ; the picture shows while the processor works
    lda #WORK_COUNTS
    sta T1024T

Work:
    jsr Round
    lda INTIM
    cmp #2
    bcs Work
WaitTimer:
    lda INTIM
    bne WaitTimer
    ldx #TAIL_LINES
Tail:
    sta WSYNC
    dex
    bne Tail
    jmp Frame

Round:
    inc Rounds
    ; The score: 000123 added in decimal mode.
    sed
    clc
    lda Score
    adc #$23
    sta Score
    lda Score+1
    adc #$01
    sta Score+1
    lda Score+2
    adc #0
    sta Score+2
    ; And 7 taken away again from the lowest digits, also decimal.
    sec
    lda Score
    sbc #$07
    sta Score
    lda Score+1
    sbc #0
    sta Score+1
    cld
    ; The pseudo-random byte: a shift with feedback.
    lda Random
    asl
    bcc NoFeedback
    eor #$1D
NoFeedback:
    sta Random
    ; The buffer mixed with a table, by absolute,X and by (zero page),Y.
    ldx #15
    ldy #15
Mix:
    lda Buffer,x
    clc
    adc (Pointer),y
    eor Random
    sta Buffer,x
    lda Table+16,x
    and Buffer,x
    ora Score
    sta Buffer,x
    dey
    dex
    bpl Mix
    ; An 8 x 8 bit product by shifts and adds.
    lda Random
    sta Multiplicand
    lda Rounds
    sta Multiplier
    lda #0
    sta Product+1
    ldx #8
Multiply:
    lsr Multiplier
    bcc NoAdd
    clc
    adc Multiplicand
NoAdd:
    ror
    ror Product
    dex
    bne Multiply
    sta Product+1
    ; The only TIA store of the round.
    ora Score
    sta COLUBK
    rts

    ALIGN 256
Table:
I   SET 0
    REPEAT 32
    .byte (I * 97 + 13) & $FF
I   SET I + 1
    REPEND

    ORG $FFFC
    .word Reset
    .word Reset
