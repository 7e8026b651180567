; Castle: a picture drawn with the playfield alone.
;
; The playfield's 40 blocks a line come from PF0, PF1 and PF2, which describe the left half of
; the screen; the right half repeats them or, with CTRLPF D0 set, mirrors them. The castle
; is drawn as its left half and mirrored. Game Select switches between the two reflections,
; Game Reset goes back to the mirrored picture, and the Colour/B-W switch turns the colours
; into greys.
;
; A standard NTSC frame of 262 lines: 3 lines of VSYNC, 37 of vertical blank timed by TIM64T,
; 192 picture lines (24 rows of 8 lines), 30 lines of overscan timed by TIM64T.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

ROWS            = 24
LINES_PER_ROW   = 8

    SEG.U variables
    ORG $80
Reflection      ds 1            ; CTRLPF: 1 mirrored, 0 repeated
LastSelect      ds 1            ; SWCHB D1 as last seen, so one press switches once
ColourMask      ds 1            ; FFh in colour, 0Fh (luminance only) in black and white
RowBackground   ds ROWS         ; this frame's colours of each row, through ColourMask
RowPlayfield    ds ROWS

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    lda #1
    sta Reflection
    lda #2
    sta LastSelect

Frame:
    VERTICAL_SYNC

    ; Game Reset (SWCHB D0 clear while held): the mirrored picture.
    lda SWCHB
    lsr
    bcs NoReset
    lda #1
    sta Reflection
NoReset:
    ; Game Select (SWCHB D1): switch the reflection when it goes down.
    lda SWCHB
    and #2
    tax                         ; 0 while held
    eor #2
    and LastSelect              ; held now and released before
    beq NoSelect
    lda Reflection
    eor #1
    sta Reflection
NoSelect:
    stx LastSelect
    lda Reflection
    sta CTRLPF

    ; The colour switch (SWCHB D3) is 0 for black and white: keep the luminance only.
    ldx #$FF
    lda SWCHB
    and #$08
    bne SetMask
    ldx #$0F
SetMask:
    stx ColourMask
    ldy #ROWS-1
CopyColours:
    lda BackgroundColours,y
    and ColourMask
    sta RowBackground,y
    lda PlayfieldColours,y
    and ColourMask
    sta RowPlayfield,y
    dey
    bpl CopyColours

    ; Row 0 is set while the beam is still blanked, so the first picture line shows it whole.
    lda Pf0Rows
    sta PF0
    lda Pf1Rows
    sta PF1
    lda Pf2Rows
    sta PF2
    lda RowBackground
    sta COLUBK
    lda RowPlayfield
    sta COLUPF

WaitVblank:
    lda INTIM
    bne WaitVblank
    ldy #0                      ; row
    sta WSYNC
    sta VBLANK                  ; A = 0: the picture starts with this line
    ldx #LINES_PER_ROW-1
    bne RowLines

    ; Each row: its registers at the start of its first line, PF0 and the colours inside the
    ; horizontal blank, PF1 and PF2 before the beam reaches them; then 7 lines more.
Row:
    ldx RowPlayfield,y
    lda Pf0Rows,y
    sta WSYNC
    sta PF0
    stx COLUPF
    lda RowBackground,y
    sta COLUBK
    lda Pf1Rows,y
    sta PF1
    lda Pf2Rows,y
    sta PF2
    ldx #LINES_PER_ROW-1
RowLines:
    sta WSYNC
    dex
    bne RowLines
    iny
    cpy #ROWS
    bne Row

    sta WSYNC                   ; the last picture line ends
    lda #2
    sta VBLANK
    lda #36                     ; 35 with the store, then 35 x 64 cycles: 30 lines
    sta TIM64T
WaitOverscan:
    lda INTIM
    bne WaitOverscan
    sta WSYNC
    jmp Frame

; The rows of the picture, top to bottom, as the left half of the screen (20 blocks: PF0 D4-D7,
; PF1 D7-D0, PF2 D0-D7). The art in the comments is that half.
    ALIGN 256
Pf0Rows:
    .byte $00    ; ....................
    .byte $00    ; ...................X
    .byte $00    ; ................XXXX
    .byte $00    ; ...................X
    .byte $50    ; X.X.X..........X.X.X
    .byte $F0    ; XXXXX..........XXXXX
    .byte $F0    ; XXXXX..........XXXXX
    .byte $B0    ; XX.XX..........XX.XX
    .byte $B0    ; XX.XX..........XX.XX
    .byte $F0    ; XXXXX.X.X.X.X.XXXXXX
    .byte $F0    ; XXXXXXXXXXXXXXXXXXXX
    .byte $F0    ; XXXXXXXXXXXXXXXXXXXX
    .byte $F0    ; XXXXXXX.XXXXXXXX.XXX
    .byte $F0    ; XXXXXXX.XXXXXXXX.XXX
    .byte $F0    ; XXXXXXXXXXXXXXXXXXXX
    .byte $F0    ; XXXXXXXXXXXXXXXXX...
    .byte $F0    ; XXXXXXXXXXXXXXXX....
    .byte $F0    ; XXXXXXXXXXXXXXXX....
    .byte $F0    ; XXXXXXXXXXXXXXXX....
    .byte $F0    ; XXXXXXXXXXXXXXXX....
    .byte $F0    ; XXXXXXXXXXXXXXXX....
    .byte $F0    ; XXXXXXXXXXXXXXXXXXXX
    .byte $F0    ; XXXXXXXXXXXXXXXXXXXX
    .byte $F0    ; XXXXXXXXXXXXXXXXXXXX
Pf1Rows:
    .byte $00, $00, $00, $00, $80, $80, $80, $80, $80, $AA, $FF, $FF
    .byte $EF, $EF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF
Pf2Rows:
    .byte $00, $80, $F0, $80, $A8, $F8, $F8, $D8, $D8, $FD, $FF, $FF
    .byte $EF, $EF, $FF, $1F, $0F, $0F, $0F, $0F, $0F, $FF, $FF, $FF

; A sky that lightens towards the horizon, a red flag, grey walls, green ground.
BackgroundColours:
    .byte $90, $90, $92, $92, $92, $94, $94, $94, $96, $96, $96, $98
    .byte $98, $98, $9A, $9A, $9A, $9C, $9C, $9C, $9E, $C2, $C2, $C2
PlayfieldColours:
    .byte $34, $34, $34, $34, $08, $08, $08, $08, $08, $06, $06, $06
    .byte $06, $06, $06, $06, $06, $06, $06, $06, $06, $C8, $C6, $C4

    ORG $FFFC
    .word Reset
    .word Reset
