#pragma once

#include "common/raster.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <string>
#include <vector>

// Monochrome export: packing the picture into bytes in four orientations, the C table
// texts, the RLE compressor with its statistics, the raw outputs and the BMP file.
// A pixel is lit when its colour is not black; positions outside the picture (the end
// of a page or row when a side is not a multiple of 8) count as lit.
namespace glyphmill::mono {

enum class ByteOrientation { T2B, B2T, L2R, R2L };
// The graphics tab's own three (the AVR GCC table, the raw binary file, the BMP file), and
// the display libraries' bitmaps (library_pictures): XBM, Adafruit GFX drawBitmap.
enum class OutputFormat { AvrGcc, Binary, Bmp, Xbm, GfxBitmap };

struct OutputFormatInfo {
    OutputFormat format;
    const char* key;       // the command line's --format value and the project key's
    const char* extension; // the file's
    const char* caption;   // a save dialog's name of the file
};
// Every format, in the order above.
const std::vector<OutputFormatInfo>& outputFormats();
const OutputFormatInfo& outputFormatInfo(OutputFormat format);
// A --format value (exactly), or nullopt.
std::optional<OutputFormat> parseOutputFormat(std::string_view key);
// The libraries' bitmaps take neither an orientation nor compression: rows, their own bits.
inline bool isLibraryBitmap(OutputFormat f) { return f == OutputFormat::Xbm || f == OutputFormat::GfxBitmap; }

struct ExportSettings {
    std::string tableName = "picture"; // as typed; blank gives "picture"
    ByteOrientation orientation = ByteOrientation::T2B;
    bool inverted = false;
    bool rle = false;
    bool includeHeader = true;
    bool rleDecoder = false; // a compressed C table: its decoder NAME_unpack written after it
    int bmpBits = 24;        // the BMP file: 24 bits a pixel, or 1, 4 or 8 with a palette
    std::string widthText;  // the "Width (X):" field
    std::string heightText; // the "Height (Y):" field
    OutputFormat format = OutputFormat::AvrGcc;
};

// Nothing to export (a picture without width or height).
class EmptyTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kWebAddressLine = "// https://glyphmill.org";

// The table's C name: "picture" for a blank box, else the typed name made a valid C
// identifier (cIdentifier with the prefix "picture_").
std::string effectiveTableName(const std::string& typed);
size_t packedSize(int width, int height, ByteOrientation orientation);
std::vector<std::uint8_t> packPicture(const Raster& picture, ByteOrientation orientation,
                                      bool inverted);

// The RLE stream alone: a literal byte, or b, b, n for n (2..255) copies of b.
std::vector<std::uint8_t> rleEncode(const std::vector<std::uint8_t>& input);

struct RleStatistics {
    std::string normalSize;      // "## ###"
    std::string compressedSize;  // "## ###"
    std::string saveBytes;       // "## ###"
    bool saveIsPositive = false; // green when true, red otherwise
    std::string percent;         // "~  70%"
};

// "## ###": a blank between the thousands and the last three digits (1029 -> "1 029").
std::string formatThousands(long long value);
// Round half to even, as the percentage needs.
long long roundHalfEven(double value);

struct Compressed {
    std::vector<std::uint8_t> output; // compressed header (with the option) + RLE stream
    RleStatistics stats;
};
// Throws EmptyTableError for an empty table and ConversionError when the header needs a
// width that is not an integer.
Compressed compress(const std::vector<std::uint8_t>& packed, bool includeHeader,
                    const std::string& widthText);

// The C decoder written after a compressed table on request: NAME_unpack(put, context)
// hands put every byte of the packed picture (pgm_read_byte reads the table).
std::string rleDecoderText(const std::string& name, bool includeHeader);

struct TableBuild {
    std::vector<std::uint8_t> packed;
    std::string uncompressedText; // the saved uncompressed C file
    Compressed compressed;
};
// `withText` false leaves uncompressedText empty (statistics and the binary file need only
// the bytes; the text of a large picture runs to tens of megabytes).
TableBuild buildTable(const Raster& picture, const ExportSettings& settings, bool withText = true);

// The output buffer of an uncompressed preview: uncompressed header (0, height, width, low
// byte first) with the option, then the packed bytes.
std::vector<std::uint8_t> fillRawOutput(const std::vector<std::uint8_t>& packed, bool includeHeader,
                                        const std::string& widthText,
                                        const std::string& heightText);

struct OutputText {
    std::string text;      // the whole C text, CR LF after every line
    std::string clipboard; // line 9 through the last value, no final line break
};
OutputText buildOutputText(const std::vector<std::uint8_t>& output, const ExportSettings& settings,
                           bool compressedTable, const std::string& percentLabel);

// " C Source Preview ": the text shown in the C source view.
OutputText previewText(const Raster& picture, const ExportSettings& settings);

struct SavedFile {
    std::vector<std::uint8_t> bytes;
    std::optional<std::string> clipboard; // set when the save also fills the clipboard
    RleStatistics stats;
};
// " Save to file ": the file content for the chosen format.
SavedFile saveContent(const Raster& picture, const ExportSettings& settings);

// A Windows bitmap with a palette: 1 bit a pixel (unlit black, lit white), or 4 or 8 bits with
// the picture's own colours (more than the palette holds is refused). Rows bottom-up, padded
// to 4 bytes, the first pixel in a byte's top bits.
std::vector<std::uint8_t> bmpIndexed(const Raster& picture, int bits);
// A 24-bit Windows bitmap (bottom-up rows padded to 4 bytes).
std::vector<std::uint8_t> bmp24(const Raster& picture);
// The same bytes handed to `sink` in blocks as they are made (never held whole).
void writeBmp24(const Raster& picture, const std::function<void(std::string_view)>& sink);

} // namespace glyphmill::mono
