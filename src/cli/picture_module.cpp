#include "cli/picture_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace glyphmill::cli {
namespace {

using PictureEntry = int (*)(const char*, const std::vector<std::string>*, std::ostream*,
                             std::ostream*);

std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

} // namespace

int runPictureCommand(const std::string& name, const std::vector<std::string>& args,
                      std::ostream& out, std::ostream& err) {
    static void* module = nullptr;
    std::string tried;
    if (!module) {
        const std::filesystem::path folder = programFolder();
        for (const auto& candidate :
             {folder / "glyphmill-cli-pictures.so",
              folder / ".." / "lib" / "glyphmill" / "glyphmill-cli-pictures.so"}) {
            module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module)
                break;
            const char* why = ::dlerror();
            tried += "\n  " + candidate.string() + (why ? std::string(": ") + why : std::string());
        }
    }
    if (!module) {
        err << "glyphmill-cli " << name
            << ": the picture commands' module could not be loaded:" << tried << "\n";
        return 1;
    }
    auto entry = reinterpret_cast<PictureEntry>(::dlsym(module, "glyphmill_picture_command"));
    if (!entry) {
        err << "glyphmill-cli " << name << ": the picture commands' module is damaged\n";
        return 1;
    }
    return entry(name.c_str(), &args, &out, &err);
}

} // namespace glyphmill::cli
