#include "cli/picture_commands.h"

#include "cli/args.h"
#include "cli/option_tables.h"
#include "cli/value_rules.h"
#include "cli/picture_options.h"
#include "common/atomic_file.h"
#include "common/c_limits.h"
#include "imageio/picture_io.h"
#include "mono/colour_scheme.h"
#include "mono/hex_import.h"

#include <QBuffer>
#include <QCoreApplication>

#include <fstream>
#include <iostream>
#include <ostream>

namespace glyphmill::cli {
namespace {

} // namespace

int runHexCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return reportErrors("hex", err, [&] {
        const OptionTable& table = hexOptions();
        Args a(argv, table.values, table.flags, table.shortNames);
        if (a.flag("help")) {
            out << helpText(hexHelp());
            return 0;
        }
        checkOptionValues(a, "hex");
        const auto& pos = a.positional();
        if (pos.empty() || pos.size() > 2)
            throw UsageError("give the output picture (and the input text file)");
        const std::string outPath = pos.back();
        if (pos.size() == 2)
            refuseOutputOverInput(outPath, pos[0]);
        const int width = parseIntOption("width", a.value("width").value_or("128"));
        const int height = parseIntOption("height", a.value("height").value_or("64"));
        if (width < 1 || height < 1)
            throw UsageError("the picture size must be at least 1 pixel a side");
        imageio::checkPictureSize(width, height); // the limit of every picture command

        // Only what can be painted is read: a value for every 8 pixels (however the rows
        // wrap), each with room for its spelling and separators ("0xFF,\r\n    " is 11),
        // plus a megabyte for the declaration and comments. A longer input (a pipe without
        // end) is cut at the last separator within that.
        const std::uint64_t values = (static_cast<std::uint64_t>(width) + 7) / 8 *
                                     (static_cast<std::uint64_t>(height) + 7);
        const std::uint64_t limit = values * 11 + (1u << 20);
        std::istream* in = &std::cin;
        std::ifstream file;
        if (pos.size() == 2 && pos[0] != "-") {
            file.open(pos[0], std::ios::binary);
            if (!file)
                throw std::runtime_error("Cannot read the text file " + pos[0]);
            in = &file;
        }
        std::string text;
        char chunk[64 * 1024];
        while (text.size() < limit && in->read(chunk, static_cast<std::streamsize>(std::min<
                                                           std::uint64_t>(sizeof chunk,
                                                                          limit - text.size())))
                                              .gcount() > 0)
            text.append(chunk, static_cast<size_t>(in->gcount()));
        if (text.size() >= limit && in->peek() != EOF) {
            const size_t cut = text.find_last_of(",\r\n \t");
            if (cut == std::string::npos)
                throw std::runtime_error("the text has no value separator in its first " + groupedNumber(limit) +
                                         " bytes (what a " + std::to_string(width) + " x " + std::to_string(height) +
                                         " picture's table can take): it is not a C table; nothing was written");
            text.resize(cut);
        }
        const mono::ColourScheme scheme = parseScheme(a.value("scheme").value_or("two-color"));
        Raster picture(width, height, scheme.paper);
        auto result =
            mono::hexImport(std::move(text), picture, a.value("wrap-width").value_or(std::to_string(width)),
                            a.flag("vertical"), scheme.ink, scheme.paper);
        mono::reapplyScheme(picture, scheme);
        if (outPath == "-") {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!imageio::writePicture(picture, &buffer, "bmp"))
                throw std::runtime_error("Unable to write to standard output");
            out.write(bytes.constData(), bytes.size());
        } else {
            imageio::savePicture(picture, QString::fromStdString(outPath));
        }
        if (result.error) {
            err << "glyphmill-cli hex: error: " << result.errorText << " ("
                << result.valuesPainted << " values painted)\n";
            return 3;
        }
        return 0;
    });
}

} // namespace glyphmill::cli

namespace {

// Picture decoding finds Qt's image plug-ins through an application object; no display is
// ever needed.
void ensureApplication() {
    static int argc = 1;
    static char programName[] = "glyphmill-cli";
    static char* argv[] = {programName, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

} // namespace

// The module's entries: the program loads this file only when Qt is needed, to read a
// picture its own readers leave to Qt, and for the hex command (it writes through Qt).
extern "C" __attribute__((visibility("default"))) int
glyphmill_picture_command(const char* name, const std::vector<std::string>* args, std::ostream* out,
                          std::ostream* err) {
    ensureApplication();
    const std::string command = name;
    if (command == "hex")
        return glyphmill::cli::runHexCommand(*args, *out, *err);
    *err << "glyphmill-cli: unknown picture command '" << command << "'\n";
    return 2;
}

// Reads, with Qt, a picture the program's own readers have left: 0 with the picture in
// `picture`, or 1 with the message for the user in `error`.
extern "C" __attribute__((visibility("default"))) int
glyphmill_load_picture(const char* path, glyphmill::Raster* picture, std::string* error) {
    ensureApplication();
    try {
        *picture = glyphmill::imageio::loadPictureWithQt(QString::fromUtf8(path));
        return 0;
    } catch (const std::exception& e) {
        *error = e.what();
        return 1;
    }
}
