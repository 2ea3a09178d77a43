; Draws characters of a glyph table on a PIC16F877A under gpsim: for each code of chars.inc,
; main (page 0) calls small_char from bank 1 for band BAND of the glyph (-D BAND=n, 0 unless
; given), then writes the advance it returned to PORTC;
; small_put (page 3) writes each column byte to PORTB and leaves bank 2 and PCLATH 0 behind it.
; PORTD ends H'FF' when every call gave back the caller's bank, H'EE' when one did not. The
; table and its routine (small.inc, from "ombrix-convert font --preset asm --name small") lie
; beyond 2K words.
	processor 16f877a
	#include <p16f877a.inc>

charcode	equ	H'7F'	; common RAM, above the routine's
index	equ	H'7E'
#ifndef BAND
#define BAND 0
#endif

	org	0
	goto	main
chars
	addwf	PCL,F
	#include "chars.inc"	; the codes as retlw, and chars_count
main
	banksel	TRISB
	clrf	TRISB
	clrf	TRISC
	clrf	TRISD
	banksel	PORTB
	clrf	index
loop
	movf	index,W
	call	chars
	movwf	charcode
	movlw	BAND
	movwf	small_page
	bsf	STATUS,RP0	; the caller sits in bank 1
	pagesel	small_char
	movf	charcode,W
	call	small_char
	pagesel	loop
	btfss	STATUS,RP0
	goto	fail
	bcf	STATUS,RP0
	movwf	PORTC		; the advance
	incf	index,F
	movf	index,W
	xorlw	chars_count
	btfss	STATUS,Z
	goto	loop
	movlw	H'FF'
	movwf	PORTD
done
	goto	done
fail
	bcf	STATUS,RP0
	movlw	H'EE'
	movwf	PORTD
	goto	done

	org	H'0800'
	#include "small.inc"

	org	H'1F00'
small_put
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	movwf	PORTB
	bsf	STATUS,RP1
	clrf	PCLATH
	return
	end
