; Collision: two players and the TIA's collision latches.
;
; Player 0, a ship, flies to and fro across the middle of the screen by itself; player 1, a
; rock, is moved up and down with the joystick. Wherever their pixels meet, the TIA sets the
; player 0 / player 1 latch, read as CXPPMM D7; the game reads it in the overscan, counts the
; hit in RAM (Hits, at 84h) and turns the background red for a few frames. CXCLR clears the
; latches before every picture. Holding fire stops the ship; Game Reset starts over.
;
; A standard NTSC frame of 262 lines: 3 lines of VSYNC, 37 of vertical blank timed by TIM64T,
; 192 picture lines, 30 lines of overscan timed by TIM64T.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

TOP_LINE        = 191           ; picture lines are numbered 191 (top) down to 0
SHIP_HEIGHT     = 16            ; each row of Ship twice
ROCK_HEIGHT     = 16            ; each row of Rock twice
SHIP_Y          = 92
ROCK_START_Y    = 88
MIN_X           = 8
MAX_X           = 136           ; both players are 16 pixels wide (two a bit)
MAX_ROCK_Y      = TOP_LINE - ROCK_HEIGHT
FLASH_FRAMES    = 8

    SEG.U variables
    ORG $80
ShipX           ds 1
ShipStep        ds 1            ; HMP0 for the ship: F0h one pixel right, 10h one left
RockY           ds 1            ; the picture line of the rock's bottom row
Flash           ds 1            ; frames left of the red background
Hits            ds 1            ; collisions counted, one per frame in which the latch was set
NextGrp1        ds 1

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    jsr StartOver

Frame:
    VERTICAL_SYNC

    lda SWCHB                   ; Game Reset (D0 clear while held)
    lsr
    bcs NoReset
    jsr StartOver
NoReset:
    ; The rock: up (SWCHA D4 clear) and down (D5 clear), one line a frame.
    lda SWCHA
    and #$10
    bne NotUp
    lda RockY
    cmp #MAX_ROCK_Y
    bcs NotUp
    inc RockY
NotUp:
    lda SWCHA
    and #$20
    bne NotDown
    lda RockY
    beq NotDown
    dec RockY
NotDown:
    ; The ship: one pixel a frame, turning at MIN_X and MAX_X; fire (INPT4 D7 clear) holds it.
    ldy #0
    lda INPT4
    bpl Steer
    lda ShipX
    cmp #MAX_X
    bcc NotRightEnd
    ldx #$10
    stx ShipStep
NotRightEnd:
    cmp #MIN_X+1
    bcs NotLeftEnd
    ldx #$F0
    stx ShipStep
NotLeftEnd:
    ldy ShipStep
    inc ShipX
    cpy #$F0
    beq Steer
    dec ShipX
    dec ShipX
Steer:
    sty HMP0
    sta WSYNC
    sta HMOVE
    ldx #$00                    ; the ship faces the way it flies: REFP0 D3 mirrors it
    lda ShipStep
    cmp #$F0
    beq SetFacing
    ldx #$08
SetFacing:
    stx REFP0

    ; Red while a hit is shown, else dark blue.
    ldx #$80
    lda Flash
    beq SetBackground
    dec Flash
    ldx #$32
SetBackground:
    stx COLUBK
    lda #$1C
    sta COLUP0
    lda #$C8
    sta COLUP1
    lda #$05
    sta NUSIZ0
    sta NUSIZ1
    lda #0
    sta GRP0
    sta GRP1

WaitVblank:
    lda INTIM
    bne WaitVblank
    ldy #TOP_LINE
    sta WSYNC
    sta CXCLR                   ; collisions of this picture only
    sta VBLANK                  ; A = 0: the picture starts with this line, TOP_LINE

    ; Each line: both players' graphics for the next line are found before WSYNC and stored at
    ; its start.
Kernel:
    dey
    tya
    sec
    sbc RockY
    cmp #ROCK_HEIGHT
    bcc DrawRock
    lda #0
    beq KeepRock
DrawRock:
    lsr
    tax
    lda Rock,x
KeepRock:
    sta NextGrp1
    tya
    sec
    sbc #SHIP_Y
    cmp #SHIP_HEIGHT
    bcc DrawShip
    lda #0
    beq KeepShip
DrawShip:
    lsr
    tax
    lda Ship,x
KeepShip:
    ldx NextGrp1
    sta WSYNC
    sta GRP0
    stx GRP1
    tya
    bne Kernel

    sta WSYNC                   ; the last picture line ends
    lda #2
    sta VBLANK
    lda #36                     ; 35 with the store, then 35 x 64 cycles: 30 lines
    sta TIM64T
    lda #0
    sta GRP0
    sta GRP1
    bit CXPPMM                  ; D7: player 0 met player 1 in this picture
    bpl NoHit
    lda #FLASH_FRAMES
    sta Flash
    inc Hits
NoHit:
WaitOverscan:
    lda INTIM
    bne WaitOverscan
    sta WSYNC
    jmp Frame

; The ship at the left, moving right; the rock in the middle, level with the ship's path.
; RESP0 ends at cycle 27 of a line (pixel 18), RESP1 at cycle 44 (pixel 69).
StartOver:
    sta WSYNC
    REPEAT 12
    nop
    REPEND
    sta RESP0
    REPEAT 7
    nop
    REPEND
    sta RESP1
    lda #18
    sta ShipX
    lda #$F0
    sta ShipStep
    lda #ROCK_START_Y
    sta RockY
    lda #0
    sta Flash
    sta Hits
    rts

; Bottom row first (the kernel counts lines downwards).
Ship:
    .byte %11000000
    .byte %11110000
    .byte %01111100
    .byte %11111111
    .byte %11111111
    .byte %01111100
    .byte %11110000
    .byte %11000000
Rock:
    .byte %00111100
    .byte %01111110
    .byte %11111011
    .byte %11111111
    .byte %11011111
    .byte %11111110
    .byte %01111110
    .byte %00111000

    ORG $FFFC
    .word Reset
    .word Reset
