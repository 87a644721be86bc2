/*
*  vx_fonts.c
*  Created on: 2026-01-01 00:00:00
*       Autor: the Glyphmill developers
*       glyphmill.org
*/
#include <avr/io.h>
#include <avr/pgmspace.h>

#include "vx_fonts.h"


#include "../VX_SSD1963.h"
 
 
#if USE_PETIT_FAT == 1
// array of short file names for Petit Fat 
const char FontNames[][13] PROGMEM = {
    {"DejaV12.bin"},
};
#endif