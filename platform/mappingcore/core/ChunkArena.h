#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace QGVImpl {

// Memory for the many small parts of one large answer (its rows, its feature objects), taken in order from
// 2 MB chunks that ask the system for huge pages. Fresh heap memory costs a page fault per 4 KB, and on a
// virtual machine a fault can cost more than making the object in it: a large answer faults in tens of
// thousands of pages from the heap, but only a few chunks here.
//
// A chunk is freed once the arena is gone and every counted piece taken from it is released, so one object
// kept pins its whole chunk. take() and the arena's own life belong to one thread at a time; release() may
// run on any thread.
class ChunkArena
{
public:
    static constexpr std::size_t chunkSize = std::size_t(2) << 20;
    // The most one piece may have.
    static constexpr std::size_t largest = chunkSize / 8;

    ChunkArena() = default;
    ~ChunkArena();
    ChunkArena(const ChunkArena &) = delete;
    ChunkArena &operator=(const ChunkArena &) = delete;

    // size bytes (at most largest), aligned to align (a power of two, at most 64). A counted piece keeps its
    // chunk until release(); an uncounted one lives as long as the arena. std::bad_alloc when the system
    // has no memory or the piece is too large.
    void *take(std::size_t size, std::size_t align, bool counted);
    // Gives back a counted piece, of any arena.
    static void release(void *piece);

private:
    struct Chunk;
    static Chunk *chunkOf(void *piece);
    static void drop(Chunk *chunk);

    std::vector<Chunk *> m_chunks;
    char *m_next = nullptr;
    char *m_end = nullptr;
};

// For std::allocate_shared: each object is a counted piece, so it may outlive the arena.
template<typename T>
class ChunkAllocator
{
public:
    using value_type = T;

    explicit ChunkAllocator(ChunkArena *arena)
        : m_arena(arena)
    { }
    template<typename U>
    ChunkAllocator(const ChunkAllocator<U> &other)
        : m_arena(other.arena())
    { }

    T *allocate(std::size_t n) { return static_cast<T *>(m_arena->take(n * sizeof(T), alignof(T), true)); }
    void deallocate(T *p, std::size_t) { ChunkArena::release(p); }
    ChunkArena *arena() const { return m_arena; }

    // Any arena's pieces go back the same way.
    template<typename U>
    bool operator==(const ChunkAllocator<U> &) const
    {
        return true;
    }
    template<typename U>
    bool operator!=(const ChunkAllocator<U> &) const
    {
        return false;
    }

private:
    ChunkArena *m_arena;
};

// std::make_shared, in the arena when one is given.
template<typename T, typename... Args>
std::shared_ptr<T> makeSharedIn(ChunkArena *arena, Args &&...args)
{
    if (arena)
        return std::allocate_shared<T>(ChunkAllocator<T>(arena), std::forward<Args>(args)...);
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace QGVImpl
