; Sprite: player 0 moved with the joystick.
;
; The joystick moves a face one pixel or one line a frame: up and down by choosing the lines
; on which the kernel writes its graphics to GRP0, left and right by HMP0 and HMOVE. The face
; is drawn two pixels a bit; holding fire makes it four (NUSIZ0) and red. Game Reset puts it
; back in the middle. The playfield draws a frame round the screen.
;
; A standard NTSC frame of 262 lines: 3 lines of VSYNC, 37 of vertical blank timed by TIM64T,
; 192 picture lines, 30 lines of overscan timed by TIM64T.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

HEIGHT          = 20            ; lines of the face: each row of Face twice
TOP_LINE        = 191           ; picture lines are numbered 191 (top) down to 0
START_X         = 72            ; where PlaceInMiddle puts the face
START_Y         = 91
MIN_X           = 4             ; inside the frame, also for the widest face (32 pixels)
MAX_X           = 124
MIN_Y           = 4
MAX_Y           = TOP_LINE - 4 - HEIGHT

    SEG.U variables
    ORG $80
SpriteX         ds 1            ; the face's position: its left pixel is one further, as
                                ; the TIA starts a double or quad player a pixel later
SpriteY         ds 1            ; the picture line of its bottom row
Stick           ds 1            ; SWCHA of this frame

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    lda #$01                    ; mirrored playfield: a frame needs only the left half
    sta CTRLPF
    jsr PlaceInMiddle

Frame:
    VERTICAL_SYNC

    lda SWCHB                   ; Game Reset (D0 clear while held)
    lsr
    bcs NoReset
    jsr PlaceInMiddle
NoReset:
    ; The joystick: 0 in SWCHA D7 right, D6 left, D5 down, D4 up while held.
    lda SWCHA
    sta Stick
    ldy #0                      ; HMP0: no motion
    asl Stick                   ; right into C
    bcs NotRight
    lda SpriteX
    cmp #MAX_X
    bcs NotRight
    inc SpriteX
    ldy #$F0                    ; one pixel right
NotRight:
    asl Stick                   ; left
    bcs NotLeft
    lda SpriteX
    cmp #MIN_X+1
    bcc NotLeft
    dec SpriteX
    ldy #$10                    ; one pixel left
NotLeft:
    sty HMP0
    asl Stick                   ; down
    bcs NotDown
    lda SpriteY
    cmp #MIN_Y+1
    bcc NotDown
    dec SpriteY
NotDown:
    asl Stick                   ; up
    bcs NotUp
    lda SpriteY
    cmp #MAX_Y
    bcs NotUp
    inc SpriteY
NotUp:
    sta WSYNC
    sta HMOVE                   ; at the start of a line, as the TIA wants it

    ; Fire (INPT4 D7 clear while held): four pixels a bit and red; otherwise two and yellow.
    ldx #$05
    ldy #$1C
    lda INPT4
    bmi SetLook
    ldx #$07
    ldy #$36
SetLook:
    stx NUSIZ0
    sty COLUP0
    lda #$82
    sta COLUBK
    lda #$0C
    sta COLUPF
    lda #$FF                    ; the top edge of the frame
    sta PF0
    sta PF1
    sta PF2
    lda #0
    sta GRP0

WaitVblank:
    lda INTIM
    bne WaitVblank
    ldy #TOP_LINE
    sta WSYNC
    sta VBLANK                  ; A = 0: the picture starts with this line, TOP_LINE

    ; Each line: the face's graphics for the next line are found before WSYNC and stored at
    ; its start. The frame's top and bottom edges are 4 lines of full playfield.
Kernel:
    dey
    tya
    sec
    sbc SpriteY
    cmp #HEIGHT
    bcc Draw
    lda #0
    beq Store
Draw:
    lsr
    tax
    lda Face,x
Store:
    sta WSYNC
    sta GRP0
    cpy #TOP_LINE-4
    bne NotTopEdge
    ldx #$10                    ; the sides of the frame only: PF0 D4, mirrored
    stx PF0
    ldx #0
    stx PF1
    stx PF2
NotTopEdge:
    cpy #3
    bne NotBottomEdge
    ldx #$FF
    stx PF0
    stx PF1
    stx PF2
NotBottomEdge:
    tya
    bne Kernel

    sta WSYNC                   ; the last picture line ends
    lda #2
    sta VBLANK
    lda #36                     ; 35 with the store, then 35 x 64 cycles: 30 lines
    sta TIM64T
    lda #0
    sta GRP0
WaitOverscan:
    lda INTIM
    bne WaitOverscan
    sta WSYNC
    jmp Frame

; Puts the face in the middle: RESP0 by a store that ends at cycle 45 of a line, and the face's
; coordinates to match.
PlaceInMiddle:
    sta WSYNC
    REPEAT 21
    nop
    REPEND
    sta RESP0
    lda #START_X
    sta SpriteX
    lda #START_Y
    sta SpriteY
    rts

; The face, bottom row first (the kernel counts lines downwards).
Face:
    .byte %00111100
    .byte %01000010
    .byte %10011001
    .byte %10100101
    .byte %10000001
    .byte %10000001
    .byte %10100101
    .byte %10100101
    .byte %01000010
    .byte %00111100

    ORG $FFFC
    .word Reset
    .word Reset
