/*
 * Holds each command's help as data and derives the option parser's tables from the same data. A
 * CommandHelp is an intro, sections of OptionHelp entries and an outro. Each entry holds a short
 * letter, a long name, a value placeholder or nullptr for a flag, and the help text. tableOf turns
 * one help into an OptionTable of value names, flag names and short letters, which runHexCommand
 * hands to Args, so a command's parser and its --help read one list. helpText lays a help out for
 * printing. Every accessor builds its object once in a function-local static and returns a
 * reference that stays valid until the program ends.
 */
#include "cli/option_tables.h"

namespace glyphmill::cli {

// The notes rule of the commands that convert (font, sfg): see notesStream.
const OptionHelp kVerboseOption{nullptr, "verbose", nullptr,
                                "print the notes of a successful run (the flash report, what\n"
                                "was chosen) also when standard error is not a terminal"};
// Shared by the font and sfg helps, so both list --verbose and --quiet with the same wording and
// both parsers take them as flags, since neither has a value placeholder. build declares its own
// --quiet, with the short letter q, instead.
const OptionHelp kQuietOption{nullptr, "quiet", nullptr,
                              "no notes on a terminal either (warnings and errors are always\n"
                              "printed)"};

// The picture commands' size and shape options (crop, rotate, flip, then the size).
HelpSection geometrySection() {
    // Built fresh on each call and embedded in both the mono and rgb helps, so these seven options
    // appear in both texts and both parsers' tables; a change here changes both commands. All
    // seven have a value placeholder, so tableOf files them as value options.
    return {"Size and shape (in this order: crop, rotate, flip, resize; scaled\n"
            "nearest neighbour: pixels repeated or dropped, never blended):",
            {
                {nullptr, "crop", "X,Y,W,H",
                 "keep the W x H area whose top-left corner is X,Y\n"
                 "(within the picture)"},
                {nullptr, "rotate", "DEGREES",
                 "turn the picture clockwise: 90, 180 or 270"},
                {nullptr, "flip", "AXIS",
                 "mirror it: h (left to right) or v (top to bottom)"},
                {nullptr, "resize", "WxH",
                 "make it W x H pixels (1 to 16384 each); with --preset\n"
                 "the panel's size unless this says another"},
                {nullptr, "fit", "FIT",
                 "how it meets the size: contain (default: whole, the\n"
                 "rest --background), cover (the size filled, the\n"
                 "overflow cut) or stretch (proportions lost)"},
                {nullptr, "align", "WHERE",
                 "where it sits (contain) or what stays (cover): centre\n"
                 "(default), top, bottom, left, right, top-left,\n"
                 "top-right, bottom-left or bottom-right"},
                {nullptr, "background", "COLOUR",
                 "the rest with --fit contain: white (default), black,\n"
                 "red, green, blue or #RRGGBB"},
            }};
}

// All fourteen options of font_setting_options' table are listed here with the same value-or-flag
// kind. lookup, split-arrays, skip-missing and gfx-wide-range are flags in both places; the other
// ten take a value.
const CommandHelp& fontHelp() {
    // A function-local static: C++ initialises it once, on the first call, even with threads, and
    // keeps it until the program ends, so references to it stay valid. The intro and outro are raw
    // string literals whose line breaks print as written. Each intro ends with an empty line,
    // which separates it from the first section title that helpText appends directly.
    static const CommandHelp help{
        R"(Usage: glyphmill-cli font [OPTIONS]

Renders characters of an installed font into 1-bit glyphs and generates the C font
module (source text, vx_fonts.h, and in binary mode a binary font file for an SD card
with its vx_fonts.c companion), exactly as the main window's "Generuj" does.

)",
        {
            {"Font:",
             {
                 {nullptr, "font-file", "PATH",
                  "read the face from this file (.ttf, .otf, .ttc, .pcf, .bdf)\n"
                  "instead of an installed one; a bitmap font's strike is the\n"
                  "--size in pixels"},
                 {nullptr, "face-index", "N",
                  "the face within a font collection file (default 0)"},
                 {"f", "face", "NAME",
                  "font face as installed (default \"Arial\"); a face that is not\n"
                  "installed is refused, naming the closest installed ones; a\n"
                  "face fontconfig names as the same under another name (Arial:\n"
                  "Liberation Sans) counts as installed"},
                 {nullptr, "allow-substitute", nullptr,
                  "take fontconfig's stand-in for a face that is not installed\n"
                  "(said on standard error) instead of refusing it"},
                 {"s", "size", "SIZE",
                  "size in points (default 12), or in pixels with a \"px\" suffix\n"
                  "(16px); points become pixels at 96 DPI"},
                 {nullptr, "size-text", "TEXT",
                  "size text used in the generated names and comments (default:\n"
                  "the number given to --size)"},
                 {"n", "name", "NAME",
                  "the C name of the font: the record, its arrays (NAMEBitmaps,\n"
                  "NAMEDescriptors, ...), the guard and NAME.c with --out-dir;\n"
                  "a library format's record as given (default: from the face,\n"
                  "size and style, 16pt or 16px as the size was given; a library\n"
                  "format adds its library's suffix: 7b/8b for GFX, u8g2_font_\n"
                  "and _tn/_tu/_tr/_tf/_te for u8g2)"},
                 {nullptr, "style", "STYLE",
                  "regular, bold, italic or bolditalic (or 0..3; default regular)"},
             }},
            {"Characters (combined; each character is converted once, in code order):",
             {
                 {"t", "text", "TEXT",
                  "the characters, as UTF-8 text"},
                 {nullptr, "text-file", "FILE",
                  "the characters from a UTF-8 text file"},
                 {"r", "range", "FROM-TO",
                  "a range of character codes, decimal or 0x hex (33-126,\n"
                  "0x104-0x17C); may be given several times"},
             }},
            {"Output settings (start values, unless a profile gives others):",
             {
                 {nullptr, "profile", "FILE.ini",
                  "read the output settings from a profile INI file"},
                 {nullptr, "format", "FORMAT",
                  "module (default: the C font module below), bdf (BDF 2.1,\n"
                  "Unicode codes), gfxfont (an Adafruit GFX font: 8-bit codes,\n"
                  "the --codes code page's bytes past 0x7F), lvgl (an LVGL font\n"
                  "for v8 and v9) or u8g2 (a u8g2 font string, Unicode past 0xFF);\n"
                  "the font's C name with .bdf, .h or .c in the output folder, else\n"
                  "standard output"},
                 {nullptr, "gfx-wide-range", nullptr,
                  "gfxfont: 16-bit Unicode codes (the stock library's write()\n"
                  "takes 8-bit codes and cannot draw past 0xFF)"},
                 {nullptr, "bpp", "N",
                  "bits a pixel: 1 (default: ink or paper), or 2 or 4 for\n"
                  "anti-aliased glyphs (levels of coverage; --format lvgl)"},
                 {"w", "width", "MODE",
                  "fixed or tighest (proportional)"},
                 {nullptr, "height", "MODE",
                  "fixed (every glyph the cell's rows, default) or tighest (the\n"
                  "cropped layout: each glyph's rows cut to its ink)"},
                 {nullptr, "interspace", "N",
                  "pixels of interspace between characters (0 to 255)"},
                 {nullptr, "space", "N",
                  "pixels of the space character (0 to 255)"},
                 {nullptr, "down-space", "TEXT",
                  "down space written into the font record (default 1)"},
                 {nullptr, "flash-size", "BYTES",
                  "warn when the module takes more flash than this (default:\n"
                  "the profile's, else not checked)"},
                 {nullptr, "codes", "NAME",
                  "character codes of the table: unicode (default) or an 8-bit\n"
                  "code page (windows-1250, iso-8859-2, windows-1252, koi8-r,\n"
                  "cp437, ...); the characters are indexed by their bytes"},
                 {nullptr, "layout", "INDEX",
                  "contiguous (default: a descriptor for every code from the\n"
                  "first character to the last) or ranges (descriptors for\n"
                  "runs of codes only, found through a table of ranges)"},
                 {nullptr, "strings", "FILE",
                  "NAME=text lines (UTF-8) drawn with this font: their\n"
                  "characters join the set; needs --strings-out"},
                 {nullptr, "strings-out", "FILE",
                  "write the strings as a header of PROGMEM strings in the\n"
                  "font's code space (a code page's bytes, or UTF-8)"},
                 {nullptr, "coding", "CODING",
                  "plain (default) or rle: the glyph bits run-length coded, row\n"
                  "by row (horizontal only); the decoding drawString comes along"},
                 {nullptr, "split-arrays", nullptr,
                  "bitmaps in parts of at most 32,767 bytes (avr-gcc's largest\n"
                  "object), read with far reads; the drawString comes along"},
                 {nullptr, "lookup", nullptr,
                  "add text drawing C beside the font: a UTF-8 reader, the\n"
                  "glyph lookup and a string drawer over your set-pixel function"},
                 {nullptr, "skip-missing", nullptr,
                  "leave out the characters the face has no glyph for (an\n"
                  "empty descriptor) instead of drawing its missing box"},
                 {"o", "orientation", "DIR",
                  "horizontal (rows, default), vertical (columns, the top row in\n"
                  "the top bit) or t2b (columns, the top row in bit 0, as page\n"
                  "controllers take them)"},
                 {nullptr, "preset", "NAME",
                  "a 1-bit display's layout (glyphmill-cli presets): its\n"
                  "orientation, unless --orientation is given"},
                 {nullptr, "binary", nullptr,
                  "binary mode: bitmaps go into a binary font file"},
                 {nullptr, "bin-file", "PATH",
                  "where the binary font file goes (default: the proposed\n"
                  "name, e.g. Arial12.bin, in the output folder; - for\n"
                  "standard output, with --out-dir)"},
                 {nullptr, "sd-pointer", nullptr,
                  "the font record points at the font's name in FontNames"},
             }},
            {"Where the texts go:",
             {
                 {"d", "out-dir", "DIR",
                  "write <FontId>.c, vx_fonts.h and, in binary mode, vx_fonts.c\n"
                  "(CR LF line breaks, UTF-8, no line break after the last line)"},
                 {nullptr, "source-out", "FILE",
                  "write the source text to FILE instead (with --header-out for\n"
                  "the module: the source includes that header by its name)"},
                 {nullptr, "header-out", "FILE",
                  "write the module's header text to FILE (in place of vx_fonts.h)"},
                 {nullptr, "emit", "WHICH",
                  "without --out-dir: print source (default), header or\n"
                  "companion to standard output"},
                 {nullptr, "date-time", "TEXT",
                  "date-time text for the generated comments (default: from\n"
                  "SOURCE_DATE_EPOCH if set, else now)"},
                 {nullptr, "credit", "TEXT",
                  "credit text after the date-time"},
                 {nullptr, "preview-png", "FILE.png",
                  "draw a sample line from the bytes just written, decoded as\n"
                  "the firmware reads them (the module's tables, in binary mode\n"
                  "its font file, or the library format)"},
                 {nullptr, "preview-text", "TEXT",
                  "the sample (UTF-8; default: the font's own characters)"},
                 {nullptr, "preview-zoom", "N",
                  "pixels per font pixel in the preview (1 to 32, default 4)"},
                 {nullptr, "max-size", "MB",
                  "refuse a module of more text than this (default 1024; 0 to\n"
                  "1048576)"},
                 kVerboseOption,
                 kQuietOption,
                 {"h", "help", nullptr,
                  "show this help"},
             }},
        },
        R"(Exit status: 0 on success, 1 when the work fails, 2 for a usage error.
)"};
    // Besides --help, the font flags are allow-substitute, gfx-wide-range, split-arrays, lookup,
    // skip-missing, binary, sd-pointer, verbose and quiet; every other font option takes a value.
    return help;
}

// The mono help states a preview zoom default of 1, while the font and sfg helps state 4;
// previewRequest's defaultZoom parameter lets each command pick its own default. geometrySection()
// adds the shared size-and-shape options as this help's second section.
const CommandHelp& monoHelp() {
    // The short letters are o, n, t and h. Here t is --threshold, while the font help uses t for
    // --text. Each command's letters go into its own OptionTable, so the two never meet.
    static const CommandHelp help{
        R"(Usage: glyphmill-cli mono [OPTIONS] IN OUT

Turns a picture into what the graphics tab saves: a C table for AVR GCC, a raw binary
file or a BMP file. IN is a BMP, JPEG, GIF, ICO or PNG picture, or a raw .rg8/.rg5 file,
or - for a picture on standard input (one that says its format: not a raw file); OUT is a
file name, or - for standard output.

The picture is imported as the graphics tab imports it: optionally made black and white
by a threshold, then recoloured in the colour scheme (non-black pixels become ink). A
pixel is lit when it is not black; rows or columns past the picture's edge count as lit.
So a byte that reaches past the edge carries 1 bits there: in L2R and R2L a row whose width
is no multiple of 8 ends in a byte padded with ones (84 pixels of paper in R2L end each row
with 0x0F), in T2B and B2T the last band's bytes likewise. The tables have always been
written so; a firmware masks the padding or ignores the positions past the width.

)",
        {
            {"Options:",
             {
                 {nullptr, "format", "FORMAT",
                  "c (AVR GCC file), bin (binary file), bmp (BMP file), xbm\n"
                  "(X bitmap: NAME_bits[], rows, leftmost pixel in bit 0, as\n"
                  "u8g2's drawXBM and image tools read it) or gfx (Adafruit\n"
                  "GFX drawBitmap: const uint8_t NAME[] PROGMEM with\n"
                  "NAME_WIDTH and NAME_HEIGHT, rows, leftmost pixel in bit 7);\n"
                  "xbm and gfx set a lit pixel's bit and take no --rle or\n"
                  "orientation; default from OUT's extension (.bin, .bmp,\n"
                  ".xbm, else c)"},
                 {nullptr, "bmp-bits", "N",
                  "bmp: 24 bits a pixel (default), or a palette: 1 (unlit\n"
                  "black, lit white; 320 x 240 in 9.6 KB), 4 or 8 (the\n"
                  "picture's own colours, at most 16 or 256)"},
                 {"o", "orientation", "DIR",
                  "T2B (default), B2T, L2R or R2L"},
                 {nullptr, "input-byte-order", "ORDER",
                  "how a .rg5 input was written: little (default), big, or\n"
                  "guess (from its pixels; the guess is said on stderr)"},
                 {nullptr, "inverted", nullptr,
                  "invert every bit"},
                 {nullptr, "rle", nullptr,
                  "RLE-compress the bytes (C table and binary file; the stream\n"
                  "is described in glyphmill-cli(1), PICTURE RLE)"},
                 {nullptr, "decoder", nullptr,
                  "with --rle and a C table: write its decoder after it,\n"
                  "NAME_unpack(put, context), which hands put every byte of\n"
                  "the packed picture"},
                 {nullptr, "no-header", nullptr,
                  "leave out the 5-byte size header (it is on by default;\n"
                  "it reaches the compressed outputs and the preview only)"},
                 {"n", "name", "NAME",
                  "C table name (default picture)"},
                 {nullptr, "width-text", "TEXT",
                  "width written in the comment and headers (default: the\n"
                  "picture's width)"},
                 {nullptr, "height-text", "TEXT",
                  "height likewise (default: the picture's height)"},
                 {"t", "threshold", "T",
                  "make the picture black and white first: a pixel whose\n"
                  "packed value B*65536 + G*256 + R is below T turns black,\n"
                  "the others white (decimal or 0x hex; the import window\n"
                  "starts at 0x8F8F8F)"},
                 {nullptr, "threshold-mode", "MODE",
                  "what --threshold compares: packed (default: the packed\n"
                  "value, as above), luma (the BT.601 brightness) or luma709\n"
                  "(BT.709) against T's grey (its blue byte: 0x8F8F8F is 143)"},
                 {nullptr, "dither", "METHOD",
                  "make the picture black and white by error diffusion\n"
                  "instead: floyd-steinberg (fs) or atkinson, or by ordered\n"
                  "dithering: bayer2, bayer4 or bayer8 (a still pattern,\n"
                  "for animations and e-paper); the grey of --threshold (its\n"
                  "blue byte, default 0x8F8F8F) is the decision level; none\n"
                  "(default) keeps the threshold rule"},
                 {nullptr, "scheme", "SCHEME",
                  "colour scheme: two-color (default), blue, white, mono-white"},
                 {nullptr, "preview", nullptr,
                  "write the C Source Preview text instead of the saved file"},
                 {nullptr, "stats", nullptr,
                  "print the compression statistics to standard error"},
                 {nullptr, "preview-png", "FILE.png",
                  "draw what the panel shows from the bytes just written,\n"
                  "decoded as the firmware reads them (a lit pixel as ink,\n"
                  "black on white)"},
                 {nullptr, "preview-zoom", "N",
                  "the preview's pixel size, 1 to 32 (default 1)"},
                 {nullptr, "preset", "NAME",
                  "a display's layout as the start values of the options\n"
                  "(glyphmill-cli presets lists them; the options still win)"},
                 {"h", "help", nullptr,
                  "show this help"},
             }},
            geometrySection(),
        },
        R"(Exit status: 0 on success, 1 when the work fails, 2 for a usage error.
)"};
    // --bmp-bits, --threshold-mode and --dither take values. --inverted, --rle, --decoder,
    // --no-header, --preview and --stats have no placeholder, so tableOf files them as flags.
    return help;
}

// The rgb help uses f for --format and b for --byte-order, whereas the font help uses f for
// --face. A letter's meaning belongs to one command's table only.
const CommandHelp& rgbHelp() {
    // The table records only whether an option takes a value. Pairings the text describes, such as
    // --source-out going with --header-only, are not part of what tableOf produces.
    static const CommandHelp help{
        R"(Usage: glyphmill-cli rgb [OPTIONS] IN OUT

Converts a colour picture into RGB888 or RGB565 data for a colour display (or the other
layouts of --format): a raw file (picture header and pixels; the format's extension, ".rg8"
or ".rg5" and so on, is added to OUT unless OUT already holds it), or with --header-only
the C text of the RGB header window written to OUT (- for standard output). IN is a BMP,
JPEG, GIF, ICO or PNG picture, or a raw file of one of the formats (read back by its
extension), or - for a picture on standard input (one that says its format).

)",
        {
            {"Options:",
             {
                 {"f", "format", "FORMAT",
                  "888 (default) or 565; bgr888, bgr565 (blue and red\n"
                  "exchanged, which the 565 byte order is not), 444 (.rg4),\n"
                  "332 (.rg3), 666 (.rg6), grey2 (.gr2), grey4 (.gr4) or\n"
                  "epaper (.ep2: black/white plane, then red plane); or a C\n"
                  "array of RGB565 words written to OUT as given: gfx-rgb565\n"
                  "(Adafruit GFX drawRGBBitmap, with NAME_WIDTH and\n"
                  "NAME_HEIGHT) or rgb565-words (a TFT driver's pushImage)"},
                 {"b", "byte-order", "ORDER",
                  "little (default) or big, for 565 pixels (the byte swap;\n"
                  "rgb565-words: each word's bytes swapped)"},
                 {nullptr, "dither", "METHOD",
                  "grey and e-paper: none (default: the nearest level or ink),\n"
                  "floyd-steinberg (fs) or atkinson, or bayer2, bayer4 or\n"
                  "bayer8 (ordered: a still pattern)"},
                 {nullptr, "invert-bw", nullptr,
                  "e-paper: the black/white plane 1 = black (default 1 = white)"},
                 {nullptr, "invert-red", nullptr,
                  "e-paper: the colour plane 0 = red (default 1 = red)"},
                 {nullptr, "input-byte-order", "ORDER",
                  "how a .rg5 input was written: little (default), big, or\n"
                  "guess (from its pixels; the guess is said on stderr)"},
                 {nullptr, "input-order", "ORDER",
                  "how a .rg8/.rg5 input's colours were written: rgb (default)\n"
                  "or bgr (the file does not say)"},
                 {"c", "comment", "TEXT",
                  "comment stored in the picture header (trimmed; characters\n"
                  "U+0001 to U+00FF, one byte each)"},
                 {nullptr, "header-only", nullptr,
                  "write the C text (\"generuj tylko plik nagłówkowy *.h\")"},
                 {nullptr, "source-out", "FILE",
                  "with --header-only: OUT becomes a header that declares the\n"
                  "array (NAME[BYTES], NAME_WIDTH, NAME_HEIGHT) and FILE the\n"
                  "source that defines it and includes OUT, so that several C\n"
                  "files may include the picture"},
                 {"n", "name", "NAME",
                  "the C array's name in the text (default empty; made a valid\n"
                  "C identifier)"},
                 {nullptr, "no-header", nullptr,
                  "leave the picture header out of the C text (\"generuj dane\n"
                  "bez nagłówka\"); raw files always carry it"},
                 {nullptr, "preview-png", "FILE.png",
                  "draw what the panel shows from the bytes just written (the\n"
                  "raw file or the C text), decoded as the panel takes them"},
                 {nullptr, "preview-zoom", "N",
                  "the preview's pixel size, 1 to 32 (default 1)"},
                 {nullptr, "preset", "NAME",
                  "a display's layout as the start values of the options\n"
                  "(glyphmill-cli presets lists them; the options still win)"},
                 {"h", "help", nullptr,
                  "show this help"},
             }},
            geometrySection(),
        },
        R"(Exit status: 0 on success, 1 when the work fails, 2 for a usage error.
)"};
    // Besides --help, four rgb options are flags: --invert-bw, --invert-red, --header-only and
    // --no-header; the rest take a value.
    return help;
}

// The defaults this help names (width 128, height 64, scheme two-color) are the same literals
// runHexCommand passes to value_or, so changing one means changing the other. Its exit status 3 is
// what runHexCommand returns, after the picture is written, when hexImport reports an error.
const CommandHelp& hexHelp() {
    // W and H are capitals so that h stays --help; they are distinct keys in shortNames. The read
    // limit of 11 characters per value plus a megabyte matches runHexCommand. For the default 128
    // x 64, (128 + 7) / 8 = 16 times (64 + 7) = 71 gives 1,136 values, and 12,496 bytes plus
    // 1,048,576 gives 1,061,072.
    static const CommandHelp help{
        R"(Usage: glyphmill-cli hex [OPTIONS] [IN] OUT

Paints byte values pasted from C source ("0x1F," ...) into a new picture, as the "Read HEX
from C file" window does, and writes the picture as BMP or PNG (by OUT's extension; - is
standard output, as BMP). IN is
a text file, or - (or nothing) for standard input. Comments (// and /* */) are skipped, and
so is a line whose comment names the size header ("header included"); with a "{" in the
text only the values between it and the next "}" count. Values are separated by commas,
semicolons, blanks or line breaks (empty ones are skipped); a value with an "x" is the
hexadecimal number after its first "x" (0x1F, x1F, ab0x1F), any other a decimal one, from 0
to 255. The conversion stops at the first token that is no such value, naming it and its
line (exit status 3); what was painted stays. Only what the picture can take is read (11
characters a value and a megabyte more).

)",
        {
            {"Options:",
             {
                 {"W", "width", "N",
                  "picture width (default 128)"},
                 {"H", "height", "N",
                  "picture height (default 64)"},
                 {nullptr, "wrap-width", "TEXT",
                  "the \"Width\" field: pixels per row before wrapping (default\n"
                  "the picture width; 128 when not a number)"},
                 {nullptr, "vertical", nullptr,
                  "bytes are columns of 8 pixels, first pixel in bit 0 (T2B);\n"
                  "default horizontal: rows, first pixel in bit 7 (R2L)"},
                 {nullptr, "scheme", "SCHEME",
                  "colour scheme: two-color (default), blue, white, mono-white"},
                 {"h", "help", nullptr,
                  "show this help"},
             }},
        },
        R"(Exit status: 0 when every value was painted, 3 when the conversion stopped at a token
that is not a value (the picture is written anyway), 1 when the work fails, 2 for a usage
error.
)"};
    // Only --vertical and --help are flags in hex. The wrap-width default, the picture width,
    // reaches hexImport as the decimal text that runHexCommand makes with std::to_string(width).
    return help;
}

// --from and --to appear in both the Export and Import sections, each with its own default in the
// text. tableOf inserts each name once, so the parser has a single value option for each.
const CommandHelp& sfgHelp() {
    // The third section has a null title, so helpText prints no title line for it, only the blank
    // line that separates it from the section before.
    static const CommandHelp help{
        R"(Usage: glyphmill-cli sfg [OPTIONS] FONT.vxf
       glyphmill-cli sfg --import-font FACE --size N [OPTIONS] --output FONT.vxf
       glyphmill-cli sfg FONT.vxf --import-font FACE --size N [OPTIONS] --output OUT.vxf
       glyphmill-cli sfg [FONT.vxf] --import-bdf FILE.bdf --output OUT.vxf
       glyphmill-cli sfg FONT.vxf --format bdf|gfxfont [--output FILE]

Exports a Vered Azez Izevazure font (.vxf) to C source, as the font export window shows
it: the single-file byte array, and the Larchleaf source (bitmaps of the defined
characters, descriptors, FONT_INFO) with its vx_fonts.h header. Or builds a .vxf from an
installed font, every character rendered and placed at the top left ("Try import all"),
or, given FONT.vxf, imports the codes --from..--to into that font (each glyph keeps its own
size, the other characters stay as drawn) and writes the result.

)",
        {
            {"Export:",
             {
                 {"o", "orientation", "DIR",
                  "T2B (default), B2T, L2R or R2L"},
                 {nullptr, "from", "CODE",
                  "first code to export (default: the font's first)"},
                 {nullptr, "to", "CODE",
                  "last code to export (default: the font's last)"},
                 {nullptr, "no-avr", nullptr,
                  "leave out the AVR includes and PROGMEM"},
                 {nullptr, "include-width", nullptr,
                  "a width byte in front of each character of the single file"},
                 {nullptr, "lookup", nullptr,
                  "add text drawing C to the Larchleaf texts: a UTF-8 reader, the\n"
                  "Windows-1250 glyph lookup and a string drawer"},
                 {nullptr, "delphi", nullptr,
                  "\"Delphi syntax\": complete T2B bytes written as $NN"},
                 {nullptr, "down-space", "TEXT",
                  "the FONT_INFO down space (default 0)"},
                 {nullptr, "interspace", "N",
                  "pixels of interspace between characters (default 2)"},
                 {nullptr, "space", "N",
                  "pixels of the space character (default 2)"},
                 {nullptr, "single", "FILE",
                  "write the single-file text to FILE"},
                 {nullptr, "source", "FILE",
                  "write the Larchleaf source text to FILE"},
                 {nullptr, "header", "FILE",
                  "write the Larchleaf header text to FILE"},
                 {nullptr, "header-name", "NAME",
                  "the header the Larchleaf source includes (default vx_fonts.h)"},
                 {nullptr, "emit", "WHICH",
                  "with none of the three above: print single (default), source\n"
                  "or header to standard output"},
                 {nullptr, "format", "FORMAT",
                  "module (default: the texts above), bdf (BDF 2.1, Unicode codes),\n"
                  "gfxfont (an Adafruit GFX font, Windows-1250 bytes past 0x7F),\n"
                  "lvgl (an LVGL font for v8 and v9) or u8g2:\n"
                  "the codes --from..--to written to --output FILE or standard output"},
                 {nullptr, "descent", "N",
                  "bdf, gfxfont: rows of the cell below the baseline (default: the\n"
                  "font's own, kept from a BDF import; else 0, the baseline under\n"
                  "the bottom row)"},
                 {nullptr, "gfx-wide-range", nullptr,
                  "gfxfont: 16-bit Unicode codes (the stock library's write()\n"
                  "takes 8-bit codes and cannot draw past 0xFF)"},
                 {nullptr, "preview-png", "FILE.png",
                  "draw a sample line from the bytes just written, decoded as\n"
                  "the firmware reads them (text-mode module or library format)"},
                 {nullptr, "preview-text", "TEXT",
                  "the sample (UTF-8; default: the font's own characters)"},
                 {nullptr, "preview-zoom", "N",
                  "pixels per font pixel in the preview (1 to 32, default 4)"},
             }},
            {"Import:",
             {
                 {nullptr, "import-font", "FACE",
                  "the installed font to render"},
                 {nullptr, "size", "N",
                  "its size in points"},
                 {nullptr, "from", "CODE",
                  "first code (default 32)"},
                 {nullptr, "to", "CODE",
                  "last code (default 127)"},
                 {"W", "width", "N",
                  "character width in pixels (default 8)"},
                 {"H", "height", "N",
                  "character height in pixels (default 8)"},
                 {nullptr, "name", "NAME",
                  "font name (default Untitled); in an export, the C name of\n"
                  "the font's arrays and record instead of the font's name and\n"
                  "cell (MyDigits5x7; a library format adds its suffix)"},
                 {nullptr, "output", "FILE",
                  "the .vxf file to write (- for standard output)"},
                 {nullptr, "import-bdf", "FILE.bdf",
                  "build the .vxf from a BDF font instead: its characters at\n"
                  "their Windows-1250 codes (those it lacks are named and left\n"
                  "out), the cell its ascent + descent; given FONT.vxf, the\n"
                  "characters within that font's range replace its glyphs"},
             }},
            {nullptr,
             {
                 kVerboseOption,
                 kQuietOption,
                 {"h", "help", nullptr,
                  "show this help"},
             }},
        },
        R"(Exit status: 0 on success, 1 when the work fails, 2 for a usage error.
)"};
    // The sfg flags besides --help are --no-avr, --include-width, --lookup, --delphi,
    // --gfx-wide-range, --verbose and --quiet.
    return help;
}
namespace {

// The parser's table: every option of the help (an option described in two sections counts
// once).
OptionTable tableOf(const CommandHelp& help) {
    // values and flags are separate name sets, and shortNames maps a letter to a long name. An
    // option with a value placeholder goes into values, one with nullptr into flags, and a name
    // listed twice lands in its set once.
    OptionTable t;
    // Every section counts, whether it has a title or not, including sfg's untitled last one and
    // the geometry section shared by mono and rgb.
    for (const auto& section : help.sections)
        for (const auto& o : section.options) {
            (o.value ? t.values : t.flags).insert(o.name);
            // Only options with a short letter get an entry. A letter given twice in one help
            // would map to the later option, but in these six helps each letter appears at most
            // once per command.
            if (o.shortName)
                t.shortNames[o.shortName] = o.name;
        }
    return t;
}

} // namespace

// The build help follows the same static pattern. Its letters differ from the converting
// commands': n is --dry-run, q is --quiet and j is --jobs. Its --format chooses how --list-outputs
// prints, not an output format.
const CommandHelp& buildHelp() {
    // The sample project file in the intro prints exactly as written, indentation included,
    // because it is part of the raw literal.
    static const CommandHelp help{
        R"(Usage: glyphmill-cli build [PROJECT] [OPTIONS] [ASSET...]

Builds the fonts and pictures a project file lists (PROJECT, default glyphmill.toml), each
asset only when its inputs, options, SOURCE_DATE_EPOCH or the Glyphmill or FreeType version
changed since the outputs were made. Each asset is a glyphmill-cli command in a process of
its own, run in parallel; outputs are named after the asset and take their place whole,
only when the conversion succeeded. Without SOURCE_DATE_EPOCH the generated date is
1970-01-01 00:00:00, so the same inputs give the same bytes on any machine.

The project file (TOML):

    output = "generated"        # the outputs' folder, from the project's folder

    [defaults.font]             # keys every font asset starts from (also mono, rgb, sfg)
    face = "DejaVu Sans"        # an installed face: it must resolve exactly

    [font.digits]               # font "digits": digits.c and digits.h
    size = "16px"
    text = "0123456789"

    [font.small]                # a library format: small.c
    font-file = "fonts/6x13.bdf"
    size = "13px"
    range = ["32-126"]          # a list repeats the option
    format = "lvgl"

    [mono.splash]               # splash.c (format bin: .bin, bmp: .bmp)
    input = "art/splash.png"
    threshold = 0x8F8F8F
    rle = true                  # a switch: true or false

    [rgb.photo]                 # photo.rg8 or .rg5; header-only = true: photo.h
    input = "art/photo.png"     # declaring photo[] and photo.c defining it
    format = 565

    [sfg.icons]                 # a .vxf font: icons.c and icons.h (or its format's file)
    input = "icons.vxf"

Each asset is [KIND.NAME]: KIND is the command (font, mono, rgb, sfg), NAME (letters, digits,
_ and -) names its outputs and their C symbols (--name NAME, a - made _: [font.ui16b] defines
ui16b, ui16bDescriptors, ui16bBitmaps; [mono.logo] the table logo), whatever its settings; a
name key gives the symbols another name. Its keys are the command's long options; input is the picture
or .vxf file. The options that choose output files (out-dir, source, header, bin-file, ...)
are the build's own. Paths are relative to the project file.

A project reads and writes inside its folder: an input, a font-file, text-file or profile,
and the output folder must lie in the project's folder (links resolved). A path the project
takes from elsewhere says so by name:

    font-file = { path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", allow-outside = true }
    output = { path = "../build/assets", allow-outside = true }

(--out-dir on the command line is the caller's and may be anywhere.) The build keeps its
own files in the output folder: .glyphmill-build (the state), .glyphmill-build.lock and the
folder .glyphmill-staging, where each run converts in a folder of its own. They are opened
without following links; a link or another user's file in their place is refused, and
--clean removes only the outputs the project's assets name. Builds of one project may run
side by side: each asset is converted by one of them, the others wait or build the rest.

)",
        {
            {"Options:",
             {
                 {"j", "jobs", "N",
                  "conversions at a time (default: the processor's cores)"},
                 {"n", "dry-run", nullptr,
                  "list the stale assets, build nothing"},
                 {nullptr, "clean", nullptr,
                  "remove the outputs of the assets the last builds recorded"},
                 {nullptr, "list-outputs", nullptr,
                  "print each asset with its inputs and outputs (\"asset NAME\",\n"
                  "\"input PATH\", \"output PATH\" lines) and build nothing"},
                 {nullptr, "format", "FORMAT",
                  "what --list-outputs prints: text (default, the lines above) or\n"
                  "json ({\"project\", \"output\", \"assets\": [{\"name\", \"kind\",\n"
                  "\"symbol\", \"inputs\", \"outputs\"}]}, paths absolute)"},
                 {"d", "out-dir", "DIR",
                  "the outputs' folder (default: the project's output key)"},
                 {nullptr, "depfile-dir", "DIR",
                  "write ASSET.d (Make syntax: outputs, then every file read)"},
                 {nullptr, "progress", nullptr,
                  "a line per asset also when standard error is not a terminal"},
                 {"q", "quiet", nullptr,
                  "no progress lines on a terminal either"},
                 {"h", "help", nullptr,
                  "show this help"},
             }},
        },
        R"(Exit status: 0 when every asset is built or up to date, 1 when a conversion fails, 2 for
a usage error or a mistake in the project file (named with its line).
)"};
    // In the build help only --dry-run, --clean, --list-outputs, --progress, --quiet and --help
    // are flags; --jobs, --format, --out-dir and --depfile-dir take values.
    return help;
}

// Builds the --help text in this order: the intro; each section, with a blank line before all but
// the first, its title line if it has one, and one entry per option; then a blank line and the
// outro.
std::string helpText(const CommandHelp& help) {
    std::string out = help.intro;
    bool first = true;
    for (const auto& section : help.sections) {
        if (!first)
            out += "\n";
        first = false;
        if (section.title)
            out += std::string(section.title) + "\n";
        for (const auto& o : section.options) {
            // The left column starts with "  -x, " for an option with a short letter, or with six
            // spaces otherwise, so the long names line up: "  -f, --face NAME" and "
            // --font-file PATH" both put "--" at column 6.
            std::string left = o.shortName ? std::string("  -") + o.shortName + ", " : "      ";
            left += std::string("--") + o.name;
            if (o.value)
                left += std::string(" ") + o.value;
            // The help text of every option starts at column 28.
            const std::string indent(28, ' ');
            // A left column of up to 26 characters is padded to 28, which keeps at least two
            // spaces before the help; a longer one puts the help on the next line. For example, "
            // -f, --face NAME" is 17 long and gets 11 spaces, while "      --input-byte-order
            // ORDER" is 30 long and breaks.
            if (left.size() > 26)
                out += left + "\n" + indent;
            else
                out += left + std::string(28 - left.size(), ' ');
            // Copies the help one character at a time and adds the 28-space indent after each line
            // break, so continuation lines sit under the first. o.help must not be null, and every
            // entry shown has a help string.
            for (const char* p = o.help; *p; ++p) {
                out += *p;
                if (*p == '\n')
                    out += indent;
            }
            // Each entry ends with one line break; the help strings carry none at their end.
            out += "\n";
        }
    }
    // The blank line before the outro matches the one between sections, and each outro supplies
    // its own final line break.
    return out + "\n" + help.outro;
}

// Each table is derived from its command's help once and cached; the first call also builds the
// help through that help's own static. An option added to a help therefore reaches the Args built
// from this table with no other change.
const OptionTable& fontOptions() {
    static const OptionTable t = tableOf(fontHelp());
    return t;
}
const OptionTable& monoOptions() {
    static const OptionTable t = tableOf(monoHelp());
    return t;
}
const OptionTable& rgbOptions() {
    static const OptionTable t = tableOf(rgbHelp());
    return t;
}
const OptionTable& hexOptions() {
    static const OptionTable t = tableOf(hexHelp());
    return t;
}
// The build table also comes from its help. Because each Args sees only its own command's table,
// --format can mean something different in every command.
const OptionTable& buildOptions() {
    static const OptionTable t = tableOf(buildHelp());
    return t;
}
const OptionTable& sfgOptions() {
    static const OptionTable t = tableOf(sfgHelp());
    return t;
}

// Lists the six commands with their tables in a fixed order: font, mono, rgb, hex, sfg, build. It
// calls every accessor, so the first call of this function builds all six helps and tables.
const std::vector<CommandOptions>& allCommandOptions() {
    static const std::vector<CommandOptions> list = {{"font", fontOptions()},
                                                     {"mono", monoOptions()},
                                                     {"rgb", rgbOptions()},
                                                     {"hex", hexOptions()},
                                                     {"sfg", sfgOptions()},
                                                     {"build", buildOptions()}};
    return list;
}

// Pairs the same six names with pointers to the help objects. The pointers stay valid because each
// one points at a function-local static that lives until the program ends.
const std::vector<std::pair<const char*, const CommandHelp*>>& allCommandHelps() {
    static const std::vector<std::pair<const char*, const CommandHelp*>> list = {
        {"font", &fontHelp()}, {"mono", &monoHelp()}, {"rgb", &rgbHelp()},
        {"hex", &hexHelp()},   {"sfg", &sfgHelp()},   {"build", &buildHelp()}};
    return list;
}

} // namespace glyphmill::cli
