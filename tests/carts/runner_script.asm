; A 262-line frame counted by WSYNC alone, for the runner's scripts. Each frame stores SWCHA,
; SWCHB and INPT4 in RAM, counts itself, and counts the frames that saw Game Reset held.
; The picture: a blue background (red while the joystick is pushed right), a yellow
; playfield band (PF1 = FFh: pixels 16-47 and 96-127) and a 32-pixel wide player 0 at pixel
; 42 (pixels 42-73) on the lines where X runs 127 down to 64.
; Controls that change the frame: Game Select ends it on BRK four lines in, after which the
; frame goes on where the BRK left it; fire makes the overscan 68 lines long, so the frame
; runs out at 299 lines without VSYNC and the next one ends a line later.

    processor 6502
    include "vcs.inc"

    SEG.U variables
    ORG $80
Joystick    ds 1
Switches    ds 1
Fire        ds 1
FrameCount  ds 1
ResetFrames ds 1

    SEG code
    ORG $F000
Reset:
    ldx #$FF
    txs
    lda #0
    ldx #$7F
ClearRam:
    sta $80,x
    dex
    bpl ClearRam
    lda #$1E
    sta COLUPF
    lda #$46
    sta COLUP0
    lda #$07                ; one copy, four pixels a bit
    sta NUSIZ0
    lda #$FF
    sta PF1
    sta WSYNC
    REPEAT 16
    nop
    REPEND
    sta RESP0               ; ends at cycle 35: player 0 at 3 * 35 - 63 = 42

Frame:
    lda #2
    sta VBLANK
    sta VSYNC               ; the frame ends here; the next one goes on from here
AfterVsync:
    sta WSYNC
    sta WSYNC
    sta WSYNC
    lda #0
    sta VSYNC
    lda SWCHA
    sta Joystick
    lda SWCHB
    sta Switches
    lda INPT4
    sta Fire
    inc FrameCount
    lda Switches
    lsr                     ; Game Reset (D0) into C: clear while held
    bcs NoReset
    inc ResetFrames
NoReset:
    lsr                     ; Game Select (D1)
    bcs NoSelect
    brk                     ; the frame ends here, in its fourth line
    .byte 0                 ; BRK's second byte
NoSelect:
    ldx #$84                ; blue
    bit Joystick            ; N: D7, clear while pushed right
    bmi NotRight
    ldx #$36                ; red
NotRight:
    stx COLUBK
    ldx #37                 ; the vertical blank: this line and 36 more
VerticalBlank:
    sta WSYNC
    dex
    bne VerticalBlank
    lda #0
    sta VBLANK
    ldx #192
Visible:
    sta WSYNC
    lda #0
    cpx #128
    bcs NoPlayer
    cpx #64
    bcc NoPlayer
    lda #$FF
NoPlayer:
    sta GRP0
    dex
    bne Visible
    sta WSYNC               ; the last picture line ends
    lda #2
    sta VBLANK
    ldx #29                 ; 30 lines of overscan with the one that ends at Frame
    bit Fire
    bmi Overscan
    ldx #67                 ; fire: 68 lines, one more than the frame has room for
Overscan:
    sta WSYNC
    dex
    bne Overscan
    jmp Frame

; After Game Select's BRK the frame goes on as if it had not happened.
Break:
    ldx #$FF
    txs
    jmp NoSelect

    ORG $FFFC
    .word Reset
    .word Break
