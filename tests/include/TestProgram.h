#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A test folder's files link into one program; its first argument names the file whose own main runs.
// Compiling a folder's files together loads the shared precompiled header once instead of once per file.
namespace TestProgram {

struct Entry
{
    const char *name;
    int (*main)(int, char **);
};

// Passed on to the programs a test starts, so that a test starting its own program again (a child mode,
// a crash check) reaches the same file without naming it.
constexpr const char *kEntryVariable = "PALLORA_TEST_PROGRAM_ENTRY";

inline int run(int argc, char **argv, const Entry *entries, std::size_t count)
{
    const char *chosen = std::getenv(kEntryVariable);
    int rest = 1;
    if (!chosen || !*chosen) {
        if (argc < 2) {
            std::fprintf(stderr, "Usage: %s <test file> [test arguments]\nTest files:\n", argv[0]);
            for (std::size_t i = 0; i < count; ++i)
                std::fprintf(stderr, "  %s\n", entries[i].name);
            return 2;
        }
        chosen = argv[1];
        rest = 2;
    }
    const Entry *entry = nullptr;
    for (std::size_t i = 0; i < count && !entry; ++i) {
        if (std::strcmp(entries[i].name, chosen) == 0)
            entry = &entries[i];
    }
    if (!entry) {
        std::fprintf(stderr, "%s: no test file named \"%s\"\n", argv[0], chosen);
        return 2;
    }
    setenv(kEntryVariable, entry->name, 1);

    // The file's name as the program name: application names, settings paths and messages stay the
    // file's own. The arguments live as long as the test's application object.
    static std::string self;
    static std::vector<char *> args;
    self = argv[0];
    const std::size_t slash = self.rfind('/');
    self = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + entry->name;
    args.assign(1, &self[0]);
    for (int i = rest; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return entry->main(static_cast<int>(args.size() - 1), args.data());
}

} // namespace TestProgram
