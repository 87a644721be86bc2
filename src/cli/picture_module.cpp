/*
 * Finds and loads a shared module that holds the picture work, then calls entry points in it by
 * name. pictureModule keeps the handle and the list of failed attempts in function statics, so the
 * search runs at most once per process. Both public functions look up a symbol and cast it to the
 * expected signature: the command entry gets pointers to the caller's arguments and streams, and
 * the loader fills a Raster and an error string. A failure becomes a message on err with exit code
 * 1, or a std::runtime_error.
 */
#include "cli/picture_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace glyphmill::cli {
namespace {

using PictureEntry = int (*)(const char*, const std::vector<std::string>*, std::ostream*,
                             std::ostream*);

// The folder of the running executable, read from the /proc/self/exe link. When that link cannot
// be read, the current working directory is used instead.
std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The module, loaded once; nullptr with the reasons in `why` when it cannot be.
void* pictureModule(std::string& why) {
    static void* module = nullptr;
    static std::string tried;
    // The search runs only while nothing is loaded and no attempt is recorded. A failed search
    // always leaves `tried` non-empty, so later calls return nullptr with the same reasons and do
    // not search again.
    if (!module && tried.empty()) {
        const std::filesystem::path folder = programFolder();
        for (const auto& candidate :
             {folder / "glyphmill-cli-pictures.so",
              folder / ".." / "lib" / "glyphmill" / "glyphmill-cli-pictures.so"}) {
            // RTLD_NOW resolves all of the module's symbols at load time, so a module with unmet
            // dependencies fails here with a dlerror reason. RTLD_LOCAL keeps its symbols out of
            // the global namespace.
            module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module)
                break;
            const char* reason = ::dlerror();
            tried +=
                "\n  " + candidate.string() + (reason ? std::string(": ") + reason : std::string());
        }
    }
    // After a success, `why` still lists the candidates that failed before the one that loaded.
    why = tried;
    return module;
}

} // namespace

int runPictureCommand(const std::string& name, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err) {
    std::string tried;
    void* module = pictureModule(tried);
    if (!module) {
        err << "glyphmill-cli " << name
            << ": the picture commands' module could not be loaded:" << tried << "\n";
        return 1;
    }
    // The entry's return value is passed back unchanged as the command's exit code.
    auto entry = reinterpret_cast<PictureEntry>(::dlsym(module, "glyphmill_picture_command"));
    if (!entry) {
        err << "glyphmill-cli " << name << ": the picture commands' module is damaged\n";
        return 1;
    }
    return entry(name.c_str(), &args, &out, &err);
}

Raster loadPictureThroughModule(const std::string& path) {
    std::string tried;
    void* module = pictureModule(tried);
    if (!module)
        throw std::runtime_error("the picture reader module could not be loaded:" + tried);
    using LoadEntry = int (*)(const char*, Raster*, std::string*);
    auto entry = reinterpret_cast<LoadEntry>(::dlsym(module, "glyphmill_load_picture"));
    if (!entry)
        throw std::runtime_error("the picture reader module is damaged");
    Raster picture;
    std::string error;
    // A non-zero result means failure; the user's message is then in `error`.
    if (entry(path.c_str(), &picture, &error) != 0)
        throw std::runtime_error(error);
    return picture;
}

} // namespace glyphmill::cli
