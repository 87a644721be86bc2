/* LVGL 8.3 as the font file sees it (for the tests; written from the documentation). */
#pragma once
/* With these three numbers, LV_VERSION_CHECK from the shared header holds for (8, 3, z) with z up
   to 11 and for any (8, y, z) with y below 3; every check for another major version, such as (9,
   0, 0), fails. */
#define LVGL_VERSION_MAJOR 8
#define LVGL_VERSION_MINOR 3
#define LVGL_VERSION_PATCH 11
/* Set to 1 so that lv_font_t below keeps its user_data member and font initialisers that fill that
   slot still match the struct. */
#define LV_USE_USER_DATA 1
#include "../common_fmt_txt.h"
#ifdef __cplusplus
extern "C" {
#endif
typedef int16_t lv_coord_t;
struct _lv_font_t;
typedef struct {
    const struct _lv_font_t* resolved_font;
    uint16_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;
    /* A 4-bit field, so only 0 to 15 fit. */
    uint8_t bpp : 4;
    uint8_t is_placeholder : 1;
} lv_font_glyph_dsc_t;
typedef struct _lv_font_t {
    bool (*get_glyph_dsc)(const struct _lv_font_t*, lv_font_glyph_dsc_t*, uint32_t letter, uint32_t letter_next);
    const uint8_t* (*get_glyph_bitmap)(const struct _lv_font_t*, uint32_t);
    lv_coord_t line_height;
    lv_coord_t base_line;
    /* Two bits hold exactly the four lv_font_subpx_t values, 0 to 3. */
    uint8_t subpx : 2;
    int8_t underline_position;
    int8_t underline_thickness;
    const void* dsc;
    const struct _lv_font_t* fallback;
#if LV_USE_USER_DATA
    void* user_data;
#endif
} lv_font_t;
typedef struct {
    uint32_t last_letter;
    uint32_t last_glyph_id;
} lv_font_fmt_txt_glyph_cache_t;
typedef struct {
    const uint8_t* glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t* glyph_dsc;
    const lv_font_fmt_txt_cmap_t* cmaps;
    const void* kern_dsc;
    uint16_t kern_scale;
    /* Nine bits allow at most 511 cmaps; bpp and bitmap_format are packed into the same 16-bit
       unit. */
    uint16_t cmap_num : 9;
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2;
    /* The only non-const pointer in the descriptor: it points at writable state that pairs the
       last looked-up letter with its glyph id. */
    lv_font_fmt_txt_glyph_cache_t* cache;
} lv_font_fmt_txt_dsc_t;
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* font, lv_font_glyph_dsc_t* dsc_out, uint32_t unicode_letter, uint32_t unicode_letter_next);
const uint8_t* lv_font_get_bitmap_fmt_txt(const lv_font_t* font, uint32_t letter);
#ifdef __cplusplus
}
#endif
