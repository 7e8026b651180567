; One line, or a few, for each rule of the TIA that the console follows at the colour clock, with
; the pixels that the console shows there written in the tests (tests/driver/console_test.cpp).
; Every line begins at cycle 0, after a WSYNC, unless its comment says otherwise; a store ending
; at cycle e takes effect at pixel 3e - 68. The background is 00h unless said; player 0 is 1Eh.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG.U variables
    ORG $80
Scratch         ds 1
Timer8          ds 5            ; INTIM 8, 9, 16, 17 and 24 cycles after TIM8T := 78h
Timer64         ds 3            ; INTIM 64, 66 and 65 cycles after TIM64T := 78h
Undriven        ds 5            ; what LDY INPT0 (zero page) and four indexed loads read
Pointer         ds 2            ; 0838h: INPT0 through A11
Pointer2        ds 2            ; 0C38h: INPT0 through A11 and A10

    SEG code
    ORG $F000
Reset:
    CLEAN_START
    ; the reset frame ends here; the frame of the tests begins with the rest of this line
    lda #2
    sta VSYNC
    lda #0
    sta VSYNC
    sta WSYNC
    ; line 298 sets up
    ; ---- Resets: player 0 two copies close (NUSIZ0 = 01h), one pixel wide (GRP0 = 80h)
    lda #$1E
    sta COLUP0
    lda #$01
    sta NUSIZ0
    lda #$80
    sta GRP0
    sta WSYNC
    bit Scratch
    nop
    sta RESP0                 ; ends at cycle 8
    sta WSYNC
    ; line 296: RESP0 in the blank (cycle 8): copies at 3 and 19
    bit Scratch
    nop
    sta RESP0                 ; ends at cycle 8
    sta WSYNC
    bit Scratch
    REPEAT 15
    nop
    REPEND
    sta RESP0                 ; ends at cycle 36
    REPEAT 8
    nop
    REPEND
    sta RESP0                 ; ends at cycle 55
    sta WSYNC
    ; line 294: RESP0 at 36 and 55 on every line: the +16 copies at 61 and 118
    bit Scratch
    REPEAT 15
    nop
    REPEND
    sta RESP0                 ; ends at cycle 36
    REPEAT 8
    nop
    REPEND
    sta RESP0                 ; ends at cycle 55
    sta WSYNC
    bit Scratch
    REPEAT 15
    nop
    REPEND
    sta RESP0                 ; ends at cycle 36
    sta WSYNC
    ; line 292: RESP0 at 36 on every line: 45 and 61
    bit Scratch
    REPEAT 15
    nop
    REPEND
    sta RESP0                 ; ends at cycle 36
    sta WSYNC
    ; ---- COLUBK from the pixel after the store's last clock
    lda #$00
    sta GRP0
    sta WSYNC
    ; line 290: COLUBK := 44h ending at cycle 23 (pixel 0): 44h from 1
    lda #$00
    sta COLUBK
    lda #$44
    bit Scratch
    REPEAT 5
    nop
    REPEND
    sta COLUBK                ; ends at cycle 23
    sta WSYNC
    ; line 289: COLUBK := 44h ending at cycle 24 (pixel 3): 44h from 4
    lda #$00
    sta COLUBK
    lda #$44
    REPEAT 7
    nop
    REPEND
    sta COLUBK                ; ends at cycle 24
    sta WSYNC
    ; line 288: COLUBK := 44h ending at cycle 25 (pixel 6): 44h from 7
    lda #$00
    sta COLUBK
    lda #$44
    bit Scratch
    REPEAT 6
    nop
    REPEND
    sta COLUBK                ; ends at cycle 25
    sta WSYNC
    ; line 287: COLUBK := 44h ending at cycle 26 (pixel 9): 44h from 10
    lda #$00
    sta COLUBK
    lda #$44
    REPEAT 8
    nop
    REPEND
    sta COLUBK                ; ends at cycle 26
    sta WSYNC
    ; line 286: COLUBK := 44h ending at cycle 27 (pixel 12): 44h from 13
    lda #$00
    sta COLUBK
    lda #$44
    bit Scratch
    REPEAT 7
    nop
    REPEND
    sta COLUBK                ; ends at cycle 27
    sta WSYNC
    lda #$00
    sta COLUBK
    ; ---- Player 0 at quad width (NUSIZ0 = 07h), RESP0 ending at cycle 33
    lda #$07
    sta NUSIZ0
    REPEAT 10
    nop
    REPEND
    sta RESP0                 ; ends at cycle 33
    sta WSYNC
    ; line 284: quad player 0 whole: 37-68
    lda #$FF
    sta GRP0
    sta WSYNC
    ; line 283: GRP0 := 0 ending at cycle 40 (pixel 52): 37-52
    lda #$FF
    sta GRP0
    lda #$00
    REPEAT 15
    nop
    REPEND
    sta GRP0                  ; ends at cycle 40
    sta WSYNC
    ; ---- Player 0 single at 57 (RESP0 ending at cycle 40)
    lda #$00
    sta NUSIZ0
    lda #$00
    sta COLUP1
    bit Scratch
    REPEAT 12
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    sta WSYNC
    ; line 281: GRP0 := 0 ending at cycle 42 (pixel 58): 57-58
    lda #$FF
    sta GRP0
    lda #$00
    REPEAT 16
    nop
    REPEND
    sta GRP0                  ; ends at cycle 42
    sta WSYNC
    lda #$01
    sta VDELP0
    ; VDELP0 on: player 0 shows the GRP0 that the last GRP1 store latched
    sta WSYNC
    ; line 279: GRP1 ending at cycle 43 latches GRP0 = 0: 57-61
    lda #$FF
    sta GRP0
    sta GRP1
    lda #$00
    sta GRP0
    bit Scratch
    REPEAT 12
    nop
    REPEND
    sta GRP1                  ; ends at cycle 43
    sta WSYNC
    ; line 278: GRP0 := 0 ending at cycle 42 changes nothing: 57-64
    lda #$FF
    sta GRP0
    sta GRP1
    lda #$00
    bit Scratch
    REPEAT 13
    nop
    REPEND
    sta GRP0                  ; ends at cycle 42
    sta WSYNC
    lda #$00
    sta VDELP0
    lda #$00
    sta GRP0
    sta GRP1
    lda #$3A
    sta COLUPF
    ; ---- PF1 and PF2 := FFh at the cycles of a block, the playfield cleared in the blank
    sta WSYNC
    ; line 276: PF1 := FFh ending at cycle 27 (pixel 13): from 16
    lda #$00
    sta PF1
    sta PF2
    lda #$FF
    REPEAT 7
    nop
    REPEND
    sta PF1                   ; ends at cycle 27
    sta WSYNC
    ; line 275: PF1 := FFh ending at cycle 28 (pixel 16): from 20
    lda #$00
    sta PF1
    sta PF2
    lda #$FF
    bit Scratch
    REPEAT 6
    nop
    REPEND
    sta PF1                   ; ends at cycle 28
    sta WSYNC
    ; line 274: PF1 := FFh ending at cycle 29 (pixel 19): from 24
    lda #$00
    sta PF1
    sta PF2
    lda #$FF
    REPEAT 8
    nop
    REPEND
    sta PF1                   ; ends at cycle 29
    sta WSYNC
    ; line 273: PF2 := FFh ending at cycle 39 (pixel 49): from 52
    lda #$00
    sta PF1
    sta PF2
    lda #$FF
    REPEAT 13
    nop
    REPEND
    sta PF2                   ; ends at cycle 39
    sta WSYNC
    lda #$00
    sta PF1
    sta PF2
    ; ---- HMOVE: background 44h to show the bar; player 0 at 57, 8 pixels wide
    lda #$44
    sta COLUBK
    lda #$FF
    sta GRP0
    lda #$00
    sta HMP0
    REPEAT 7
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    sta WSYNC
    ; HMOVE ending at cycle 73 with HMP0 = 00h
    REPEAT 35
    nop
    REPEND
    sta HMOVE                 ; ends at cycle 73
    sta WSYNC
    ; line 270: after HMOVE at 73: player 0 at 49, no bar
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    lda #$70
    sta HMP0
    sta WSYNC
    ; HMOVE ending at cycle 74 with HMP0 = 70h
    bit Scratch
    REPEAT 34
    nop
    REPEND
    sta HMOVE                 ; ends at cycle 74
    nop
    sta WSYNC
    ; line 267: after HMOVE at 74: player 0 at 42, no bar (this line begins with the NOP and the WSYNC)
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    sta WSYNC
    ; HMOVE ending at cycle 75 with HMP0 = 70h
    REPEAT 36
    nop
    REPEND
    sta HMOVE                 ; ends at cycle 75
    nop
    sta WSYNC
    ; line 263: after HMOVE at 75: the bar, player 0 at 50 (this line begins with the NOP and the WSYNC)
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    sta WSYNC
    ; line 260: HMOVE at 3, HMCLR at 6: player 0 stays at 57, the bar
    sta HMOVE                 ; ends at cycle 3
    sta HMCLR                 ; ends at cycle 6
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    lda #$70
    sta HMP0
    sta WSYNC
    ; line 258: HMOVE at 3, HMCLR at 12: player 0 stays at 57
    sta HMOVE                 ; ends at cycle 3
    REPEAT 3
    nop
    REPEND
    sta HMCLR                 ; ends at cycle 12
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    lda #$70
    sta HMP0
    sta WSYNC
    ; line 256: HMOVE at 3 with HMP0 = 70h: player 0 at 50
    sta HMOVE                 ; ends at cycle 3
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    sta WSYNC
    ; line 254: HMOVE at 10 with HMP0 = 70h: player 0 at 55, the bar
    bit Scratch
    REPEAT 2
    nop
    REPEND
    sta HMOVE                 ; ends at cycle 10
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    sta WSYNC
    ; line 252: HMOVE at 21 with HMP0 = 70h: no bar, player 0 at 57
    REPEAT 9
    nop
    REPEND
    sta HMOVE                 ; ends at cycle 21
    sta WSYNC
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta RESP0                 ; ends at cycle 40
    lda #$80
    sta HMP0
    sta WSYNC
    ; HMOVE ending at cycle 40 with HMP0 = 80h
    bit Scratch
    REPEAT 17
    nop
    REPEND
    sta HMOVE                 ; ends at cycle 40
    sta WSYNC
    ; line 249: after HMOVE at 40 with HMP0 = 80h: player 0 at 57
    sta WSYNC
    lda #$00
    sta GRP0
    lda #$00
    sta COLUBK
    lda #$00
    sta HMP0
    ; ---- The timer: TIM8T or TIM64T := 78h ending at cycle 6, INTIM loads ending d cycles later
    sta WSYNC
    lda #$78
    sta TIM8T
    REPEAT 2
    nop
    REPEND
    lda INTIM               ; d = 8
    sta Timer8+0
    sta WSYNC
    lda #$78
    sta TIM8T
    bit Scratch
    nop
    lda INTIM               ; d = 9
    sta Timer8+1
    sta WSYNC
    lda #$78
    sta TIM8T
    REPEAT 6
    nop
    REPEND
    lda INTIM               ; d = 16
    sta Timer8+2
    sta WSYNC
    lda #$78
    sta TIM8T
    bit Scratch
    REPEAT 5
    nop
    REPEND
    lda INTIM               ; d = 17
    sta Timer8+3
    sta WSYNC
    lda #$78
    sta TIM8T
    REPEAT 10
    nop
    REPEND
    lda INTIM               ; d = 24
    sta Timer8+4
    sta WSYNC
    lda #$78
    sta TIM64T
    REPEAT 30
    nop
    REPEND
    lda INTIM               ; d = 64
    sta Timer64+0
    sta WSYNC
    lda #$78
    sta TIM64T
    REPEAT 31
    nop
    REPEND
    lda INTIM               ; d = 66
    sta Timer64+1
    sta WSYNC
    lda #$78
    sta TIM64T
    bit Scratch
    REPEAT 29
    nop
    REPEND
    lda INTIM               ; d = 65
    sta Timer64+2
    sta WSYNC
    ; the TIA drives only D7 of INPT0: D6-D0 keep the operand byte, 08h
    ldy $08                 ; INPT0
    sty Undriven
    sta WSYNC
    ; ---- The pointers of the indexed loads below
    lda #$38
    sta Pointer
    sta Pointer2
    lda #$08
    sta Pointer+1
    lda #$0C
    sta Pointer2+1
    sta WSYNC
    ; ---- The undriven bits of INPT0 read by indexed modes, each also shown as PF1 on its line
    ldx #$10
    lda $28,x               ; zero page,X: the byte of the read at 28h first, INPT0 with 28h
    sta Undriven+1
    sta PF1
    sta WSYNC
    ldy #$10
    lda $0428,y             ; absolute,Y: the high byte, 04h
    sta Undriven+2
    sta PF1
    sta WSYNC
    ldy #0
    lda (Pointer),y         ; (zero page),Y: the pointer's high byte, 08h
    sta Undriven+3
    sta PF1
    sta WSYNC
    ldx #0
    lda (Pointer2,x)        ; (zero page,X): the pointer's high byte, 0Ch
    sta Undriven+4
    sta PF1
    sta WSYNC
    lda #0
    sta PF1
    sta WSYNC
    ; ---- A read-modify-write stores twice: ROR COLUPF,X (X = 0, carry set) ending at cycle 40
    ; reads INPT0, 00h (D6-D0 keep the operand's high byte), stores it in its sixth cycle and
    ; 80h in its seventh. The playfield fills the line.
    lda #$FF
    sta PF0
    sta PF1
    sta PF2
    lda #$3A
    sta COLUPF
    sta WSYNC
    ldx #0
    sec
    REPEAT 13
    nop
    REPEND
    bit Scratch
    ror.w COLUPF,x          ; ends at cycle 40
    sta WSYNC
    lda #0
    sta PF0
    sta PF1
    sta PF2
    sta WSYNC
    lda #2
    sta VSYNC
Halt:
    jmp Halt

    CART_VECTORS Reset, Reset
