/* Cycles per glyph of a generated drawString on an ATmega328P under simavr: every glyph of
   ASCII drawn alone (the lookup and the bits, setPixel a store), timed with Timer 1 at clk/8;
   the average printed on simavr's console. Built by bench/decode_cycles.sh. */
#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/sleep.h>
#include "avr_mcu_section.h"
#include "vx_fonts.h"
AVR_MCU(16000000, "atmega328p");
AVR_MCU_SIMAVR_CONSOLE(&GPIOR0);
static volatile uint8_t sink;
static void setPixel(int x, int y, void* context) { (void)context; sink = (uint8_t)(x + y); }
static void putc_(char c) { GPIOR0 = c; }
static void putu(uint32_t v) { char b[12]; int n = 0; do { b[n++] = '0' + v % 10; v /= 10; } while (v); while (n) putc_(b[--n]); }
int main(void) {
    static char s[2];
    uint32_t total = 0;
    uint8_t c;
    TCCR1A = 0;
    TCCR1B = 2; /* clk/8: a glyph of up to 524,280 cycles */
    for (c = 33; c < 127; ++c) {
        uint16_t t0, t1;
        s[0] = (char)c; s[1] = 0;
        t0 = TCNT1;
        FONT_DRAW(s, 0, 0, 0, setPixel, 0);
        t1 = TCNT1;
        total += 8ul * (uint16_t)(t1 - t0);
    }
    putu(total / 94); putc_('\r'); putc_('\n');
    cli(); sleep_mode();
    return 0;
}
