/*
 * Reads, holds and writes a list of geometries of mixed kinds through shared pointers. Reading
 * runs through setWkb, which hands each member to the factory; for a nested collection the factory
 * comes back here, one level deeper on the stack. A counter per thread bounds that recursion. Text
 * and dimension are put together from the members' own answers.
 */
#include "ST_GeometryCollection.h"

#include "ST_GeometryFactory.h"
#include "SqlLogging.h"

#include <QDebug>

namespace {

// Collections in collections: deeper blobs are refused rather than read on an ever deeper stack.
constexpr int kMaxNesting = 32;
thread_local int t_nesting = 0;

// Counts one level while it lives, so every return path of setWkb lowers the counter again. A copy
// would lower it without having raised it.
struct Nesting
{
    Nesting() { ++t_nesting; }
    ~Nesting() { --t_nesting; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;
};

} // namespace

ST_GeometryCollection::ST_GeometryCollection(int srid)
    : ST_Geometry(ST_Geometry::ST_GeometryCollection, srid)
{ }

ST_GeometryCollection::ST_GeometryCollection(BinaryFormat format, const char *&data, int &length, int srid)
    : ST_GeometryCollection(srid)
{
    setBinary(format, data, length);
}

ST_GeometryPointer ST_GeometryCollection::geometryN(int index) const
{
    return m_Geometries.value(index);
}

int ST_GeometryCollection::dimension() const
{
    int largest = -1;
    for (const ST_GeometryPointer &member : m_Geometries) {
        largest = qMax(largest, member ? member->dimension() : -1);
        // Surfaces have the highest dimension, so later members cannot change the result.
        if (largest == 2)
            break;
    }
    return largest;
}

QString ST_GeometryCollection::toString(StringFormat format) const
{
    QString text;
    initializeString(text, format);
    text += QLatin1String("GEOMETRYCOLLECTION(");
    for (int i = 0; i < m_Geometries.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        const ST_GeometryPointer &member = m_Geometries.at(i);
        if (member)
            text += member->toString(format);
    }
    return text + QLatin1Char(')');
}

void ST_GeometryCollection::clear()
{
    m_Geometries.clear();
}

bool ST_GeometryCollection::setWkb(const char *&data, int &length)
{
    // Tested before this level is counted: the 32nd level sees 31 and is read, the 33rd sees 32
    // and is refused.
    if (t_nesting >= kMaxNesting)
        return false;
    const Nesting nesting;
    if (getWkbHeader(data, length) < 0)
        return false;
    qint32 count = 0;
    // Every member announces itself with a header.
    if (!readInt32(data, length, count) || count < 0 || count > length / 5)
        return false;
    qCDebug(SQL_ST) << Q_FUNC_INFO << count;
    m_Geometries.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        const char *start = data;
        // Runs after the header, so members start with an SRID given there. The factory takes the
        // length by value, hence the subtraction below.
        const ST_GeometryPointer member = ST_GeometryFactory::createFromWkb(data, length, m_srid);
        if (!member)
            return false;
        length -= int(data - start);
        m_Geometries.append(member);
    }
    return true;
}
