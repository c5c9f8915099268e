#include "ChunkArena.h"

#include <QtGlobal>

#include <cstdint>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace QGVImpl {

namespace {

// The chunk's count sits at its start; pieces begin after this many bytes.
constexpr std::size_t chunkHeader = 64;

char *alignedUp(char *at, std::size_t align)
{
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    return at + ((align - address % align) % align);
}

// chunkSize bytes aligned to chunkSize, so that a piece finds its chunk's count from its own address.
void *newChunkMemory()
{
    constexpr std::size_t size = ChunkArena::chunkSize;
#ifdef Q_OS_LINUX
    void *raw = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    if (reinterpret_cast<std::uintptr_t>(raw) % size != 0) {
        // Twice the size, then the unaligned ends given back.
        munmap(raw, size);
        raw = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + size - 1) / size * size;
        if (aligned > start)
            munmap(raw, aligned - start);
        if (start + 2 * size > aligned + size)
            munmap(reinterpret_cast<void *>(aligned + size), start + 2 * size - (aligned + size));
        raw = reinterpret_cast<void *>(aligned);
    }
    // Only a hint: without huge pages the chunk faults in page by page, as heap memory would.
    madvise(raw, size, MADV_HUGEPAGE);
    return raw;
#else
    return ::operator new(size, std::align_val_t(size));
#endif
}

void freeChunkMemory(void *memory)
{
#ifdef Q_OS_LINUX
    munmap(memory, ChunkArena::chunkSize);
#else
    ::operator delete(memory, std::align_val_t(ChunkArena::chunkSize));
#endif
}

} // namespace

struct ChunkArena::Chunk
{
    // The arena's hold and one per counted piece not yet released.
    std::atomic<int> holds { 1 };
};

ChunkArena::~ChunkArena()
{
    for (Chunk *chunk : m_chunks)
        drop(chunk);
}

void *ChunkArena::take(std::size_t size, std::size_t align, bool counted)
{
    static_assert(sizeof(Chunk) <= chunkHeader, "the chunk's count fits before its pieces");
    if (size > largest || align == 0 || align > chunkHeader || (align & (align - 1)) != 0)
        throw std::bad_alloc();
    char *at = m_next ? alignedUp(m_next, align) : nullptr;
    if (!at || size > std::size_t(m_end - at)) {
        // Room first, so that the chunk is in the list once it is made.
        if (m_chunks.size() == m_chunks.capacity())
            m_chunks.reserve(2 * m_chunks.size() + 4);
        auto *chunk = new (newChunkMemory()) Chunk;
        m_chunks.push_back(chunk);
        m_next = reinterpret_cast<char *>(chunk) + chunkHeader;
        m_end = reinterpret_cast<char *>(chunk) + chunkSize;
        at = alignedUp(m_next, align);
    }
    m_next = at + size;
    if (counted)
        chunkOf(at)->holds.fetch_add(1, std::memory_order_relaxed);
    return at;
}

void ChunkArena::release(void *piece)
{
    if (piece)
        drop(chunkOf(piece));
}

ChunkArena::Chunk *ChunkArena::chunkOf(void *piece)
{
    const auto address = reinterpret_cast<std::uintptr_t>(piece);
    return reinterpret_cast<Chunk *>(address - address % chunkSize);
}

void ChunkArena::drop(Chunk *chunk)
{
    if (chunk->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~Chunk();
        freeChunkMemory(chunk);
    }
}

} // namespace QGVImpl
