/*
 * Walks and edits a set of record numbers held in the inherited bits. add, addRange and remove
 * turn out-of-range numbers away, and the cursor keeps the last result of getFirst, getNext or
 * getPrevious, where the next step starts.
 */
#include "RecordSet.h"

RecordSet::RecordSet(int size)
    : BitSet(size)
{ }

// A copy starts with its cursor at 0, whereas assignment takes over the other set's cursor.
RecordSet::RecordSet(const RecordSet &other)
    : BitSet(other)
    , m_Cursor(0)
{ }

RecordSet::~RecordSet() = default;

bool RecordSet::add(int i)
{
    if (i < 0 || i >= m_Size)
        return false;
    return set(i);
}

bool RecordSet::addRange(int first, int last)
{
    if (first < 0 || first >= m_Size || last < 0 || last >= m_Size)
        return false;
    // A reversed range within the size adds nothing yet still returns true.
    if (last >= first)
        setRange(first, last - first + 1);
    return true;
}

bool RecordSet::remove(int i)
{
    if (!isSet(i))
        return false;
    clear(i);
    return true;
}

int RecordSet::getFirst()
{
    m_Cursor = getNextSet(-1);
    return m_Cursor;
}

int RecordSet::getNext()
{
    m_Cursor = getNextSet(m_Cursor);
    return m_Cursor;
}

int RecordSet::getPrevious()
{
    m_Cursor = getPreviousSet(m_Cursor);
    return m_Cursor;
}

RecordSet &RecordSet::operator&=(const RecordSet &other)
{
    BitSet::operator&=(other);
    return *this;
}

RecordSet &RecordSet::operator|=(const RecordSet &other)
{
    BitSet::operator|=(other);
    return *this;
}

RecordSet &RecordSet::operator^=(const RecordSet &other)
{
    BitSet::operator^=(other);
    return *this;
}
