/* LVGL 9.3 as the font file sees it (for the tests; written from the documentation). */
#pragma once
/* At 9.3.0 a check for (9, 3, 0) holds but (9, 3, 1) fails because the patch number is 0, and
   every 8.x check fails on the major number. */
#define LVGL_VERSION_MAJOR 9
#define LVGL_VERSION_MINOR 3
#define LVGL_VERSION_PATCH 0
#include "../common_fmt_txt.h"
#ifdef __cplusplus
extern "C" {
#endif
/* Forward typedefs let the glyph descriptor and the function pointers name lv_font_t and
   lv_draw_buf_t before either struct is defined. */
typedef struct _lv_font_t lv_font_t;
typedef struct _lv_draw_buf_t lv_draw_buf_t;
typedef struct {
    const lv_font_t* resolved_font;
    uint16_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;
    uint16_t stride;
    uint8_t format;
    uint8_t is_placeholder : 1;
    /* index and src share storage, so writing one replaces the other. */
    union {
        uint32_t index;
        const void* src;
    } gid;
} lv_font_glyph_dsc_t;
struct _lv_font_t {
    bool (*get_glyph_dsc)(const lv_font_t*, lv_font_glyph_dsc_t*, uint32_t letter, uint32_t letter_next);
    /* This bitmap getter receives only the glyph descriptor and a draw buffer, not the font and
       letter as in 8.3, so it has to reach the glyph through the descriptor it is given. */
    const void* (*get_glyph_bitmap)(lv_font_glyph_dsc_t*, lv_draw_buf_t*);
    void (*release_glyph)(const lv_font_t*, lv_font_glyph_dsc_t*);
    int32_t line_height;
    int32_t base_line;
    uint8_t subpx : 2;
    uint8_t kerning : 1;
    uint8_t static_bitmap : 1;
    int8_t underline_position;
    int8_t underline_thickness;
    const void* dsc;
    const lv_font_t* fallback;
    /* Unconditional here; this header defines no LV_USE_USER_DATA switch. */
    void* user_data;
};
typedef struct {
    const uint8_t* glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t* glyph_dsc;
    const lv_font_fmt_txt_cmap_t* cmaps;
    const void* kern_dsc;
    uint16_t kern_scale;
    uint16_t cmap_num : 9;
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2;
    /* A uint8_t, so the stride is limited to 0 to 255; it sits where the 8.3 descriptor keeps its
       cache pointer. */
    uint8_t stride;
} lv_font_fmt_txt_dsc_t;
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next);
const void* lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t* g_dsc, lv_draw_buf_t* draw_buf);
#ifdef __cplusplus
}
#endif
