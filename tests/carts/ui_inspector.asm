; A short frame for the Inspector's tests, every line of it known. From the frame's start
; (line 299): collisions cleared and the background blue; player 0 placed on line 298; 18 lines
; of blue; at SetBackground, on line 279, the background turns orange and player 0 gets its
; graphics on odd frames only (it blinks); 20 lines of that; then 10 lines of full playfield
; over the player, where player 0 and the playfield collide on odd frames; then VBLANK and
; VSYNC on line 249 end the frame. The frame takes 50 lines (its part of line 249 and the part
; of line 299 that the next frame begins with make one), each ended by WSYNC. The frame counts
; itself in RAM at 80h.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
FrameCount  ds 1

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    lda #$46
    sta COLUP0
    lda #$1E
    sta COLUPF

Frame:
    lda #0
    sta VSYNC
    sta VBLANK
    sta CXCLR
    lda #$84
BlueBackground:
    sta COLUBK
    inc FrameCount
    sta WSYNC               ; line 299 ends
    ldx #6
PlaceDelay:
    dex
    bne PlaceDelay
    sta RESP0
    sta WSYNC               ; line 298 ends
    ldx #18
TopBand:
    sta WSYNC
    dex
    bne TopBand
SetBackground:
    lda #$2E
OrangeBackground:
    sta COLUBK
    lda FrameCount
    and #1
    beq Blink               ; even frames: no graphics
    lda #$FF
Blink:
    sta GRP0
    ldx #20
PlayerBand:
    sta WSYNC
    dex
    bne PlayerBand
    lda #$FF
    sta PF0
    sta PF1
    sta PF2
    ldx #10
CollisionBand:
    sta WSYNC
    dex
    bne CollisionBand
    lda #0
    sta PF0
    sta PF1
    sta PF2
    sta GRP0
    lda #2
    sta VBLANK
    sta VSYNC               ; the frame ends here, on line 249
    jmp Frame

    CART_VECTORS Reset, Reset
