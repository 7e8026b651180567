; Programs that a half-finished cartridge runs into: the stack falling through the TIA, RSYNC
; without end, code in RAM and in the RIOT's images, indexing and pointers off the top of the
; address space, a branch and an indirect jump across 1FFFh. A test points PC at one entry after
; the reset and runs whole frames; BRK resumes at the entry that branches across the top.

    processor 6502
    include "vcs.inc"
    include "cart.inc"

    SEG code
    ORG $F000

; PHA stores through the bus into whatever S addresses, PHP and JSR straight into the array;
; S falls by 4 a round and wraps from 00h to FFh, so PHA meets VSYNC (at 00h and its mirror 40h)
; again and again. It pushes S shifted right five times: 02h at 40h turns vertical sync on and
; ends a frame, 00h at 00h turns it off again.
StackStorm:
    ldx #$3C
    txs
StackRound:
    tsx
    txa
    lsr
    lsr
    lsr
    lsr
    lsr
    pha
    php
    jsr StackRound

; Every store to RSYNC in the horizontal blank puts the line back to its start.
RsyncStorm:
    sta RSYNC
    jmp RsyncStorm

; Copies a WSYNC and a JMP to itself into RAM at 80h and runs them there.
RamLoop:
    ldx #RamCodeEnd-RamCode-1
RamCopy:
    lda RamCode,x
    sta $80,x
    dex
    bpl RamCopy
    jmp $0080
RamCode:
    sta WSYNC
    jmp $0080
RamCodeEnd:

; The port images at 280h as opcodes: SWCHA's image, FFh with no key held, is not one.
RiotAsCode:
    jmp SWCHA

; Pointers at FFh take their high byte from 00h; indexed addresses past 1FFFh wrap to 0000h;
; (zp,X) with X = FFh wraps within page zero.
Wraps:
    ldx #$FF
    ldy #$FF
    lda #$FF
    sta $FF
WrapRound:
    lda ($FF),y
    sta ($FF,x)
    sta $1FFF,y
    inc $1FFF,x
    lda $1FFF,x
    sta WSYNC
    jmp WrapRound

; The pointer of JMP (1FFFh) is the BRK vector's high byte and VSYNC's image at 0000h, which
; the reset cleared: the jump lands in cleared RAM, at a BRK.
JumpThroughTheTop:
    jmp ($1FFF)

Break:
    jmp BranchOffTheTop

; A taken branch from the last bytes before the vectors: its target, past 1FFFh, is 0007h, the
; cleared COLUP1 image, a BRK.
    ORG $FFF4
BranchOffTheTop:
    clc
    bcc BranchOffTheTop+$13

    CART_VECTORS StackStorm, Break
