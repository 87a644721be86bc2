#include "cli/asset_build.h"

#include "cli/build_folder.h"

#include "common/atomic_file.h"
#include "common/text.h"
#include "common/vx_tools.h"
#include "render/text_renderer.h"

#include <xxhash.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

extern char** environ;

namespace glyphmill::cli {
namespace {

namespace fs = std::filesystem;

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

// A file's content hash with what identified the file when it was hashed: while the file
// keeps its device, inode, size and modification time, the hash is taken as it is and the
// file is not read again (a no-op build reads no font or picture).
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::string hash;
    bool sameFile(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified == o.modified;
    }
};

struct State {
    std::map<std::string, Recorded> assets;
    std::map<std::string, FileStamp> files; // absolute path
};

// A state file is a line an asset; far below this for any real project.
constexpr size_t kStateLimit = 64 * 1024 * 1024;

// "# glyphmill build state 1", then "NAME KEY FILE=HASH ..." a line, and "=" lines of file
// stamps (tab-separated, the path last). What it says is looked up by the project's asset
// names, output names and the paths the build reads only: a name it adds is never used.
State readState(const OutputFolder& folder) {
    State state;
    const auto text = folder.readOwn(kBuildStateFile, kStateLimit);
    if (!text)
        return state;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        if (line.rfind("=\t", 0) == 0) {
            std::istringstream fields(line.substr(2));
            FileStamp f;
            std::string path;
            if (std::getline(fields, f.hash, '\t') && fields >> f.device >> f.inode >> f.size >> f.modified &&
                fields.get() == '\t' && std::getline(fields, path) && !path.empty())
                state.files[path] = std::move(f);
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        Recorded r;
        fields >> name >> r.key;
        for (std::string out; fields >> out;)
            if (const auto eq = out.rfind('='); eq != std::string::npos)
                r.outputs.emplace_back(out.substr(0, eq), out.substr(eq + 1));
        if (!name.empty() && !r.key.empty())
            state.assets[name] = std::move(r);
    }
    return state;
}

void writeState(const OutputFolder& folder, const State& state) {
    std::string text = "# glyphmill build state 1: asset, key of its inputs, its outputs' hashes; "
                       "= hash device inode size time path of a file read\n";
    for (const auto& [name, r] : state.assets) {
        text += name + " " + r.key;
        for (const auto& [out, hash] : r.outputs)
            text += " " + out + "=" + hash;
        text += "\n";
    }
    for (const auto& [path, f] : state.files)
        text += "=\t" + f.hash + "\t" + std::to_string(f.device) + " " + std::to_string(f.inode) + " " +
                std::to_string(f.size) + " " + std::to_string(f.modified) + "\t" + path + "\n";
    folder.writeOwn(kBuildStateFile, text);
}

constexpr const char* kLockFile = ".glyphmill-build.lock";

// Builds of single assets run side by side (a build system's parallel jobs): each records its
// asset under this lock, reading the state afresh, so none drops another's entry.
class StateLock {
public:
    explicit StateLock(const OutputFolder& folder) : m_fd(folder.openOwnLock(kLockFile)) {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~StateLock() { ::close(m_fd); } // releases the lock
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    int m_fd;
};

// One asset converted by one build at a time: builds of one project side by side (two whole
// builds, or a build system's parallel single-asset builds) each take an asset's lock before
// converting it, and one that finds it taken turns to another asset. The locks are byte
// ranges of the lock file (open file description locks, independent of the state lock's
// flock), a byte an asset at a place its name decides.
class AssetLock {
public:
    AssetLock(const OutputFolder& folder, const std::string& asset)
        : m_fd(folder.openOwnLock(kLockFile)), m_offset(1 + static_cast<off_t>(XXH64(asset.data(), asset.size(), 0) %
                                                                               (std::uint64_t(1) << 40))) {}
    ~AssetLock() { ::close(m_fd); } // releases the lock
    AssetLock(const AssetLock&) = delete;
    AssetLock& operator=(const AssetLock&) = delete;
    // True when taken; `wait` waits for it.
    bool take(bool wait) {
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = m_offset;
        range.l_len = 1;
        for (;;) {
            if (::fcntl(m_fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (!wait && (errno == EAGAIN || errno == EACCES))
                return false;
            throw std::runtime_error(std::string("Cannot lock the build state: ") + std::strerror(errno));
        }
    }

private:
    int m_fd;
    off_t m_offset;
};

// The state file as this build sees it while converting: read again only when it changed on
// disk (another build wrote it), and this build's records written a batch at a time, a few
// times a second, so that two hundred small conversions do not wait on two hundred rewrites
// of the file. An asset's lock is kept until its record is written: another build that takes
// the lock then finds the asset up to date. A build killed before writing a batch leaves
// whole outputs; the next build converts those assets again.
class StateKeeper {
public:
    explicit StateKeeper(const OutputFolder& folder) : m_folder(folder) {}
    ~StateKeeper() {
        try {
            flush();
        } catch (...) {
            // The outputs are in place; their assets are converted again next time.
        }
    }
    StateKeeper(const StateKeeper&) = delete;
    StateKeeper& operator=(const StateKeeper&) = delete;

    const State& current() {
        const Stamp now = stamp();
        if (!m_read || now != m_stamp) {
            m_state = readState(m_folder);
            m_stamp = now;
            m_read = true;
        }
        return m_state;
    }
    // Records a converted asset; `lock` is released once the record is on disk.
    void record(const std::string& asset, Recorded recorded, std::unique_ptr<AssetLock> lock) {
        m_pending.emplace_back(asset, std::move(recorded));
        m_locks.push_back(std::move(lock));
        if (std::chrono::steady_clock::now() - m_lastFlush >= kBatch)
            flush();
    }
    // The file stamps the next write keeps, from the state on disk.
    void keepStamps(std::function<std::map<std::string, FileStamp>(const State&)> stamps) {
        m_stamps = std::move(stamps);
    }
    void flush() {
        if (m_pending.empty() && !m_stamps)
            return;
        {
            StateLock lock(m_folder);
            m_state = readState(m_folder);
            for (auto& [asset, recorded] : m_pending)
                m_state.assets[asset] = std::move(recorded);
            if (m_stamps)
                m_state.files = m_stamps(m_state);
            writeState(m_folder, m_state);
            m_stamp = stamp();
            m_read = true;
        }
        m_pending.clear();
        m_locks.clear();
        m_stamps = nullptr;
        m_lastFlush = std::chrono::steady_clock::now();
    }

private:
    static constexpr std::chrono::milliseconds kBatch{200};
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const {
        struct stat st {};
        if (::fstatat(m_folder.fd(), kBuildStateFile, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        return {st.st_dev, st.st_ino, st.st_size,
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }

    const OutputFolder& m_folder;
    State m_state;
    Stamp m_stamp;
    bool m_read = false;
    std::vector<std::pair<std::string, Recorded>> m_pending;
    std::vector<std::unique_ptr<AssetLock>> m_locks;
    std::function<std::map<std::string, FileStamp>(const State&)> m_stamps;
    std::chrono::steady_clock::time_point m_lastFlush = std::chrono::steady_clock::now();
};

// The font file an installed face resolves to; a build never takes a stand-in.
class FaceFiles {
public:
    std::string fileOf(const Project& project, const AssetSpec& a) {
        const auto key = std::make_pair(a.face, a.style);
        if (const auto it = m_files.find(key); it != m_files.end())
            return it->second;
        const render::ResolvedFace resolved = render::TextRenderer::resolveInstalled(a.face, a.style);
        if (!render::TextRenderer::resolvesAsAsked(a.face, resolved.family)) {
            std::string names;
            for (const std::string& f : render::TextRenderer::closestFaces(a.face))
                names += (names.empty() ? "" : ", ") + ("\"" + f + "\"");
            throw ProjectError(project.file.string() + ":" + std::to_string(a.line) + ": asset " + a.name +
                               ": no installed face is named \"" + a.face + "\" (the closest: " + names +
                               "); a build takes no stand-in: install the face, correct the name or "
                               "give font-file");
        }
        return m_files.emplace(key, resolved.file).first->second;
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
// share a font file), and not at all while its stamp from an earlier run holds. A stamp is
// learned only for a file last changed a while ago: one changed again within the clock's
// granularity could otherwise keep its stamp.
class FileHashes {
public:
    explicit FileHashes(std::map<std::string, FileStamp> known) : m_known(std::move(known)) {}

    // An input's hash (read once a run).
    const std::string* of(const fs::path& file) {
        if (const auto it = m_hashes.find(file); it != m_hashes.end())
            return &it->second;
        auto hash = current(file);
        if (!hash)
            return nullptr;
        return &m_hashes.emplace(file, std::move(*hash)).first->second;
    }
    // A file's hash as it is now (an output, which the run may change).
    std::optional<std::string> current(const fs::path& file) {
        const std::string path = file.string();
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        FileStamp now{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::uint64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, {}};
        if (const auto it = m_known.find(path); it != m_known.end() && it->second.sameFile(now)) {
            m_used[path] = it->second;
            return it->second.hash;
        }
        const auto bytes = readWholeFile(file);
        if (!bytes)
            return std::nullopt;
        now.hash = hashOf(*bytes);
        const std::int64_t settled = (static_cast<std::int64_t>(std::time(nullptr)) - 2) * 1000000000;
        if (now.modified < settled && path.find_first_of("\t\n\r") == std::string::npos) {
            m_used[path] = now;
            m_learned = true;
        }
        return now.hash;
    }
    // The stamps this run relied on or learned; `learned` when any is new.
    const std::map<std::string, FileStamp>& used() const { return m_used; }
    bool learned() const { return m_learned; }

private:
    std::map<std::string, FileStamp> m_known;
    std::map<std::string, FileStamp> m_used;
    std::map<fs::path, std::string> m_hashes;
    bool m_learned = false;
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

bool upToDate(const Project& project, const Plan& p, const State& state, FileHashes& hashes) {
    const auto it = state.assets.find(p.asset->name);
    if (it == state.assets.end() || it->second.key != p.key || it->second.outputs.size() != p.asset->outputs.size())
        return false;
    for (size_t i = 0; i < p.asset->outputs.size(); ++i) {
        const auto& [file, hash] = it->second.outputs[i];
        if (file != p.asset->outputs[i])
            return false;
        const auto now = hashes.current(project.output / file);
        if (!now || *now != hash)
            return false;
    }
    return true;
}

// The stamps to keep: those this run relied on or learned, and for a build of some assets
// only, the others' as well.
std::map<std::string, FileStamp> keptStamps(const State& onDisk, const FileHashes& hashes, bool wholeProject) {
    std::map<std::string, FileStamp> files = wholeProject ? std::map<std::string, FileStamp>() : onDisk.files;
    for (const auto& [path, stamp] : hashes.used())
        files[path] = stamp;
    return files;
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
    std::unique_ptr<AssetLock> lock;
    int log = -1; // its standard output and error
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

// A conversion writes its outputs into the run's staging folder: their names are the
// asset's, which no other asset's outputs take (the project is refused otherwise). Its
// messages go to a file in memory.
Running start(const Project& project, const Plan& p, const BuildOptions& options, const StagingRun& staging,
              std::vector<std::string>& env) {
    Running r;
    r.plan = &p;
    r.log = ::memfd_create("glyphmill-conversion-log", MFD_CLOEXEC);
    if (r.log < 0)
        throw std::runtime_error(std::string("Cannot make a log for a conversion: ") + std::strerror(errno));
    const fs::path& outputs = staging.path();

    std::vector<std::string> args = {options.program.string()};
    args.insert(args.end(), p.asset->args.begin(), p.asset->args.end());
    const std::set<std::string> names(p.asset->outputs.begin(), p.asset->outputs.end());
    for (const std::string& arg : p.asset->outputArgs)
        args.push_back(names.count(arg) ? (outputs / arg).string() : arg);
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
    posix_spawn_file_actions_adddup2(&actions, r.log, 1);
    posix_spawn_file_actions_adddup2(&actions, r.log, 2);
    const int error = posix_spawn(&r.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        ::close(r.log);
        throw std::runtime_error("Cannot start " + options.program.string() + ": " + std::strerror(error));
    }
    return r;
}

// The conversion's messages, for the log (a megabyte of them at most).
std::string messagesOf(int log) {
    constexpr size_t kShown = 1024 * 1024;
    std::string text = readOpenFile(log, kShown + 1).value_or("");
    if (text.size() > kShown) {
        text.resize(kShown);
        text += "\n(more messages left out)";
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A plain file the conversion wrote in its folder, read without following a link.
std::optional<std::string> stagedFile(int folderFd, const std::string& name) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        bytes = readOpenFile(fd);
    ::close(fd);
    return bytes;
}

} // namespace

namespace {

// The conversions of one build: started as their assets' locks allow, at most `jobs` at once,
// their outputs put in place as each ends.
class BuildRun {
public:
    BuildRun(const Project& project, const BuildOptions& options, std::ostream& log, BuildReport& report,
             FileHashes& hashes, std::deque<const Plan*> pending)
        : m_project(project), m_options(options), m_log(log), m_report(report), m_hashes(hashes),
          m_pending(std::move(pending)), m_output(project.output, true), m_staging(initialised(m_output)),
          m_keeper(m_output), m_jobs(static_cast<size_t>(std::max(1, options.jobs))),
          m_environment(conversionEnvironment()), m_total(m_pending.size()) {}

    void run(bool wholeProject) {
        while (!m_pending.empty() || !m_running.empty()) {
            fill(true);
            if (m_running.empty())
                break;
            // Whichever conversion ends first (the program's children are all conversions).
            int status = 0;
            const pid_t ended = ::waitpid(-1, &status, 0);
            if (ended < 0) {
                if (errno == EINTR)
                    continue;
                throw std::runtime_error(std::string("Cannot wait for the conversions: ") + std::strerror(errno));
            }
            const auto it = std::find_if(m_running.begin(), m_running.end(),
                                         [ended](const Running& r) { return r.pid == ended; });
            if (it == m_running.end())
                continue;
            Running r = std::move(*it);
            m_running.erase(it);
            fill(false); // the next conversion runs while this one's outputs are put in place
            finish(std::move(r), status);
        }
        m_keeper.keepStamps([&](const State& onDisk) { return keptStamps(onDisk, m_hashes, wholeProject); });
        m_keeper.flush();
    }

private:
    // The lock taken first: a build refused now rather than with conversions running.
    static const OutputFolder& initialised(const OutputFolder& output) {
        ::close(output.openOwnLock(kLockFile));
        return output;
    }

    // Starts the pending asset if its lock can be had (waiting for it when `wait`); an asset
    // another build converted meanwhile is up to date now. False when the lock is taken.
    bool tryStart(const Plan& p, bool wait) {
        auto lock = std::make_unique<AssetLock>(m_output, p.asset->name);
        if (!lock->take(wait))
            return false;
        if (upToDate(m_project, p, m_keeper.current(), m_hashes)) {
            m_report.upToDate.push_back(p.asset->name);
            writeDepfile(m_project, p, m_options);
            return true;
        }
        if (m_options.progress)
            m_log << "[" << ++m_started << "/" << m_total << "] " << p.asset->kind << " " << p.asset->name << "\n"
                  << std::flush;
        m_running.push_back(start(m_project, p, m_options, m_staging, m_environment));
        m_running.back().lock = std::move(lock);
        return true;
    }

    // `mayWait` only where this build holds no asset's lock: a build never waits holding one.
    void fill(bool mayWait) {
        for (auto it = m_pending.begin(); it != m_pending.end() && m_running.size() < m_jobs;)
            it = tryStart(**it, false) ? m_pending.erase(it) : std::next(it);
        if (!mayWait || !m_running.empty() || m_pending.empty())
            return;
        // Every asset left is another build's now: wait for the first, holding no lock (the
        // records not yet written keep theirs: written first).
        m_keeper.flush();
        while (m_running.empty() && !m_pending.empty()) {
            const Plan& p = *m_pending.front();
            m_pending.pop_front();
            tryStart(p, true);
        }
    }

    // The staged outputs hashed and put in place; the first thing that went wrong, or nothing.
    std::string placeOutputs(const AssetSpec& a, int status, Recorded& recorded) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return WIFSIGNALED(status) ? "the conversion was killed by signal " + std::to_string(WTERMSIG(status))
                                       : "the conversion failed";
        for (const std::string& out : a.outputs) {
            const auto bytes = stagedFile(m_staging.fd(), out);
            if (!bytes)
                return "the conversion did not write " + out;
            recorded.outputs.emplace_back(out, hashOf(*bytes));
        }
        for (const std::string& out : a.outputs)
            if (::renameat(m_staging.fd(), out.c_str(), m_output.fd(), out.c_str()) != 0)
                return "cannot put " + out + " in place: " + std::strerror(errno);
        return {};
    }

    void finish(Running r, int status) {
        const AssetSpec& a = *r.plan->asset;
        Recorded recorded{r.plan->key, {}};
        const std::string messages = messagesOf(r.log);
        ::close(r.log);
        const std::string failure = placeOutputs(a, status, recorded);
        if (!failure.empty()) {
            m_log << "glyphmill-cli build: asset " << a.name << ": " << failure << (messages.empty() ? "" : ":") << "\n";
            if (!messages.empty())
                m_log << messages << "\n";
            m_report.failed.push_back(a.name);
            return;
        }
        // Warnings stay visible; the conversions' routine notes (flash figures) do not.
        std::istringstream lines(messages);
        for (std::string line; std::getline(lines, line);)
            if (line.find("warning:") != std::string::npos)
                m_log << "glyphmill-cli build: asset " << a.name << ": " << line << "\n";
        m_keeper.record(a.name, std::move(recorded), std::move(r.lock));
        writeDepfile(m_project, *r.plan, m_options);
        m_report.built.push_back(a.name);
    }

    const Project& m_project;
    const BuildOptions& m_options;
    std::ostream& m_log;
    BuildReport& m_report;
    FileHashes& m_hashes;
    std::deque<const Plan*> m_pending;
    const OutputFolder m_output;
    const StagingRun m_staging;
    StateKeeper m_keeper;
    const size_t m_jobs;
    std::vector<std::string> m_environment;
    std::vector<Running> m_running;
    size_t m_started = 0;
    const size_t m_total;
};

} // namespace

BuildReport buildProject(const Project& project, const BuildOptions& options, std::ostream& log) {
    BuildReport report;
    const std::vector<const AssetSpec*> assets = selected(project, options);
    const OutputFolder existing(project.output, false);
    const State state = readState(existing);
    FaceFiles faces;
    FileHashes hashes(state.files);
    std::vector<Plan> plans;
    plans.reserve(assets.size());
    for (const AssetSpec* a : assets)
        plans.push_back(planAsset(project, *a, faces, hashes));

    std::deque<const Plan*> pending;
    for (const Plan& p : plans) {
        if (!upToDate(project, p, state, hashes)) {
            pending.push_back(&p);
            continue;
        }
        report.upToDate.push_back(p.asset->name);
        // A build system may ask for the dependency file of an asset it thinks stale.
        if (!options.dryRun)
            writeDepfile(project, p, options);
    }
    if (options.dryRun) {
        for (const Plan* p : pending)
            report.stale.push_back(p->asset->name);
        return report;
    }
    const bool wholeProject = options.targets.empty();
    if (pending.empty()) {
        // Nothing to convert: the stamps learned spare the next run reading the files.
        if (hashes.learned() && existing.fd() >= 0) {
            StateLock lock(existing);
            State onDisk = readState(existing);
            onDisk.files = keptStamps(onDisk, hashes, wholeProject);
            writeState(existing, onDisk);
        }
        return report;
    }
    BuildRun(project, options, log, report, hashes, std::move(pending)).run(wholeProject);
    return report;
}

std::vector<fs::path> cleanProject(const Project& project, const BuildOptions& options) {
    std::vector<fs::path> removed;
    const std::vector<const AssetSpec*> assets = selected(project, options); // an unknown target is refused
    const OutputFolder output(project.output, false);
    if (output.fd() < 0)
        return removed;
    // A state file that is not the build's own (a link, say) is removed itself, unread.
    State state;
    try {
        state = readState(output);
    } catch (const BuildFolderError&) {
    }
    // What the project's assets name today, in the output folder: never a name the state
    // file alone gives.
    for (const AssetSpec* a : assets) {
        if (!state.assets.erase(a->name))
            continue;
        for (const std::string& out : a->outputs)
            if (output.removeFile(out))
                removed.push_back(project.output / out);
        if (!options.depfileFolder.empty()) {
            std::error_code ignored;
            fs::remove(options.depfileFolder / (a->name + ".d"), ignored);
        }
    }
    // Entries of assets the project no longer has are dropped with a whole clean.
    if (options.targets.empty() || state.assets.empty()) {
        if (output.removeFile(kBuildStateFile))
            removed.push_back(project.output / kBuildStateFile);
        output.removeFile(kLockFile);
        output.removeTree(kStagingFolder);
    } else {
        writeState(output, state);
    }
    return removed;
}

namespace {

// A JSON string: quotes, backslashes and control characters escaped; other bytes as they are
// (paths and names are UTF-8 text or bytes a tool passes on).
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

template <class List, class Text>
std::string jsonList(const List& items, const Text& text) {
    std::string out = "[";
    for (const auto& item : items)
        out += (out.size() > 1 ? ", " : "") + jsonString(text(item));
    return out + "]";
}

} // namespace

void listOutputs(const Project& project, std::ostream& out, bool json) {
    if (json) {
        out << "{\n  \"project\": " << jsonString(fs::absolute(project.file).lexically_normal().string())
            << ",\n  \"output\": " << jsonString(project.output.string()) << ",\n  \"assets\": [";
        bool first = true;
        for (const AssetSpec& a : project.assets) {
            out << (first ? "\n" : ",\n") << "    {\"name\": " << jsonString(a.name) << ", \"kind\": "
                << jsonString(a.kind) << ", \"symbol\": " << jsonString(a.symbol) << ",\n     \"inputs\": "
                << jsonList(a.inputs, [&](const std::string& in) { return (project.folder / in).lexically_normal().string(); })
                << ",\n     \"outputs\": "
                << jsonList(a.outputs, [&](const std::string& o) { return (project.output / o).string(); }) << "}";
            first = false;
        }
        out << (first ? "]\n}\n" : "\n  ]\n}\n");
        return;
    }
    for (const AssetSpec& a : project.assets) {
        out << "asset " << a.name << "\n";
        for (const std::string& in : a.inputs)
            out << "input " << (project.folder / in).lexically_normal().string() << "\n";
        for (const std::string& o : a.outputs)
            out << "output " << (project.output / o).string() << "\n";
    }
}

} // namespace glyphmill::cli
