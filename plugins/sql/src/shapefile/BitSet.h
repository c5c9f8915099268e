#pragma once

#include <QtGlobal>

#include <vector>

// A set of bits of a given size. A set that is empty or full keeps no words: they are made when it
// becomes partly set, so sets of whole ranges cost no allocation.
class BitSet
{
public:
    BitSet() = default;
    explicit BitSet(int size);
    BitSet(const BitSet &other) = default;
    BitSet &operator=(const BitSet &other) = default;
    virtual ~BitSet();

    int size() const { return m_Size; }
    int numSet() const { return m_NumSet; }
    bool isEmpty() const { return m_NumSet == 0; }
    bool isFull() const { return m_NumSet == m_Size; }

    void setSize(int size);
    void extend(int n, bool value);
    bool isSet(int i) const;
    bool set(int i);
    void clear(int i);
    void setAll();
    void clearAll();
    void setRange(int start, int count);
    void clearRange(int start, int count);
    int getNextSet(int i) const;
    int getPreviousSet(int i) const;
    void Not();
    BitSet &operator&=(const BitSet &other);
    BitSet &operator|=(const BitSet &other);
    BitSet &operator^=(const BitSet &other);
    bool operator==(const BitSet &other) const;
    bool operator!=(const BitSet &other) const { return !(*this == other); }
    void calcNumSet();

    static const quint8 s_bitsInByteLUT[256];
    // cmasks[b]: the bits of a word at or above position b.
    static const quint32 cmasks[33];

protected:
    // Words for a set held as empty or full.
    void materialize();
    // Drops the words of a set that became empty or full.
    void normalize();
    void applyRange(int start, int count, bool value);
    void maskLastWord();
    quint32 word(int w) const;

    int m_Size = 0;
    int m_WordCount = 0;
    std::vector<quint32> m_Words;
    int m_NumSet = 0;
};
