/*
 * Implements a bit set of adjustable size that stores no words while its bits are all clear or all
 * set. An empty m_Words then means one of these two, and m_NumSet tells which; word() hides the
 * difference from readers. Changes to single bits or ranges call materialize() first to get real
 * words, update the count, and end with normalize(), which drops the words again when they are
 * uniform. Stored bits past m_Size must stay zero, since counting, searching and comparing rely on
 * it.
 */
#include "BitSet.h"

#include <algorithm>

namespace {

// Adds up the eight bits of a byte: 0xB0 is 10110000 in binary and gives 3.
constexpr quint8 bitSetCountOf(int byte)
{
    return quint8((byte & 1) + ((byte >> 1) & 1) + ((byte >> 2) & 1) + ((byte >> 3) & 1) + ((byte >> 4) & 1)
        + ((byte >> 5) & 1) + ((byte >> 6) & 1) + ((byte >> 7) & 1));
}

} // namespace

// Eight consecutive table entries starting at n.
#define BITSET_ROW(n)                                                                                        \
    bitSetCountOf(n), bitSetCountOf(n + 1), bitSetCountOf(n + 2), bitSetCountOf(n + 3),                      \
        bitSetCountOf(n + 4), bitSetCountOf(n + 5), bitSetCountOf(n + 6), bitSetCountOf(n + 7)
// Eight rows, so 64 entries; four of these fill the 256 of the table.
#define BITSET_ROWS(n)                                                                                       \
    BITSET_ROW(n), BITSET_ROW(n + 8), BITSET_ROW(n + 16), BITSET_ROW(n + 24), BITSET_ROW(n + 32),            \
        BITSET_ROW(n + 40), BITSET_ROW(n + 48), BITSET_ROW(n + 56)
const quint8 BitSet::s_bitsInByteLUT[256]
    = { BITSET_ROWS(0), BITSET_ROWS(64), BITSET_ROWS(128), BITSET_ROWS(192) };
#undef BITSET_ROWS
#undef BITSET_ROW

// Entry n has the lowest n bits clear and the rest set, so ~cmasks[n] keeps just the lowest n
// bits: cmasks[4] is 0xFFFFFFF0 and its complement 0xF. Entry 32 is there so that n may be a whole
// word.
const quint32 BitSet::cmasks[33] = { 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFCu, 0xFFFFFFF8u, 0xFFFFFFF0u,
    0xFFFFFFE0u, 0xFFFFFFC0u, 0xFFFFFF80u, 0xFFFFFF00u, 0xFFFFFE00u, 0xFFFFFC00u, 0xFFFFF800u, 0xFFFFF000u,
    0xFFFFE000u, 0xFFFFC000u, 0xFFFF8000u, 0xFFFF0000u, 0xFFFE0000u, 0xFFFC0000u, 0xFFF80000u, 0xFFF00000u,
    0xFFE00000u, 0xFFC00000u, 0xFF800000u, 0xFF000000u, 0xFE000000u, 0xFC000000u, 0xF8000000u, 0xF0000000u,
    0xE0000000u, 0xC0000000u, 0x80000000u, 0x00000000u };

BitSet::BitSet(int size)
    : m_Size(qMax(0, size))
    , m_WordCount((m_Size + 31) / 32)
{ }

BitSet::~BitSet() = default;

quint32 BitSet::word(int w) const
{
    if (!m_Words.empty())
        return m_Words[size_t(w)];
    if (m_NumSet == 0)
        return 0;
    // Full: the last word holds only the bits within the size.
    const int bits = m_Size - 32 * w;
    // With 40 bits, word 0 is all ones, and word 1 has 8 bits left and gives ~cmasks[8], which is
    // 0xFF.
    return bits >= 32 ? 0xFFFFFFFFu : ~cmasks[bits];
}

void BitSet::materialize()
{
    if (!m_Words.empty() || m_WordCount == 0)
        return;
    // Filled apart from m_Words, because word() works out the uniform value only while m_Words is
    // empty.
    std::vector<quint32> words(static_cast<size_t>(m_WordCount));
    for (int w = 0; w < m_WordCount; ++w)
        words[size_t(w)] = word(w);
    m_Words.swap(words);
}

void BitSet::normalize()
{
    // Swapping with a temporary releases the memory, which clear() would keep.
    if (m_NumSet == 0 || m_NumSet == m_Size)
        std::vector<quint32>().swap(m_Words);
}

void BitSet::maskLastWord()
{
    if (!m_Words.empty() && m_Size % 32 != 0)
        m_Words.back() &= ~cmasks[m_Size % 32];
}

void BitSet::calcNumSet()
{
    // Without words the count is itself the content, so it must be left alone.
    if (m_Words.empty())
        return;
    int count = 0;
    for (quint32 w : m_Words) {
        count += s_bitsInByteLUT[w & 0xFF] + s_bitsInByteLUT[(w >> 8) & 0xFF]
            + s_bitsInByteLUT[(w >> 16) & 0xFF] + s_bitsInByteLUT[w >> 24];
    }
    m_NumSet = count;
}

void BitSet::setSize(int size)
{
    size = qMax(0, size);
    if (size >= m_Size) {
        extend(size - m_Size, false);
        return;
    }
    // Read before the size changes, since being full is judged by comparing the count with the old
    // size.
    const bool full = m_Words.empty() && m_NumSet == m_Size && m_Size > 0;
    m_Size = size;
    m_WordCount = (size + 31) / 32;
    if (m_Words.empty()) {
        m_NumSet = full ? size : 0;
        return;
    }
    m_Words.resize(size_t(m_WordCount));
    // Bits cut off inside the last kept word must be zeroed before counting: shrinking from 40 to
    // 35 leaves ~cmasks[3], or 7, as the mask for word 1.
    maskLastWord();
    calcNumSet();
    normalize();
}

void BitSet::extend(int n, bool value)
{
    if (n <= 0)
        return;
    const int oldSize = m_Size;
    // Growing a uniform set by its own value keeps it uniform, so no words are needed. An empty
    // set of size 0 fits both cases.
    if (m_Words.empty() && (value ? m_NumSet == m_Size : m_NumSet == 0)) {
        m_Size += n;
        m_WordCount = (m_Size + 31) / 32;
        if (value)
            m_NumSet = m_Size;
        return;
    }
    // Must come before the size grows: a full set would otherwise write ones into the new bits as
    // well.
    materialize();
    m_Size += n;
    m_WordCount = (m_Size + 31) / 32;
    m_Words.resize(size_t(m_WordCount), 0);
    if (value)
        applyRange(oldSize, n, true);
    normalize();
}

bool BitSet::isSet(int i) const
{
    if (i < 0 || i >= m_Size)
        return false;
    return (word(i / 32) >> (i % 32)) & 1u;
}

bool BitSet::set(int i)
{
    if (m_Size == 0 || i < 0 || i >= m_Size)
        return false;
    // Returning early for a bit already set keeps the increment of m_NumSet below exact.
    if (isSet(i))
        return true;
    materialize();
    m_Words[size_t(i / 32)] |= 1u << (i % 32);
    ++m_NumSet;
    normalize();
    return true;
}

void BitSet::clear(int i)
{
    if (i < 0 || i >= m_Size || !isSet(i))
        return;
    // Clearing one bit of a full set of 40 writes out 0xFFFFFFFF and 0xFF first, then leaves a
    // count of 39.
    materialize();
    m_Words[size_t(i / 32)] &= ~(1u << (i % 32));
    --m_NumSet;
    normalize();
}

void BitSet::setAll()
{
    std::vector<quint32>().swap(m_Words);
    m_NumSet = m_Size;
}

void BitSet::clearAll()
{
    std::vector<quint32>().swap(m_Words);
    m_NumSet = 0;
}

void BitSet::applyRange(int start, int count, bool value)
{
    start = qMax(0, start);
    // Added in 64 bits so that a large start and count cannot overflow before the end is limited
    // to the size.
    const int end = int(qMin<qint64>(m_Size, qint64(start) + qMax(0, count)));
    if (start >= end)
        return;
    if (value && m_Words.empty() && m_NumSet == m_Size)
        return;
    if (!value && m_Words.empty() && m_NumSet == 0)
        return;
    if (start == 0 && end == m_Size) {
        value ? setAll() : clearAll();
        return;
    }
    materialize();
    for (int i = start; i < end;) {
        const int bit = i % 32;
        const int n = qMin(32 - bit, end - i);
        // Covers bits bit to bit + n - 1 of one word. Start 30 and count 5 take two rounds: bits
        // 30 and 31 with 0xC0000000, then bits 0 to 2 of the next word with 7.
        const quint32 mask = cmasks[bit] & (bit + n >= 32 ? 0xFFFFFFFFu : ~cmasks[bit + n]);
        if (value)
            m_Words[size_t(i / 32)] |= mask;
        else
            m_Words[size_t(i / 32)] &= ~mask;
        i += n;
    }
    calcNumSet();
    normalize();
}

void BitSet::setRange(int start, int count)
{
    applyRange(start, count, true);
}

void BitSet::clearRange(int start, int count)
{
    applyRange(start, count, false);
}

// Finds the first set bit after i, or -1; a negative i starts the search at bit 0.
int BitSet::getNextSet(int i) const
{
    int from = i < 0 ? 0 : i + 1;
    if (from >= m_Size || m_NumSet == 0)
        return -1;
    // The count is not zero here, so a set without words is full and the first candidate is the
    // answer.
    if (m_Words.empty())
        return from;
    int w = from / 32;
    // Hides the bits before `from`. With bits 3 and 40 set and i = 3, word 0 becomes 0, and word 1
    // then gives 32 + 8 = 40.
    quint32 bits = m_Words[size_t(w)] & cmasks[from % 32];
    while (bits == 0) {
        if (++w >= m_WordCount)
            return -1;
        bits = m_Words[size_t(w)];
    }
    int b = 0;
    while (!((bits >> b) & 1u))
        ++b;
    return 32 * w + b;
}

int BitSet::getPreviousSet(int i) const
{
    // The search is strictly before i; an i beyond the size starts at the last bit.
    int from = qMin(i, m_Size) - 1;
    if (from < 0 || m_NumSet == 0)
        return -1;
    if (m_Words.empty())
        return from;
    for (; from >= 0; --from) {
        if ((m_Words[size_t(from / 32)] >> (from % 32)) & 1u)
            return from;
    }
    return -1;
}

void BitSet::Not()
{
    if (m_Words.empty()) {
        // Swaps all clear and all set: a count of 0 becomes m_Size and the other way round.
        m_NumSet = m_Size - m_NumSet;
        return;
    }
    for (quint32 &w : m_Words)
        w = ~w;
    // Inverting also turned on the unused bits of the last word.
    maskLastWord();
    m_NumSet = m_Size - m_NumSet;
    normalize();
}

// The result keeps this set's size; words the other set does not have count as zero, so they are
// cleared here.
BitSet &BitSet::operator&=(const BitSet &other)
{
    materialize();
    for (int w = 0; w < m_WordCount && !m_Words.empty(); ++w)
        m_Words[size_t(w)] &= w < other.m_WordCount ? other.word(w) : 0;
    maskLastWord();
    calcNumSet();
    normalize();
    return *this;
}

BitSet &BitSet::operator|=(const BitSet &other)
{
    materialize();
    for (int w = 0; w < m_WordCount && !m_Words.empty(); ++w)
        m_Words[size_t(w)] |= w < other.m_WordCount ? other.word(w) : 0;
    // A longer other set can bring in bits past this size: size 4 combined with a full set of 8
    // gives 0xFF, cut back to 0xF.
    maskLastWord();
    calcNumSet();
    normalize();
    return *this;
}

BitSet &BitSet::operator^=(const BitSet &other)
{
    materialize();
    for (int w = 0; w < m_WordCount && !m_Words.empty(); ++w)
        m_Words[size_t(w)] ^= w < other.m_WordCount ? other.word(w) : 0;
    // As for |=, bits from a longer other set must go before the count is taken.
    maskLastWord();
    calcNumSet();
    normalize();
    return *this;
}

bool BitSet::operator==(const BitSet &other) const
{
    if (m_Size != other.m_Size || m_NumSet != other.m_NumSet)
        return false;
    // Compared through word(), so the result does not depend on whether either set has its words
    // stored.
    for (int w = 0; w < m_WordCount; ++w) {
        if (word(w) != other.word(w))
            return false;
    }
    return true;
}
