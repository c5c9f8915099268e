// Runs moc through a cache shared by build folders, of one checkout or of several.
//
// The plain and the sanitizer build moc the same headers with the same options: only the build folder and
// the compiler's predefined macros differ, and these leave moc's output for this project unchanged. So the
// second build copies what the first one wrote instead of parsing the Qt headers again.
//
// moc follows every #include it can find. The compiler's own include folders (the C++ library, the system's
// headers) teach it nothing about this project's classes and were two thirds of its time: they are left out
// of its search path.
//
// An entry is found by moc's options (the paths of the build folder and the checkout taken out), the input's
// place relative to the output and the input's content; it is used only while every file moc read for it is
// unchanged (the content of the project's files, the size and time of the system's), as the dependency file
// moc wrote lists them.
//
// A compiled program rather than a script: moc runs about 1,200 times a build, and an interpreter's start
// cost more than moc saved.
//
// The build folder, the checkout, the cache folder, the real moc and the skipped folders are compiled in
// (moc-cache-config.h, written by the configure step).
#include "moc-cache-config.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

// The automatic step's and the test programs' "pallora_moc_predefs.h".
constexpr const char *Predefs = "moc_predefs.h";
constexpr int MaxAgeDays = 14;
constexpr const char *Format = "pallora-moc-cache 4";

// SHA-256, enough of it for keys and file contents.
class Sha256
{
public:
    void update(const void *data, size_t size)
    {
        auto bytes = static_cast<const uint8_t *>(data);
        m_length += size;
        while (size > 0) {
            const size_t take = std::min(size, 64 - m_used);
            std::memcpy(m_block.data() + m_used, bytes, take);
            m_used += take;
            bytes += take;
            size -= take;
            if (m_used == 64) {
                compress(m_block.data());
                m_used = 0;
            }
        }
    }
    void update(const std::string &text) { update(text.data(), text.size()); }

    std::string hexDigest()
    {
        const uint64_t bits = m_length * 8;
        const uint8_t one = 0x80;
        update(&one, 1);
        const uint8_t zero = 0;
        while (m_used != 56)
            update(&zero, 1);
        uint8_t length[8];
        for (int i = 0; i < 8; ++i)
            length[i] = uint8_t(bits >> (56 - 8 * i));
        update(length, 8);
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (uint32_t word : m_state) {
            for (int shift = 28; shift >= 0; shift -= 4)
                out += digits[(word >> shift) & 0xf];
        }
        return out;
    }

private:
    static uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void compress(const uint8_t *block)
    {
        static const uint32_t k[64] = { 0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
            0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74,
            0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
            0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3,
            0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354,
            0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
            0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3,
            0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa,
            0xa4506ceb, 0xbef9a3f7, 0xc67178f2 };
        uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16
                | uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
        }
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
        uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1
                = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        m_state[0] += a;
        m_state[1] += b;
        m_state[2] += c;
        m_state[3] += d;
        m_state[4] += e;
        m_state[5] += f;
        m_state[6] += g;
        m_state[7] += h;
    }

    std::array<uint32_t, 8> m_state { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c,
        0x1f83d9ab, 0x5be0cd19 };
    std::array<uint8_t, 64> m_block {};
    size_t m_used = 0;
    uint64_t m_length = 0;
};

std::optional<std::string> readWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return out.str();
}

std::string sha256Of(const std::string &data)
{
    Sha256 hash;
    hash.update(data);
    return hash.hexDigest();
}

std::string replaceText(std::string text, const std::string &from, const std::string &to)
{
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Replaces the folder's path where it stands whole: "/a/b" in "/a/b/c" and "-I/a/b", not in "/a/bc".
std::string replaceFolder(std::string text, const std::string &folder, const std::string &to)
{
    if (folder.empty())
        return text;
    for (size_t at = text.find(folder); at != std::string::npos;) {
        const size_t end = at + folder.size();
        const bool whole = end == text.size()
            || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == '_'
                || text[end] == '-');
        if (whole) {
            text.replace(at, folder.size(), to);
            at = text.find(folder, at + to.size());
        } else {
            at = text.find(folder, end);
        }
    }
    return text;
}

bool hasPrefix(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool hasSuffix(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The path with "." and ".." taken out and no trailing separator, as a folder is compared.
std::string normalFolder(const std::string &path)
{
    std::string out = fs::path(path).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// Symbolic links resolved, as far as the path exists.
std::string realPath(const std::string &path)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? normalFolder(fs::absolute(path).string()) : resolved.string();
}

// Expands @file arguments (one argument per line), as moc does.
std::vector<std::string> readArguments(int argc, char **argv)
{
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        struct stat st;
        if (arg.size() > 1 && arg[0] == '@' && ::stat(arg.c_str() + 1, &st) == 0 && S_ISREG(st.st_mode)) {
            std::ifstream in(arg.substr(1));
            std::string line;
            while (std::getline(in, line)) {
                while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                    line.pop_back();
                if (!line.empty())
                    out.push_back(line);
            }
        } else {
            out.push_back(arg);
        }
    }
    return out;
}

std::vector<std::string> withoutIncludes(
    const std::vector<std::string> &args, const std::set<std::string> &skipped)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-I" && i + 1 < args.size() && skipped.count(normalFolder(args[i + 1]))) {
            ++i;
            continue;
        }
        if (hasPrefix(arg, "-I") && arg.size() > 2 && skipped.count(normalFolder(arg.substr(2))))
            continue;
        out.push_back(arg);
    }
    return out;
}

struct Call
{
    std::string output;
    bool wantsDeps = false;
    std::string depPath;
    std::string input;
};

// The output, dependency file request and input of a moc call; nothing where the call is not one of these.
std::optional<Call> parseCall(const std::vector<std::string> &args)
{
    static const std::set<std::string> takesValue = { "-o", "-I", "-F", "-D", "-U", "-M", "-f", "-b", "-p",
        "--include", "--dep-file-path", "--dep-file-rule-name", "--compiler-flavor" };
    Call call;
    std::vector<std::string> inputs;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-o" && i + 1 < args.size())
            call.output = args[i + 1];
        else if (hasPrefix(arg, "-o") && arg.size() > 2)
            call.output = arg.substr(2);
        else if (arg == "--output-dep-file")
            call.wantsDeps = true;
        else if (arg == "--dep-file-path" && i + 1 < args.size())
            call.depPath = args[i + 1];
        else if (arg == "--dep-file-rule-name")
            return std::nullopt; // not used by this build; keep the plain path for it
        if (takesValue.count(arg)) {
            ++i;
            continue;
        }
        if (arg.empty() || arg[0] != '-')
            inputs.push_back(arg);
    }
    if (call.output.empty() || inputs.size() != 1)
        return std::nullopt;
    if (call.wantsDeps && call.depPath.empty())
        call.depPath = call.output + ".d";
    call.input = inputs[0];
    return call;
}

// The files a make-style dependency file lists after its rule.
std::vector<std::string> depFileNames(std::string text)
{
    text = replaceText(replaceText(text, "\\\r\n", " "), "\\\n", " ");
    std::vector<std::string> names;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '#')) {
            current += text[++i];
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty())
                names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        names.push_back(current);
    // The rule ends at the first name that ends with a colon.
    for (size_t k = 0; k < names.size(); ++k) {
        if (hasSuffix(names[k], ":"))
            return std::vector<std::string>(names.begin() + k + 1, names.end());
    }
    return {};
}

// Content for the project's files, size and time for the system's; nothing if it is gone.
std::optional<std::string> fingerprint(const std::string &path, const std::vector<std::string> &roots)
{
    for (const std::string &root : roots) {
        if (hasPrefix(path, root)) {
            const auto content = readWhole(path);
            if (!content)
                return std::nullopt;
            return sha256Of(*content);
        }
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::to_string(st.st_size) + ":"
        + std::to_string(int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
}

bool writeAtomically(const std::string &path, const std::string &data)
{
    const std::string folder = fs::path(path).parent_path().string();
    std::error_code error;
    fs::create_directories(folder.empty() ? "." : folder, error);
    std::string temp = (folder.empty() ? std::string(".") : folder) + "/.moc-cache-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    const bool ok = ::close(fd) == 0 && written == data.size() && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

void prune(const std::string &cacheDir)
{
    const std::time_t limit = std::time(nullptr) - std::time_t(MaxAgeDays) * 86400;
    std::error_code error;
    for (fs::recursive_directory_iterator it(cacheDir, error), end; !error && it != end;
         it.increment(error)) {
        struct stat st;
        if (it->is_regular_file(error) && ::stat(it->path().c_str(), &st) == 0 && st.st_mtime < limit)
            ::unlink(it->path().c_str());
    }
}

std::vector<char *> argvOf(const std::string &program, std::vector<std::string> &args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

[[noreturn]] void execMoc(const std::string &moc, std::vector<std::string> args)
{
    std::vector<char *> argv = argvOf(moc, args);
    ::execv(moc.c_str(), argv.data());
    std::fprintf(stderr, "moc-cache: cannot run %s: %s\n", moc.c_str(), std::strerror(errno));
    std::exit(127);
}

int runMoc(const std::string &moc, std::vector<std::string> args)
{
    std::vector<char *> argv = argvOf(moc, args);
    pid_t pid;
    const int error = ::posix_spawn(&pid, moc.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        std::fprintf(stderr, "moc-cache: cannot run %s: %s\n", moc.c_str(), std::strerror(error));
        return 127;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return 127;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::set<std::string> skippedFolders()
{
    std::set<std::string> out;
    std::stringstream list(PALLORA_MOC_SKIPPED_INCLUDES);
    std::string folder;
    while (std::getline(list, folder, ';')) {
        if (!folder.empty())
            out.insert(normalFolder(folder));
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string moc = PALLORA_MOC_REAL;
    const std::string cacheDir = PALLORA_MOC_CACHE_DIR;
    const std::string buildRoot = realPath(PALLORA_MOC_BUILD_ROOT);
    const std::string sourceRoot = realPath(PALLORA_MOC_SOURCE_ROOT);
    std::vector<std::string> args = withoutIncludes(readArguments(argc, argv), skippedFolders());
    const std::optional<Call> call = parseCall(args);
    if (!call)
        execMoc(moc, args);

    // Both folders' paths taken out, the build folder first (it is most often inside the checkout): clones
    // of the checkout share entries.
    const auto normal = [&](const std::string &text) {
        return replaceFolder(replaceFolder(text, buildRoot, "<build>"), sourceRoot, "<source>");
    };
    const auto local = [&](const std::string &text) {
        return replaceText(replaceText(text, "<source>", sourceRoot), "<build>", buildRoot);
    };

    const std::optional<std::string> source = readWhole(call->input);
    struct stat mocStat;
    if (!source || ::stat(moc.c_str(), &mocStat) != 0)
        execMoc(moc, args);
    const std::string output = realPath(call->output);
    std::vector<std::string> keyParts = { Format, moc, std::to_string(mocStat.st_size),
        std::to_string(int64_t(mocStat.st_mtim.tv_sec) * 1000000000 + mocStat.st_mtim.tv_nsec),
        call->wantsDeps ? "deps" : "no deps",
        fs::path(realPath(call->input)).lexically_relative(fs::path(output).parent_path()).string(),
        normal(output) };
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--dep-file-path") {
            ++i;
            continue;
        }
        if (hasPrefix(args[i], "-o") && args[i].size() > 2)
            continue;
        keyParts.push_back(normal(args[i]));
    }
    keyParts.push_back(sha256Of(*source));
    Sha256 keyHash;
    for (const std::string &part : keyParts) {
        keyHash.update(part);
        keyHash.update("", 1);
    }
    const std::string key = keyHash.hexDigest();
    const std::string entry = cacheDir + "/" + key.substr(0, 2) + "/" + key;
    const std::vector<std::string> roots = { sourceRoot + "/", buildRoot + "/" };

    // An entry is its output, its dependency file and, written last, the list of what moc read, which
    // begins with the other two files' hashes: an output and a list that two builds wrote at once for
    // different files never pass for one entry.
    if (const auto list = readWhole(entry + ".list")) {
        std::istringstream lines(*list);
        std::string outHash, depsHash, line;
        bool current = std::getline(lines, outHash) && std::getline(lines, depsHash);
        while (current && std::getline(lines, line)) {
            const size_t tab = line.find('\t');
            current = tab != std::string::npos
                && fingerprint(local(line.substr(tab + 1)), roots) == line.substr(0, tab);
        }
        const auto produced = current ? readWhole(entry + ".out") : std::nullopt;
        const auto deps = produced ? readWhole(entry + ".d") : std::nullopt;
        if (produced && deps && sha256Of(*produced) == outHash && sha256Of(*deps) == depsHash
            && writeAtomically(call->output, *produced)
            && (!call->wantsDeps || writeAtomically(call->depPath, local(*deps)))) {
            ::utime((entry + ".list").c_str(), nullptr);
            return 0;
        }
    }

    // Not cached: moc writes the dependency file in any case, so the entry knows what it read.
    std::vector<std::string> runArgs = args;
    std::string ownDeps;
    if (!call->wantsDeps) {
        std::string temp = fs::temp_directory_path().string() + "/moc-deps-XXXXXX";
        const int fd = ::mkstemp(temp.data());
        if (fd >= 0) {
            ::close(fd);
            ownDeps = temp;
            runArgs.insert(runArgs.end(), { "--output-dep-file", "--dep-file-path", ownDeps });
        }
    }
    const int status = runMoc(moc, runArgs);
    const auto store = [&] {
        if (status != 0 || (!call->wantsDeps && ownDeps.empty()))
            return;
        const auto depsText = readWhole(call->wantsDeps ? call->depPath : ownDeps);
        const auto produced = readWhole(call->output);
        // An output that names a folder of this clone serves no other.
        if (!depsText || !produced || produced->find(sourceRoot + "/") != std::string::npos
            || produced->find(buildRoot + "/") != std::string::npos)
            return;
        const std::string normalDeps = normal(*depsText);
        std::string list = sha256Of(*produced) + "\n" + sha256Of(normalDeps) + "\n";
        for (const std::string &name : depFileNames(*depsText)) {
            const std::string path = realPath(name);
            if (hasSuffix(fs::path(path).filename().string(), Predefs) && hasPrefix(path, buildRoot + "/"))
                continue; // the compiler's macros: the same output for both compilers here
            const auto print = fingerprint(path, roots);
            if (!print || path.find_first_of("\t\n") != std::string::npos)
                return;
            list += *print + "\t" + normal(path) + "\n";
        }
        if (writeAtomically(entry + ".out", *produced) && writeAtomically(entry + ".d", normalDeps))
            writeAtomically(entry + ".list", list);
        std::random_device random;
        if (random() % 200 == 0)
            prune(cacheDir);
    };
    store(); // the cache is only an aid: moc's own result stands
    if (!ownDeps.empty())
        ::unlink(ownDeps.c_str());
    return status;
}
