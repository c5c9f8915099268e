#pragma once

#include "BitSet.h"

// Record numbers as a bit set, with a cursor for walking them.
class RecordSet : public BitSet
{
public:
    RecordSet() = default;
    explicit RecordSet(int size);
    RecordSet(const RecordSet &other);
    RecordSet &operator=(const RecordSet &other) = default;
    ~RecordSet() override;

    bool add(int i);
    // first to last inclusive, when both lie within the size.
    bool addRange(int first, int last);
    bool remove(int i);
    int getFirst();
    int getNext();
    int getPrevious();

    RecordSet &operator&=(const RecordSet &other);
    RecordSet &operator|=(const RecordSet &other);
    RecordSet &operator^=(const RecordSet &other);

    int m_Cursor = 0;
};
