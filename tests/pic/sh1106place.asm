; image_place for the packed decoder of an sh1106-128x64 export, included by
; wrapper.asm with PLACED=1: what firmware writes to an SH1106 to say where
; the next data byte goes, here to PORTC, the command port: B0 + page, then
; the column plus the module's offset of 2 in two commands, 10 + its high
; four bits and its low four bits.  The data bytes (image_put) go to PORTB.

placed	equ	H'21'		; bank 0 RAM: the column on the SH1106's 132

image_place
	bcf	STATUS,RP0
	bcf	STATUS,RP1
	movf	image_band,W
	iorlw	H'B0'
	movwf	PORTC		; set page
	movf	image_column,W
	addlw	D'2'		; the module's first visible column
	movwf	placed
	swapf	placed,W
	andlw	H'0F'
	iorlw	H'10'
	movwf	PORTC		; set column, high four bits
	movf	placed,W
	andlw	H'0F'
	movwf	PORTC		; set column, low four bits
	if HOSTILE
	bsf	STATUS,RP1
	clrf	PCLATH
	movlw	H'5A'
	endif
	return
