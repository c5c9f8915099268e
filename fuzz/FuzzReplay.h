#pragma once

// The replay program of the normal build: every fuzz target's entry points under the target's name, so
// one program replays any target's corpus as a test.
#include <cstddef>
#include <cstdint>

namespace FuzzReplay {

struct Entry
{
    const char *name;
    int (*testOneInput)(const uint8_t *data, size_t size);
    int (*initialize)(int *argc, char ***argv); // null when the target has none
};

// argv[1] names the target; every later file argument is replayed once, every file of a folder argument
// once (in name order).
int run(int argc, char **argv, const Entry *entries, size_t count);

} // namespace FuzzReplay
