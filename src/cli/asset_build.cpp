#include "cli/asset_build.h"

#include "common/atomic_file.h"
#include "common/text.h"
#include "common/vx_tools.h"
#include "render/text_renderer.h"

#include <xxhash.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

extern char** environ;

namespace glyphmill::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStaging = ".glyphmill-staging";

// XXH3, 128 bits: fast enough that a no-op build of hundreds of assets reads every input
// and output within a blink.
class Hasher {
public:
    Hasher() : m_state(XXH3_createState()) { XXH3_128bits_reset(m_state.get()); }
    // Each piece with its length first, so "ab" + "c" and "a" + "bc" differ.
    void add(std::string_view bytes) {
        const std::uint64_t size = bytes.size();
        XXH3_128bits_update(m_state.get(), &size, sizeof size);
        XXH3_128bits_update(m_state.get(), bytes.data(), bytes.size());
    }
    std::string hex() const {
        const XXH128_hash_t h = XXH3_128bits_digest(m_state.get());
        char text[33];
        std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                      static_cast<unsigned long long>(h.low64));
        return text;
    }

private:
    struct Free {
        void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
    };
    std::unique_ptr<XXH3_state_t, Free> m_state;
};

std::string hashOf(std::string_view bytes) {
    Hasher h;
    h.add(bytes);
    return h.hex();
}

// What the state file holds for one asset.
struct Recorded {
    std::string key;
    std::vector<std::pair<std::string, std::string>> outputs; // file, content hash
};
using State = std::map<std::string, Recorded>;

// "# glyphmill build state 1", then "NAME KEY FILE=HASH ..." a line.
State readState(const fs::path& file) {
    State state;
    const auto text = readWholeFile(file);
    if (!text)
        return state;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        Recorded r;
        fields >> name >> r.key;
        for (std::string out; fields >> out;)
            if (const auto eq = out.rfind('='); eq != std::string::npos)
                r.outputs.emplace_back(out.substr(0, eq), out.substr(eq + 1));
        if (!name.empty() && !r.key.empty())
            state[name] = std::move(r);
    }
    return state;
}

void writeState(const fs::path& file, const State& state) {
    std::string text = "# glyphmill build state 1: asset, key of its inputs, its outputs' hashes\n";
    for (const auto& [name, r] : state) {
        text += name + " " + r.key;
        for (const auto& [out, hash] : r.outputs)
            text += " " + out + "=" + hash;
        text += "\n";
    }
    writeFileAtomically(file, text, false);
}

// Builds of single assets run side by side (a build system's parallel jobs): each records its
// asset under this lock, reading the state afresh, so none drops another's entry.
class StateLock {
public:
    explicit StateLock(const fs::path& file) : m_fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~StateLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    int m_fd;
};

constexpr const char* kLockFile = ".glyphmill-build.lock";

int editDistance(const std::string& a, const std::string& b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The three installed families nearest to the name by their spelling.
std::vector<std::string> closestFaces(const std::string& face) {
    std::vector<std::pair<int, std::string>> scored;
    const std::string asked = foldCase(face);
    for (const std::string& family : render::TextRenderer::installedFaces())
        scored.emplace_back(editDistance(asked, foldCase(family)), family);
    std::sort(scored.begin(), scored.end());
    std::vector<std::string> out;
    for (size_t i = 0; i < scored.size() && i < 3; ++i)
        out.push_back(scored[i].second);
    return out;
}

// The font file an installed face resolves to; a build never takes a stand-in.
class FaceFiles {
public:
    std::string fileOf(const Project& project, const AssetSpec& a) {
        const auto key = std::make_pair(a.face, a.style);
        if (const auto it = m_files.find(key); it != m_files.end())
            return it->second;
        render::TextRenderer renderer({a.face, 16, a.style, "", 0});
        if (foldCase(renderer.matchedFamily()) != foldCase(trim(a.face))) {
            std::string names;
            for (const std::string& f : closestFaces(a.face))
                names += (names.empty() ? "" : ", ") + ("\"" + f + "\"");
            throw ProjectError(project.file.string() + ":" + std::to_string(a.line) + ": asset " + a.name +
                               ": no installed face is named \"" + a.face + "\" (the closest: " + names +
                               "); a build takes no stand-in: install the face, correct the name or "
                               "give font-file");
        }
        return m_files.emplace(key, renderer.matchedFile()).first->second;
    }

private:
    std::map<std::pair<std::string, int>, std::string> m_files;
};

std::string dateEpoch() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    return epoch && *epoch ? epoch : "0";
}

// The asset's key and the files it reads (absolute), or a ProjectError.
struct Plan {
    const AssetSpec* asset = nullptr;
    std::string key;
    std::vector<fs::path> reads;
};

// Content hashes of the files read, each file read once a run (twenty fonts at five sizes
// share a font file).
class FileHashes {
public:
    const std::string* of(const fs::path& file) {
        if (const auto it = m_hashes.find(file); it != m_hashes.end())
            return &it->second;
        const auto bytes = readWholeFile(file);
        if (!bytes)
            return nullptr;
        return &m_hashes.emplace(file, hashOf(*bytes)).first->second;
    }

private:
    std::map<fs::path, std::string> m_hashes;
};

Plan planAsset(const Project& project, const AssetSpec& a, FaceFiles& faces, FileHashes& hashes) {
    Plan p;
    p.asset = &a;
    Hasher h;
    h.add("glyphmill " + GetVersionText());
    h.add("freetype " + render::TextRenderer::freetypeVersion());
    h.add("epoch " + dateEpoch());
    for (const std::string& arg : a.args)
        h.add(arg);
    for (const std::string& arg : a.outputArgs)
        h.add(arg);
    for (const std::string& input : a.inputs)
        p.reads.push_back((project.folder / input).lexically_normal());
    if (!a.face.empty())
        p.reads.push_back(faces.fileOf(project, a));
    for (const fs::path& file : p.reads) {
        const std::string* hash = hashes.of(file);
        if (!hash)
            throw ProjectError(project.file.string() + ":" + std::to_string(a.line) + ": asset " + a.name +
                               ": cannot read " + file.string());
        h.add(file.filename().string());
        h.add(*hash);
    }
    p.key = h.hex();
    return p;
}

bool upToDate(const Project& project, const Plan& p, const State& state) {
    const auto it = state.find(p.asset->name);
    if (it == state.end() || it->second.key != p.key || it->second.outputs.size() != p.asset->outputs.size())
        return false;
    for (size_t i = 0; i < p.asset->outputs.size(); ++i) {
        const auto& [file, hash] = it->second.outputs[i];
        if (file != p.asset->outputs[i])
            return false;
        const auto bytes = readWholeFile(project.output / file);
        if (!bytes || hashOf(*bytes) != hash)
            return false;
    }
    return true;
}

std::vector<const AssetSpec*> selected(const Project& project, const BuildOptions& options) {
    std::vector<const AssetSpec*> out;
    if (options.targets.empty()) {
        for (const AssetSpec& a : project.assets)
            out.push_back(&a);
        return out;
    }
    for (const std::string& name : options.targets) {
        const AssetSpec* a = project.find(name);
        if (!a) {
            std::string names;
            for (const AssetSpec& s : project.assets)
                names += (names.empty() ? "" : ", ") + s.name;
            throw ProjectError(project.file.string() + ": no asset named " + name + " (the assets: " + names + ")");
        }
        if (std::find(out.begin(), out.end(), a) == out.end())
            out.push_back(a);
    }
    return out;
}

// Make's escaping of a path in a dependency file.
std::string depPath(const fs::path& p) {
    std::string out;
    for (char c : p.string()) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

void writeDepfile(const Project& project, const Plan& p, const BuildOptions& options) {
    if (options.depfileFolder.empty())
        return;
    std::string text;
    for (const std::string& out : p.asset->outputs)
        text += (text.empty() ? "" : " ") + depPath(project.output / out);
    text += ":";
    for (const fs::path& in : p.reads)
        text += " " + depPath(in);
    text += " " + depPath(fs::absolute(project.file));
    fs::create_directories(options.depfileFolder);
    writeFileAtomically(options.depfileFolder / (p.asset->name + ".d"), text + "\n", false);
}

// One conversion running in its own process.
struct Running {
    pid_t pid = -1;
    const Plan* plan = nullptr;
    fs::path staging;
    fs::path logFile;
};

// The conversions' environment: this one, with the build's date for every output that carries
// one.
std::vector<std::string> conversionEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 18) != "SOURCE_DATE_EPOCH=")
            env.emplace_back(*e);
    env.push_back("SOURCE_DATE_EPOCH=" + dateEpoch());
    return env;
}

Running start(const Project& project, const Plan& p, const BuildOptions& options, std::vector<std::string> env) {
    Running r;
    r.plan = &p;
    const fs::path stagingRoot = project.output / kStaging;
    r.staging = stagingRoot / p.asset->name;
    r.logFile = stagingRoot / (p.asset->name + ".log");
    fs::remove_all(r.staging);
    fs::create_directories(r.staging);

    std::vector<std::string> args = {options.program.string()};
    args.insert(args.end(), p.asset->args.begin(), p.asset->args.end());
    const std::set<std::string> outputs(p.asset->outputs.begin(), p.asset->outputs.end());
    for (const std::string& arg : p.asset->outputArgs)
        args.push_back(outputs.count(arg) ? (r.staging / arg).string() : arg);
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, project.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, r.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int error = posix_spawn(&r.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("Cannot start " + options.program.string() + ": " + std::strerror(error));
    return r;
}

// The conversion's messages, each line once, for the log.
std::string messagesOf(const fs::path& logFile) {
    std::string text = readWholeFile(logFile).value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

BuildReport buildProject(const Project& project, const BuildOptions& options, std::ostream& log) {
    BuildReport report;
    const std::vector<const AssetSpec*> assets = selected(project, options);
    FaceFiles faces;
    FileHashes hashes;
    std::vector<Plan> plans;
    plans.reserve(assets.size());
    for (const AssetSpec* a : assets)
        plans.push_back(planAsset(project, *a, faces, hashes));

    const fs::path stateFile = project.output / kBuildStateFile;
    State state = readState(stateFile);
    std::vector<const Plan*> work;
    for (const Plan& p : plans) {
        if (upToDate(project, p, state)) {
            report.upToDate.push_back(p.asset->name);
            // What a build killed after recording the asset left behind.
            if (!options.dryRun) {
                std::error_code ignored;
                fs::remove_all(project.output / kStaging / p.asset->name, ignored);
                fs::remove(project.output / kStaging / (p.asset->name + ".log"), ignored);
            }
            // A build system may ask for the dependency file of an asset it thinks stale.
            if (!options.dryRun)
                writeDepfile(project, p, options);
        } else {
            work.push_back(&p);
        }
    }
    if (options.dryRun) {
        for (const Plan* p : work)
            report.stale.push_back(p->asset->name);
        return report;
    }
    if (work.empty()) {
        std::error_code ignored;
        fs::remove(project.output / kStaging, ignored); // only when empty
        return report;
    }

    fs::create_directories(project.output);
    const size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
    const std::vector<std::string> environment = conversionEnvironment();
    std::vector<Running> running;
    size_t next = 0, started = 0;
    auto fill = [&] {
        while (next < work.size() && running.size() < jobs) {
            const Plan& p = *work[next++];
            if (options.progress)
                log << "[" << ++started << "/" << work.size() << "] " << p.asset->kind << " " << p.asset->name
                    << "\n"
                    << std::flush;
            running.push_back(start(project, p, options, environment));
        }
    };
    while (next < work.size() || !running.empty()) {
        fill();
        // Whichever conversion ends first (the program's children are all conversions).
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("Cannot wait for the conversions: ") + std::strerror(errno));
        }
        const auto it = std::find_if(running.begin(), running.end(), [ended](const Running& r) { return r.pid == ended; });
        if (it == running.end())
            continue;
        {
            const Running r = *it;
            running.erase(it);
            fill(); // the next conversion runs while this one's outputs are put in place
            const AssetSpec& a = *r.plan->asset;
            std::string failure;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                failure = WIFSIGNALED(status) ? "the conversion was killed by signal " + std::to_string(WTERMSIG(status))
                                              : "the conversion failed";
            for (const std::string& out : a.outputs)
                if (failure.empty() && !fs::is_regular_file(r.staging / out))
                    failure = "the conversion did not write " + out;
            const std::string messages = messagesOf(r.logFile);
            if (!failure.empty()) {
                log << "glyphmill-cli build: asset " << a.name << ": " << failure << (messages.empty() ? "" : ":")
                    << "\n";
                if (!messages.empty())
                    log << messages << "\n";
                report.failed.push_back(a.name);
                fs::remove_all(r.staging);
                continue;
            }
            // Warnings stay visible; the conversions' routine notes (flash figures) do not.
            std::istringstream lines(messages);
            for (std::string line; std::getline(lines, line);)
                if (line.find("warning:") != std::string::npos)
                    log << "glyphmill-cli build: asset " << a.name << ": " << line << "\n";
            Recorded recorded{r.plan->key, {}};
            for (const std::string& out : a.outputs) {
                const auto bytes = readWholeFile(r.staging / out);
                recorded.outputs.emplace_back(out, hashOf(bytes.value_or("")));
                fs::rename(r.staging / out, project.output / out);
            }
            {
                StateLock lock(project.output / kLockFile);
                state = readState(stateFile);
                state[a.name] = std::move(recorded);
                writeState(stateFile, state);
            }
            writeDepfile(project, *r.plan, options);
            fs::remove_all(r.staging);
            fs::remove(r.logFile);
            report.built.push_back(a.name);
        }
    }
    std::error_code ignored;
    fs::remove(project.output / kStaging, ignored); // only when empty
    return report;
}

std::vector<fs::path> cleanProject(const Project& project, const BuildOptions& options) {
    std::vector<fs::path> removed;
    const fs::path stateFile = project.output / kBuildStateFile;
    const State state = readState(stateFile);
    std::set<std::string> wanted(options.targets.begin(), options.targets.end());
    selected(project, options); // an unknown target is refused
    State kept;
    for (const auto& [name, r] : state) {
        if (!wanted.empty() && !wanted.count(name)) {
            kept[name] = r;
            continue;
        }
        for (const auto& [out, hash] : r.outputs)
            if (fs::remove(project.output / out))
                removed.push_back(project.output / out);
        if (!options.depfileFolder.empty())
            fs::remove(options.depfileFolder / (name + ".d"));
    }
    if (kept.empty()) {
        if (fs::remove(stateFile))
            removed.push_back(stateFile);
        fs::remove(project.output / kLockFile);
        fs::remove_all(project.output / kStaging);
    } else {
        writeState(stateFile, kept);
    }
    return removed;
}

void listOutputs(const Project& project, std::ostream& out) {
    for (const AssetSpec& a : project.assets) {
        out << "asset " << a.name << "\n";
        for (const std::string& in : a.inputs)
            out << "input " << (project.folder / in).lexically_normal().string() << "\n";
        for (const std::string& o : a.outputs)
            out << "output " << (project.output / o).string() << "\n";
    }
}

} // namespace glyphmill::cli
