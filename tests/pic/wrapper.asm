; Test harness for the packed-frame decoder on a 16F877A under gpsim.
;
; main (page 0) calls image_draw for frames 0 .. image_count-1, writing the
; frame number to mark0 (H'7F') just before the call and W to mark1 (H'7E')
; just after it; image_put writes each handed byte to PORTB,
; image_skip writes its count to PORTC.  After the last frame PORTD gets
; H'FF' (all good) or H'EE' (the decoder did not give back the bank bits or
; PCLATH), then the program stops in a loop at label done.
;
; Options (gpasm -D):
;	TABLE_ORG=H'xxxx'  where the include (tables, then decoder) goes;
;			   default H'0800' (page 1: tables beyond 2K)
;	HOSTILE=1	   main calls with bank 1 + IRP and odd PCLATH low bits;
;			   put/skip select their own bank, then leave bank 2,
;			   PCLATH = 0 and W = H'5A' behind.  Off: two-instruction
;			   put and skip, for cycle counts.
;	SUBS_ORG=H'xxxx'   where put/skip go (default H'0700', page 0)
;	PLACED=1	   a decoder for a panel: image_place from
;			   sh1106place.asm instead of image_skip

	processor 16f877a
	#include <p16f877a.inc>
	__config _CP_OFF & _WDT_OFF & _PWRTE_ON & _HS_OSC & _LVP_OFF

	#ifndef TABLE_ORG
	#define TABLE_ORG H'0800'
	#endif
	#ifndef SUBS_ORG
	#define SUBS_ORG H'0700'
	#endif
	#ifndef HOSTILE
	#define HOSTILE 0
	#endif
	#ifndef PLACED
	#define PLACED 0
	#endif

frame	equ	H'20'		; bank 0 RAM: frame counter
mark0	equ	H'7F'		; common RAM, written just before each call image_draw
mark1	equ	H'7E'		; common RAM, written just after it returns
gotp	equ	H'7D'		; PCLATH as image_draw returned it
gots	equ	H'7C'		; STATUS as image_draw returned it
	if HOSTILE
expst	equ	B'10100000'	; IRP and RP0: bank 1 (+IRP) while drawing
	else
expst	equ	B'00000000'
	endif

	; The include first, so that image_count is known when main is assembled
	; (gpasm needs a symbol used in 'if' to be defined above it).
	org	TABLE_ORG
	#include "image.inc"
code_end

	org	0
	pagesel	main
	goto	main

main
	banksel	TRISB
	clrf	TRISB
	clrf	TRISC
	clrf	TRISD
	banksel	PORTB
	clrf	frame
loop
	bcf	STATUS,RP0	; bank 0 for frame
	bcf	STATUS,RP1
	if HOSTILE
	; gpsim logs a write to a common byte only through its bank 0
	; address, so the marks are written with bank 0 selected here
	movf	frame,W
	movwf	mark0		; frame start marker: W = frame number
	bsf	STATUS,IRP
	bsf	STATUS,RP0	; bank 1 (and IRP) while drawing
	movlw	(high(image_draw) & H'18') | B'101'
	movwf	PCLATH
	bcf	STATUS,RP0	; frame is in bank 0
	movf	frame,W
	bsf	STATUS,RP0
	call	image_draw	; PCLATH<4:3> point at the decoder
	movf	PCLATH,W	; the decoder must give back PCLATH and the bank bits:
	movwf	gotp		; keep both before anything here changes them
	movf	STATUS,W
	movwf	gots
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	movwf	mark1		; frame end marker
	movf	gots,W
	else
	pagesel	image_draw
	movf	frame,W
	movwf	mark0		; frame start marker (common RAM): W = frame number
	call	image_draw	; PCLATH<4:3> point at the decoder
	movwf	mark1		; frame end marker: draw took t(mark1) - t(mark0) - 1 cycles
	movf	PCLATH,W	; the decoder must give back PCLATH and the bank bits:
	movwf	gotp		; keep both before anything here changes them
	movf	STATUS,W
	movwf	gots
	endif
	pagesel	fail
	andlw	H'E0'
	xorlw	expst
	btfss	STATUS,Z
	goto	fail
	movf	gotp,W
	if HOSTILE
	xorlw	(high(image_draw) & H'18') | B'101'
	else
	xorlw	high(image_draw) & H'18'	; what pagesel image_draw left
	endif
	btfss	STATUS,Z
	goto	fail
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	bcf	STATUS,IRP
	incf	frame,F
	movf	frame,W
	xorlw	image_count
	pagesel	loop
	btfss	STATUS,Z
	goto	loop
	; a frame number past the last must draw nothing (the checker looks)
	if image_count < D'256'
	movlw	image_count
	movwf	mark0
	pagesel	image_draw
	call	image_draw
	movwf	mark1
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	endif
	movlw	H'FF'
	movwf	PORTD
done
	goto	done
fail
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	movlw	H'EE'
	movwf	PORTD
	goto	done

	org	SUBS_ORG
image_put
	if HOSTILE
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	movwf	PORTB
	bsf	STATUS,RP1
	clrf	PCLATH
	movlw	H'5A'
	return
	else
	movwf	PORTB
	return
	endif
	if PLACED
	#include "sh1106place.asm"
	else
image_skip
	if HOSTILE
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	movwf	PORTC
	bsf	STATUS,RP1
	clrf	PCLATH
	movlw	H'5A'
	return
	else
	movwf	PORTC
	return
	endif
	endif

	end
