/*
 * Decodes a font module's C source and header back into a DecodedModule, reading the tables the
 * way a firmware would. readModuleText tokenizes both texts and finds the font record by its
 * struct type having a charInfo field. It reads height, spacing and bit orientation from that
 * record, and picks up the code page and run widths from defines with fixed name endings.
 * decodeModuleText then maps codes to descriptors (moduleCodes), loads each part's byte array once
 * (moduleBits), unpacks every non-empty glyph (storedPixels) and places it in a full-height cell
 * (cellGlyph). decodeBinaryModule takes only the record from the text and the glyphs from the
 * binary file.
 */
#include "fontconv/module_decode.h"

#include "common/c_initializers.h"
#include "fontconv/font_decode.h"
#include "fontconv/glyph_runs.h"

#include <algorithm>
#include <map>
#include <optional>

namespace glyphmill::fontconv {

namespace {

using Fields = std::map<std::string, CToken>;

// The values of a struct initializer by the names of the struct's fields.
Fields fieldsOf(const std::vector<CToken>& values, const std::vector<std::string>& names,
                const std::string& what) {
    // A count mismatch is rejected before any name is paired, so a value is never read under the
    // wrong field; when names repeat, the later value wins in the map.
    if (values.size() != names.size())
        throw DecodeError(what + " holds " + std::to_string(values.size()) + " values for the " +
                          std::to_string(names.size()) + " fields of its type");
    Fields f;
    for (size_t i = 0; i < names.size(); ++i)
        f[names[i]] = values[i];
    return f;
}

// Reads a required integer field: a missing field, or one holding a name or other token, throws
// and names both the field and the object given in what.
long long number(const Fields& f, const std::string& name, const std::string& what) {
    const auto it = f.find(name);
    if (it == f.end() || it->second.kind != CToken::Number)
        throw DecodeError(what + " has no number " + name);
    return it->second.value;
}

// Unlike number, a missing or non-numeric field is not an error; callers supply the default with
// value_or.
std::optional<long long> optionalNumber(const Fields& f, const std::string& name) {
    const auto it = f.find(name);
    if (it == f.end() || it->second.kind != CToken::Number)
        return std::nullopt;
    return it->second.value;
}

// Reads a field that holds an identifier, such as the name of another array the record points at;
// it throws if the field is absent or is a number.
std::string nameField(const Fields& f, const std::string& name, const std::string& what) {
    const auto it = f.find(name);
    if (it == f.end() || it->second.kind != CToken::Name)
        throw DecodeError(what + " names no " + name);
    return it->second.text;
}

// What a module's fields can hold, whatever the text says: a glyph of at most this side,
// codes of the Basic Multilingual Plane.
constexpr long long kMaxSide = 4096;
constexpr long long kMaxCodes = 0x10000;

// A module's C text as a firmware sees it: the declarations, the header's struct types, the
// font record and what its fields say of the whole font.
struct ModuleText {
    // Struct typedefs from the header, each kept as its field names in declaration order, which is
    // the order fieldsOf pairs initializer values with.
    std::map<std::string, std::vector<std::string>> types;
    std::vector<CDeclaration> declarations;
    Fields info; // the font record's fields
    std::string what;
    DecodedModule out; // height, spacing and code page; no glyphs yet
    // 1: rows, the leftmost pixel in the top bit; 2: columns, the top row in the top bit; 0:
    // columns, the top row in the lowest bit (T2B); 3: rows run-length coded.
    long long orientation = 1;
    // Run widths from the header's _RUN_BITS_BLANK and _RUN_BITS_INK defines; set as soon as
    // either appears, and required when orientation is 3.
    std::optional<RunCoding> coding;

    // Finds an initialized declaration by its exact name; the first match wins, and an unknown
    // name throws rather than returning nothing.
    const CDeclaration& declaration(const std::string& name) const {
        for (const CDeclaration& d : declarations)
            if (d.name == name)
                return d;
        throw DecodeError("The module has no array " + name);
    }
    // A declaration's struct type is the first of its words that the header declares as a typedef;
    // nullptr when none is, as for a plain byte array.
    const std::vector<std::string>* typeOf(const CDeclaration& d) const {
        for (const std::string& w : d.words)
            if (const auto it = types.find(w); it != types.end())
                return &it->second;
        return nullptr;
    }
};

ModuleText readModuleText(std::string_view source, std::string_view header) {
    std::vector<CToken> headerTokens, sourceTokens;
    try {
        headerTokens = tokenizeC(header);
        sourceTokens = tokenizeC(source);
    } catch (const CTextError& e) {
        throw DecodeError(std::string("The module is not C: ") + e.what());
    }
    ModuleText m;
    m.types = structTypedefs(headerTokens);
    m.declarations = initializedDeclarations(sourceTokens);

    // The font record: the one declaration of a type with charInfo.
    const CDeclaration* record = nullptr;
    const std::vector<std::string>* recordFields = nullptr;
    // Every non-array declaration whose type has a charInfo field matches; the loop keeps
    // overwriting, so with several matches the last one becomes the record.
    for (const CDeclaration& d : m.declarations) {
        const auto* fields = m.typeOf(d);
        if (!d.array && fields && std::count(fields->begin(), fields->end(), "charInfo")) {
            record = &d;
            recordFields = fields;
        }
    }
    if (!record)
        throw DecodeError("The text holds no font record (a struct with charInfo)");
    // The record's values are named by its type's fields, so every later lookup goes by field name
    // rather than by position.
    m.info = fieldsOf(record->values, *recordFields, "The font record " + record->name);
    m.what = "The font record " + record->name;
    m.out.font.name = record->name;
    const long long height = number(m.info, "heightPixels", m.what);
    // The height bounds every glyph's cell, so it is checked against kMaxSide before the int cast.
    if (height < 0 || height > kMaxSide)
        throw DecodeError("The font record's height " + std::to_string(height) + " is out of range");
    m.out.font.height = static_cast<int>(height);
    m.out.interspacePixels = static_cast<int>(number(m.info, "interspacePixels", m.what));
    m.out.spacePixels = static_cast<int>(number(m.info, "spacePixels", m.what));
    m.orientation = number(m.info, "bitOrientation", m.what);
    // Only orientations 0 to 3 are known; any other value stops the decode here, before any glyph
    // bytes are read.
    if (m.orientation < 0 || m.orientation > 3)
        throw DecodeError("Unknown bitOrientation " + std::to_string(m.orientation));

    // Header and source defines are collected together, so either text may carry the code page and
    // run widths.
    const std::map<std::string, std::string> defines = cDefines(std::string(header) + "\n" + std::string(source));
    for (const auto& define : defines) {
        const std::string& name = define.first;
        const std::string& value = define.second;
        // True only when the name ends in tail and has something before it; a define named exactly
        // _CODE_PAGE does not match.
        auto ends = [&name](std::string_view tail) {
            return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (ends("_CODE_PAGE"))
            m.out.codePage = value;
        if (ends("_RUN_BITS_BLANK"))
            (m.coding ? *m.coding : m.coding.emplace()).zeroBits = std::stoi(value);
        if (ends("_RUN_BITS_INK"))
            (m.coding ? *m.coding : m.coding.emplace()).oneBits = std::stoi(value);
    }
    // Run-coded glyphs cannot be unpacked without a RunCoding, so this is checked once here
    // instead of once per glyph.
    if (m.orientation == 3 && !m.coding)
        throw DecodeError("The glyphs are run-length coded but the header gives no run widths");
    return m;
}

using CodeIndex = std::vector<std::pair<unsigned, size_t>>; // code, descriptor index

// The codes the descriptors stand for: through the ranges, or from the start character on.
CodeIndex moduleCodes(const ModuleText& m, const CDeclaration& descriptors) {
    const Fields& info = m.info;
    CodeIndex codes;
    // Without a ranges field the table is plain: descriptor k stands for code startChar + k, so
    // startChar 32 with 95 descriptors gives codes 32 to 126.
    if (!info.count("ranges")) {
        const long long start = number(info, "startChar", m.what);
        // The last code must stay below kMaxCodes, so a start of 0xFFF0 with 32 descriptors is
        // rejected.
        if (start < 0 || start + static_cast<long long>(descriptors.groups.size()) > kMaxCodes)
            throw DecodeError("The start character " + std::to_string(start) + " is out of range");
        for (size_t k = 0; k < descriptors.groups.size(); ++k)
            codes.emplace_back(static_cast<unsigned>(start + static_cast<long long>(k)), k);
        return codes;
    }
    // The ranges field names another array; each of its groups is one range record.
    const CDeclaration& ranges = m.declaration(nameField(info, "ranges", m.what));
    const auto* rangeFields = m.typeOf(ranges);
    if (!rangeFields)
        throw DecodeError("The ranges' type is not declared in the header");
    for (const auto& group : ranges.groups) {
        const Fields r = fieldsOf(group, *rangeFields, "A range");
        const long long first = number(r, "firstCode", "A range");
        const long long count = number(r, "count", "A range");
        const long long at = number(r, "firstDescriptor", "A range");
        // A range maps codes first to first+count-1 onto descriptors from at onward; first 0x410,
        // count 64 and at 95 give codes 0x410 to 0x44F on descriptors 95 to 158. The running total
        // is capped as well, and descriptor indices are checked later by the caller.
        if (first < 0 || count < 0 || at < 0 || first + count > kMaxCodes ||
            static_cast<long long>(codes.size()) + count > kMaxCodes)
            throw DecodeError("A range of " + std::to_string(count) + " codes from " + std::to_string(first) +
                              " is out of range");
        for (long long k = 0; k < count; ++k)
            codes.emplace_back(static_cast<unsigned>(first + k), static_cast<size_t>(at + k));
    }
    return codes;
}

// The bits of a part: one array, or parts named as the first one with their index for its 0.
std::vector<std::uint8_t> moduleBits(const ModuleText& m, const std::string& dataName, long long part) {
    std::string name = dataName;
    // Part 0 is the data array itself; for part n the trailing 0 of the name is replaced, so
    // bitmaps0 with part 2 reads bitmaps2.
    if (part > 0) {
        if (name.empty() || name.back() != '0')
            throw DecodeError("A glyph stands in part " + std::to_string(part) + " of an array not in parts");
        name.pop_back();
        name += std::to_string(part);
    }
    std::vector<std::uint8_t> bytes;
    for (const CToken& v : m.declaration(name).values) {
        // Every value must be a numeric literal from 0 to 255; a name or a larger number stops the
        // decode, naming the array and the offending text.
        if (v.kind != CToken::Number || v.value < 0 || v.value > 255)
            throw DecodeError("The array " + name + " holds \"" + v.text + "\", not a byte");
        bytes.push_back(static_cast<std::uint8_t>(v.value));
    }
    return bytes;
}

// Where a glyph stands: its width, its bytes' offset, and its rows in the cell.
struct StoredGlyph {
    unsigned code = 0;
    int width = 0;
    // Index of the glyph's first byte within its part's array.
    size_t offset = 0;
    // First cell row the stored rows land on; rows counts how many rows are stored.
    int top = 0;
    int rows = 0;
};

// Where a descriptor's glyph stands, checked against the cell.
StoredGlyph storedGlyphOf(const Fields& d, unsigned code, long long wide, int height) {
    const long long at = number(d, "offset", "A descriptor");
    // A descriptor without topRow and rows describes a full-height glyph: top 0 and as many rows
    // as the cell has.
    const long long topRow = optionalNumber(d, "topRow").value_or(0);
    const long long rowCount = optionalNumber(d, "rows").value_or(height);
    // With height 16, topRow 4 and rows 8 pass because 4 + 8 <= 16, while topRow 10 with rows 8
    // throws; the offset is checked against the array only once the packing is known.
    if (wide < 0 || wide > kMaxSide || at < 0 || topRow < 0 || rowCount < 0 || topRow + rowCount > height)
        throw DecodeError("The descriptor of " + std::to_string(code) + " is out of range");
    return {code, static_cast<int>(wide), static_cast<size_t>(at), static_cast<int>(topRow), static_cast<int>(rowCount)};
}

// The glyph of the stored pixels in its cell's rows.
fontmodel::Glyph cellGlyph(const StoredGlyph& s, const MonoImage& stored, int height) {
    // The cell starts blank at full height; stored row y becomes cell row top + y, and rows
    // outside the stored band stay blank.
    MonoImage cell(s.width, height);
    for (int y = 0; y < s.rows; ++y)
        for (int x = 0; x < s.width; ++x)
            if (stored.ink(x, y))
                cell.setInk(x, s.top + y, true);
    fontmodel::Glyph g;
    g.code = s.code;
    // The advance is the stored width, so width and advance are equal for every decoded glyph.
    g.advance = s.width;
    g.pixels = std::move(cell);
    return g;
}

// A glyph's stored pixels, rows (orientation 1), columns (0: the top row in bit 0, 2: in bit
// 7) or runs (3).
MonoImage storedPixels(const StoredGlyph& s, const std::vector<std::uint8_t>& bits, long long orientation,
                       const std::optional<RunCoding>& coding) {
    if (orientation == 3) {
        // Run-coded data has no fixed length, so only the start is checked, and decodeRuns gets
        // the bytes from offset to the array's end; coding is set whenever orientation is 3,
        // because readModuleText requires it.
        if (s.offset > bits.size())
            throw DecodeError("The glyph of " + std::to_string(s.code) + " starts past its array");
        return decodeRuns(bits.data() + s.offset, bits.size() - s.offset, s.width, s.rows, *coding);
    }
    const bool byRows = orientation == 1;
    // Each row or column starts on a fresh byte: a 10-pixel-wide glyph packed by rows takes 2
    // bytes per row, so 12 rows take 24 bytes from offset.
    const size_t perRun = static_cast<size_t>(byRows ? (s.width + 7) / 8 : (s.rows + 7) / 8);
    const size_t runs = static_cast<size_t>(byRows ? s.rows : s.width);
    // The whole glyph must fit before any byte is read, which keeps bits[byte] below inside the
    // array.
    if (s.offset + perRun * runs > bits.size())
        throw DecodeError("The glyph of " + std::to_string(s.code) + " runs past its array");
    MonoImage stored(s.width, s.rows);
    for (int y = 0; y < s.rows; ++y)
        for (int x = 0; x < s.width; ++x) {
            const size_t byte = s.offset + (byRows ? static_cast<size_t>(y) * perRun + static_cast<size_t>(x / 8)
                                                   : static_cast<size_t>(x) * perRun + static_cast<size_t>(y / 8));
            // By rows the leftmost pixel is bit 7; by columns the top row is bit 0 for orientation
            // 0 and bit 7 for orientation 2, so y 9 is bit 1 or bit 6 of the column's second byte.
            const int bit = byRows ? 7 - x % 8 : orientation == 0 ? y % 8 : 7 - y % 8;
            if ((bits[byte] >> bit) & 1)
                stored.setInk(x, y, true);
        }
    return stored;
}

} // namespace

DecodedModule decodeModuleText(std::string_view source, std::string_view header) {
    // The record's height, spacing and code page move into out, while m keeps the tables for the
    // glyph loop.
    ModuleText m = readModuleText(source, header);
    DecodedModule out = std::move(m.out);
    fontmodel::Font& font = out.font;

    const CDeclaration& descriptors = m.declaration(nameField(m.info, "charInfo", m.what));
    const std::vector<std::string>* descriptorFields = m.typeOf(descriptors);
    if (!descriptorFields)
        throw DecodeError("The descriptors' type is not declared in the header");
    const CodeIndex codes = moduleCodes(m, descriptors);
    const std::string dataName = nameField(m.info, "data", m.what);
    // Each part's bytes, decoded on first use and reused for every later glyph in that part.
    std::map<long long, std::vector<std::uint8_t>> parts;
    // All glyphs together hold at most this many pixels (a hostile text cannot make the
    // decoder take more memory than a real font's tables would).
    constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;
    // Counted as width times the full cell height, even for glyphs stored with fewer rows.
    std::uint64_t pixels = 0;

    for (const auto& [code, index] : codes) {
        // A range can point beyond the descriptor table, so that is rejected here before the group
        // is indexed.
        if (index >= descriptors.groups.size())
            throw DecodeError("The code " + std::to_string(code) + " points past the descriptors");
        const Fields d = fieldsOf(descriptors.groups[index], *descriptorFields, "A descriptor");
        const long long wide = number(d, "widthBits", "A descriptor");
        // A width of 0 is an empty descriptor: the code gets no glyph and no bits are read for it.
        if (wide == 0)
            continue;
        const StoredGlyph s = storedGlyphOf(d, code, wide, font.height);
        pixels += static_cast<std::uint64_t>(wide) * static_cast<std::uint64_t>(font.height);
        // The limit is 67,108,864 pixels, checked right after each glyph is added.
        if (pixels > kMaxPixels)
            throw DecodeError("The glyphs hold more than " + std::to_string(kMaxPixels) + " pixels");
        const long long part = optionalNumber(d, "part").value_or(0);
        if (!parts.count(part))
            parts[part] = moduleBits(m, dataName, part);
        font.glyphs.push_back(cellGlyph(s, storedPixels(s, parts[part], m.orientation, m.coding), font.height));
    }
    // Ranges need not come in code order, so the glyphs are sorted by code before returning.
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const fontmodel::Glyph& a, const fontmodel::Glyph& b) { return a.code < b.code; });
    return out;
}

DecodedModule decodeBinaryModule(std::string_view source, std::string_view header,
                                 const std::vector<std::uint8_t>& binaryFile) {
    ModuleText m = readModuleText(source, header);
    // Run-length coding exists only in the C tables, so such a record cannot describe the card's
    // file.
    if (m.orientation == 3)
        throw DecodeError("A font file for the card holds no run-length coded glyphs");
    // Maps bitOrientation 1, 2 and 0 onto the binary decoder's layouts; 3 was ruled out above.
    const Orientation o = m.orientation == 1   ? Orientation::Horizontal
                          : m.orientation == 2 ? Orientation::Vertical
                                               : Orientation::PageColumns;
    // A plain file starts at the record's start character; a ranges file holds its codes.
    const long long start = m.info.count("ranges") ? 0 : number(m.info, "startChar", m.what);
    // A ranges record gives start 0 because the file carries its own codes; a plain record must
    // start below 65536.
    if (start < 0 || start >= kMaxCodes)
        throw DecodeError("The start character " + std::to_string(start) + " is out of range");
    DecodedModule out = std::move(m.out);
    const int height = out.font.height;
    // Only the glyphs come from the file; height, spacing and code page stay as the text's record
    // gave them.
    out.font.glyphs = decodeBinaryFontFile(binaryFile, height, o, static_cast<unsigned>(start)).glyphs;
    for (const fontmodel::Glyph& g : out.font.glyphs)
        if (g.code >= kMaxCodes)
            throw DecodeError("The font file's codes run past 65535");
    return out;
}

} // namespace glyphmill::fontconv
