/* A clock face for a 128 x 64 SSD1306-style panel on an ATmega328P: the splash picture in the
 * corner and the time in two sizes of one font, all made by Glyphmill while the firmware
 * builds. status.c includes the same headers: each asset's symbols are its own. */
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>
#include <string.h>

#include "clock_digits.h"
#include "clock_small.h"
#include "icon.h"

uint8_t status_icon_corner(void); /* status.c */

/* The splash (mono asset): 32 x 16 pixels, columns of 8-pixel pages, top pixel in bit 0. */
extern const uint8_t splash[] PROGMEM;
enum { SPLASH_WIDTH = 32, SPLASH_PAGES = 2 };

enum { WIDTH = 128, PAGES = 8 };
static uint8_t frame[WIDTH * PAGES];

static void set_pixel(uint8_t x, uint8_t y) {
    if (x < WIDTH && y < PAGES * 8)
        frame[(y >> 3) * WIDTH + x] |= (uint8_t)(1u << (y & 7));
}

/* One character of the font module: its descriptor, then its rows, left pixel in the top bit. */
static uint8_t draw_char(const FONT_INFO *font, uint8_t x, uint8_t y, char c) {
    FONT_INFO f;
    memcpy_P(&f, font, sizeof f);
    if ((uint8_t)c < f.startChar || c > ':')
        return x + f.spacePixels;
    const FONT_CHAR_INFO *info = &f.charInfo[(uint8_t)c - f.startChar];
    const uint8_t width = pgm_read_byte(&info->widthBits);
    const uint16_t offset = pgm_read_word(&info->offset);
    const uint8_t row_bytes = (uint8_t)((width + 7) / 8);
    for (uint8_t row = 0; row < f.heightPixels; ++row)
        for (uint8_t col = 0; col < width; ++col)
            if (pgm_read_byte(&f.data[offset + row * row_bytes + col / 8]) & (0x80 >> (col & 7)))
                set_pixel((uint8_t)(x + col), (uint8_t)(y + row));
    return (uint8_t)(x + width + f.interspacePixels);
}

static void draw_text(const FONT_INFO *font, uint8_t x, uint8_t y, const char *text) {
    while (*text)
        x = draw_char(font, x, y, *text++);
}

int main(void) {
    for (uint8_t page = 0; page < SPLASH_PAGES; ++page)
        memcpy_P(&frame[page * WIDTH], &splash[page * SPLASH_WIDTH], SPLASH_WIDTH);
    draw_text(&clock_digits, 40, 24, "12:34");
    draw_text(&clock_small, 40, 48, "2026");
    frame[WIDTH - 1] = status_icon_corner();
    /* Stand-in for the panel's data transfer. */
    DDRB = 0xFF;
    for (;;)
        for (uint16_t i = 0; i < sizeof frame; ++i)
            PORTB = frame[i];
}
