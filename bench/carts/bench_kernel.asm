; Benchmark: a typical 262-line kernel.
;
; Every frame: 3 lines of VSYNC, 37 lines of vertical blank timed by TIM64T (in which the two
; players and their missiles are placed by RESP0-RESM1), the line that turns VBLANK off, 192
; picture lines and 29 lines of overscan timed by TIM64T. VSYNC is turned on right after the
; last overscan WSYNC, so each frame is exactly 262 lines.
;
; Each picture line starts with WSYNC and HMOVE (the players and missiles drift sideways, one
; or two pixels a line) and then stores, from tables indexed by the line: the background
; colour, the three playfield registers (PF2 lands in the visible part), GRP0 and GRP1, both
; missile enables and, late in the line, the playfield colour.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

PICTURE_LINES   = 192

    SEG.U variables
    ORG $80
FrameCount      ds 1

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    lda #$10                    ; one player copy, missile 0 two pixels wide
    sta NUSIZ0
    lda #$21                    ; two close copies of player 1, missile 1 four pixels wide
    sta NUSIZ1
    lda #$1E
    sta COLUP0
    lda #$46
    sta COLUP1
    lda #$F0                    ; HMOVE: player 0 one pixel right a line
    sta HMP0
    lda #$10                    ; player 1 one pixel left
    sta HMP1
    lda #$E0                    ; missile 0 two right
    sta HMM0
    lda #$20                    ; missile 1 two left
    sta HMM1

Frame:
    VERTICAL_SYNC

    inc FrameCount
    jsr PlaceObjects
    lda #0
    sta GRP0
    sta GRP1

WaitVblank:
    lda INTIM
    bne WaitVblank
    ldy #PICTURE_LINES
    sta WSYNC
    sta VBLANK                  ; A = 0: the picture starts

Kernel:
    sta WSYNC
    sta HMOVE
    lda BackTable,y
    sta COLUBK
    lda Pf0Table,y
    sta PF0
    lda Pf1Table,y
    sta PF1
    lda Pf2Table,y
    sta PF2
    lda Gfx0Table,y
    sta GRP0
    lda Gfx1Table,y
    sta GRP1
    tya
    and #$06
    sta ENAM0                   ; D1: on for two lines in four
    lsr
    sta ENAM1                   ; D1 from line D2
    lda FieldTable,y
    sta COLUPF                  ; near the end of the line: only the right half changes
    dey
    bne Kernel

    sta WSYNC
    lda #2
    sta VBLANK
    lda #35                     ; 34 with the store, then 34 x 64 cycles: 29 lines
    sta TIM64T
    lda #0
    sta GRP0
    sta GRP1
    sta ENAM0
    sta ENAM1
WaitOverscan:
    lda INTIM
    bne WaitOverscan
    sta WSYNC
    jmp Frame

; The players and missiles at the same places every frame: each RESxx ends a few cycles after
; the previous one.
PlaceObjects:
    sta WSYNC
    REPEAT 10
    nop
    REPEND
    sta RESP0
    sta RESM0
    nop
    sta RESP1
    nop
    nop
    sta RESM1
    rts

; Tables of 256 bytes, one entry per line (the kernel indexes them by 192 down to 1).
    ALIGN 256
BackTable:
I   SET 0
    REPEAT 256
    .byte ((I / 8) * 2 + $80) & $FF
I   SET I + 1
    REPEND
Pf0Table:
I   SET 0
    REPEAT 256
    .byte ((I * 16) | $10) & $F0
I   SET I + 1
    REPEND
Pf1Table:
I   SET 0
    REPEAT 256
    .byte (I * 37 + 5) & $FF
I   SET I + 1
    REPEND
Pf2Table:
I   SET 0
    REPEAT 256
    .byte (I * 73 + $C3) & $FF
I   SET I + 1
    REPEND
Gfx0Table:
I   SET 0
    REPEAT 256
    .byte ((I * 29) ^ (I / 2)) & $FF
I   SET I + 1
    REPEND
Gfx1Table:
I   SET 0
    REPEAT 256
    .byte ((I * 11) + $18) & $7E
I   SET I + 1
    REPEND
FieldTable:
I   SET 0
    REPEAT 256
    .byte ((I / 4) * 2 + $30) & $FF
I   SET I + 1
    REPEND

    ORG $FFFC
    .word Reset
    .word Reset
