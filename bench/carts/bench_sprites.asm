; Benchmark: a sprite-heavy 262-line kernel.
;
; Every frame: 3 lines of VSYNC, 37 lines of vertical blank timed by TIM64T, the line that
; turns VBLANK off, 192 picture lines and 29 lines of overscan timed by TIM64T; VSYNC follows
; the last overscan WSYNC, so each frame is exactly 262 lines.
;
; Player 0 shows three close copies and player 1 three medium copies, both with their missiles
; (eight pixels wide) beside them, the ball (four pixels) and a reflected playfield behind. Player
; 0 is vertically delayed (VDELP0), so each GRP1 store releases the GRP0 written before it.
; Every picture line starts with WSYNC and HMOVE (the players weave sideways) and then stores
; new graphics and colours for both players several times while the beam crosses the line, so
; the copies to the right show other shapes and colours than those to the left.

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
    lda #$33                    ; three close copies, missile 0 eight pixels wide
    sta NUSIZ0
    lda #$36                    ; three medium copies, missile 1 eight pixels wide
    sta NUSIZ1
    lda #$25                    ; reflected playfield, ball four pixels wide
    sta CTRLPF
    lda #$01
    sta VDELP0
    lda #$A0
    sta PF0
    lda #$81
    sta PF1
    lda #$18
    sta PF2
    lda #$86
    sta COLUPF
    lda #$F0
    sta HMP0
    lda #$10
    sta HMP1
    lda #$02
    sta ENAM0
    sta ENAM1
    sta ENABL

Frame:
    VERTICAL_SYNC

    inc FrameCount
    lda FrameCount              ; the background changes every frame
    and #$0E
    ora #$40
    sta COLUBK
    jsr PlaceObjects

WaitVblank:
    lda INTIM
    bne WaitVblank
    ldy #PICTURE_LINES
    sta WSYNC
    sta VBLANK                  ; A = 0: the picture starts

Kernel:
    sta WSYNC
    sta HMOVE
    lda Gfx0Table,y
    sta GRP0                    ; held back by VDELP0
    lda Gfx1Table,y
    sta GRP1                    ; releases it
    lda Colour0Table,y
    sta COLUP0
    lda Colour1Table,y
    sta COLUP1
    lda Gfx2Table,y
    sta GRP0                    ; in the middle of the line
    lda Colour1Table+1,y
    sta COLUP0
    lda Gfx0Table+1,y
    sta GRP1                    ; releases the second GRP0
    lda Colour0Table+1,y
    sta COLUP1
    lda Gfx1Table+1,y
    sta GRP0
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
WaitOverscan:
    lda INTIM
    bne WaitOverscan
    sta WSYNC
    jmp Frame

; The objects at the same places every frame.
PlaceObjects:
    sta WSYNC
    REPEAT 6
    nop
    REPEND
    sta RESP0
    sta RESM0
    nop
    sta RESBL
    nop
    sta RESP1
    sta RESM1
    rts

; Tables of 256 bytes, page-aligned so that no indexed load crosses a page, one entry per
; line (the kernel indexes them by 192 down to 1, and one further on).
    ALIGN 256
Gfx0Table:
I   SET 0
    REPEAT 256
    .byte ((I * 29) ^ (I / 2)) & $FF
I   SET I + 1
    REPEND
Gfx1Table:
I   SET 0
    REPEAT 256
    .byte ((I * 11) + $18) & $FF
I   SET I + 1
    REPEND
Gfx2Table:
I   SET 0
    REPEAT 256
    .byte ((I * 53) | $81) & $FF
I   SET I + 1
    REPEND
Colour0Table:
I   SET 0
    REPEAT 256
    .byte ((I / 2) * 2 + $1A) & $FF
I   SET I + 1
    REPEND
Colour1Table:
I   SET 0
    REPEAT 256
    .byte ((I / 3) * 2 + $C4) & $FF
I   SET I + 1
    REPEND

    ORG $FFFC
    .word Reset
    .word Reset
