// Replays fuzz inputs through a target's LLVMFuzzerTestOneInput without the fuzzer, so a corpus runs as a
// test.
#include "FuzzReplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool isDirectory(const std::string &path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> filesOf(const std::string &path)
{
    if (!isDirectory(path))
        return { path };
    std::vector<std::string> files;
    if (DIR *dir = opendir(path.c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string full = path + "/" + name;
            if (!isDirectory(full))
                files.push_back(full);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A temporary folder of the replay's own as the targets' temporary folder, removed with what they left in
// it: a target keeps its files for the fuzzer's next input, and a fuzzer's process never cleans up.
class PrivateTemporaryFolder
{
public:
    PrivateTemporaryFolder()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/fuzz-replay-XXXXXX";
        if (mkdtemp(&pattern[0])) {
            m_path = pattern;
            setenv("TMPDIR", m_path.c_str(), 1);
        }
    }

    ~PrivateTemporaryFolder()
    {
        if (m_path.empty())
            return;
        const auto removeOne = [](const char *path, const struct stat *, int, struct FTW *) {
            ::remove(path);
            return 0;
        };
        nftw(m_path.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
    }

    PrivateTemporaryFolder(const PrivateTemporaryFolder &) = delete;
    PrivateTemporaryFolder &operator=(const PrivateTemporaryFolder &) = delete;

private:
    std::string m_path;
};

} // namespace

int FuzzReplay::run(int argc, char **argv, const Entry *entries, size_t count)
{
    const Entry *entry = nullptr;
    for (size_t i = 0; argc > 1 && i < count; ++i) {
        if (std::strcmp(entries[i].name, argv[1]) == 0)
            entry = &entries[i];
    }
    if (!entry) {
        std::fprintf(stderr, "Usage: %s TARGET FILE_OR_FOLDER...\nTargets:", argv[0]);
        for (size_t i = 0; i < count; ++i)
            std::fprintf(stderr, " %s", entries[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The target sees the program's name and its inputs, as a program of its own would.
    argv[1] = argv[0];
    ++argv;
    --argc;
    const PrivateTemporaryFolder temporaryFolder;
    if (entry->initialize)
        entry->initialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::string &file : filesOf(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "Cannot read %s\n", file.c_str());
                return 1;
            }
            const std::vector<uint8_t> bytes(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            entry->testOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("Replayed %d inputs\n", replayed);
    return 0;
}
