/* A second C file of the firmware that includes the same asset headers as main.c: the font
 * modules and the icon declare in their headers and define in their sources, so both files
 * link. */
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>

#include "clock_digits.h"
#include "icon.h"

/* The icon's first pixel after its picture header (RGB565, low byte first), or the clock
 * font's height when the icon is empty. */
uint8_t status_icon_corner(void) {
    if (icon_WIDTH == 0)
        return pgm_read_byte(&clock_digits.heightPixels);
    return pgm_read_byte(&icon[sizeof icon - (uint16_t)icon_WIDTH * icon_HEIGHT * 2]);
}
