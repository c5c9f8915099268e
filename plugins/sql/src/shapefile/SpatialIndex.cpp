/*
 * Finds the records whose grid boxes meet a search rectangle. open reads the header and loads
 * record 0 as the bin table; search scales the rectangle to the grid, SearchCell walks the bin
 * tree and prunes cells outside it, and ReadCellMapRecord tests the feature boxes of the remaining
 * bins. Boxes are in whole grid steps, so a hit is a candidate and not proof that the shape itself
 * meets the rectangle. m_Visited, m_Buffer and m_Record are shared working state, so one object
 * can run only one search at a time.
 */
#include "SpatialIndex.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The grid coordinate of a value, truncated toward zero and kept on the grid.
int spatialIndexGrid(double value)
{
    // Negated so that NaN gives 0 too; converting NaN to int is undefined.
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : int(value);
}

} // namespace

SpatialIndex::SpatialIndex() = default;

SpatialIndex::~SpatialIndex()
{
    SpatialIndex::close();
}

double SpatialIndex::headerNumber(int offset, bool doubles) const
{
    // m_Header holds header bytes 28 to 99.
    const char *data = m_Header.constData() + offset - 28;
    if (doubles) {
        // The bits are put in host order as an integer and then copied, which avoids a misaligned
        // or aliased read of the floating-point value.
        const quint64 bits
            = m_ByteOrder == 1 ? qFromBigEndian<quint64>(data) : qFromLittleEndian<quint64>(data);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    const quint32 bits = m_ByteOrder == 1 ? qFromBigEndian<quint32>(data) : qFromLittleEndian<quint32>(data);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return double(value);
}

bool SpatialIndex::open(const QString &path, bool doubles)
{
    close();
    if (!openFile(path) || m_FileCode != 9994) {
        close();
        return false;
    }
    const char *header = m_Header.constData();
    m_ShapeCount = m_ByteOrder == 1 ? qFromBigEndian<qint32>(header) : qFromLittleEndian<qint32>(header);
    for (int i = 0; i < 4; ++i)
        m_Extent[i] = headerNumber(doubles ? 32 + 8 * i : 32 + 4 * i, doubles);
    // A zero width or height leaves the scale at 0: every box spans the whole grid on that axis.
    const double width = m_Extent[2] - m_Extent[0];
    const double height = m_Extent[3] - m_Extent[1];
    // Grid steps per map unit: a width of 510 gives 0.5. A width so small that the division
    // overflows also leaves 0.
    m_ScaleX = width > 0 && std::isfinite(255 / width) ? 255 / width : 0;
    m_ScaleY = height > 0 && std::isfinite(255 / height) ? 255 / height : 0;

    QByteArray bins = readAvailable(0);
    m_BinCount = bins.size() / 8;
    m_Bins.resize(m_BinCount);
    for (int i = 0; i < m_BinCount; ++i) {
        const char *entry = bins.constData() + 8 * i;
        if (m_ByteOrder == 1)
            m_Bins[i] = { qFromBigEndian<qint32>(entry), qFromBigEndian<qint32>(entry + 4) };
        else
            m_Bins[i] = { qFromLittleEndian<qint32>(entry), qFromLittleEndian<qint32>(entry + 4) };
    }
    return true;
}

void SpatialIndex::close()
{
    VFile::close();
    m_IndexFile.close();
    m_Bins.clear();
    m_BinCount = 0;
    m_Buffer.clear();
    m_BufferSize = 0;
    m_Record.clear();
}

QByteArray SpatialIndex::readAvailable(int index)
{
    IndexRecord record;
    if (!readIndexRecord(index, record))
        return QByteArray();
    const qint64 start = qint64(record.offset) + 8;
    // Skipping the 8-byte record header and cutting at the end of the file means a truncated
    // record yields what is left of it.
    const qint64 length = qMin<qint64>(getRecordLength(index), size() - start);
    if (length <= 0 || !seek(start))
        return QByteArray();
    if (m_BufferSize < length) {
        m_Buffer.resize(int(length));
        m_BufferSize = int(length);
    }
    const qint64 got = read(m_Buffer.data(), length);
    return got > 0 ? QByteArray(m_Buffer.constData(), int(got)) : QByteArray();
}

bool SpatialIndex::isOver(const SearchBox &a, const SearchBox &b)
{
    // Edges count as part of a box: 0 to 10 and 10 to 20 overlap.
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

int SpatialIndex::search(const ShapeRect &rect, RecordSet &set)
{
    if (!isOpen())
        return 0;
    const ShapeRect extent(m_Extent[0], m_Extent[1], m_Extent[2], m_Extent[3]);
    if (rect.xmin <= extent.xmin && rect.ymin <= extent.ymin && extent.xmax <= rect.xmax
        && extent.ymax <= rect.ymax) {
        // A rectangle that covers the whole extent needs no bins. The returned count comes from
        // the header and may exceed what set has room for.
        const int count = qMax(0, m_ShapeCount);
        const int last = qMin(count, set.size()) - 1;
        if (last >= 0)
            set.addRange(0, last);
        return count;
    }
    if (!extent.intersects2D(rect))
        return 0;
    SearchBox box;
    if (m_ScaleX > 0) {
        box.x0 = quint8(spatialIndexGrid((rect.xmin - extent.xmin) * m_ScaleX));
        // The added 1 widens the upper edge to make up for truncation: at scale 0.5, offsets 101
        // to 203 become 50.5 and 102.5, so grid 50 to 102.
        box.x1 = quint8(spatialIndexGrid((rect.xmax - extent.xmin) * m_ScaleX + 1));
    } else {
        box.x1 = 255;
    }
    if (m_ScaleY > 0) {
        box.y0 = quint8(spatialIndexGrid((rect.ymin - extent.ymin) * m_ScaleY));
        box.y1 = quint8(spatialIndexGrid(1 + (rect.ymax - extent.ymin) * m_ScaleY));
    } else {
        box.y1 = 255;
    }
    int hits = 0;
    // One bit for each 8-byte entry behind the index file's 100-byte header: 180 bytes give 10.
    m_Visited = BitSet(int(qBound<qint64>(0, (m_IndexFile.size() - 100) / 8, 0x7fffffff)));
    SearchCell(1, 0, box, SearchBox { 0, 0, 255, 255 }, set, hits);
    m_Visited = BitSet();
    return hits;
}

void SpatialIndex::SearchCell(
    int bin, int depth, const SearchBox &search, const SearchBox &parent, RecordSet &set, int &hits)
{
    if (bin > m_BinCount)
        return;
    SearchBox cell = parent;
    // Odd depths halve x and even depths halve y; odd bins take the lower half, and both halves
    // keep the middle. Under the root, bin 3 spans x 0 to 127 and bin 2 spans 127 to 255.
    if (depth >= 1) {
        const bool alongX = depth % 2 == 1;
        const int lo = alongX ? parent.x0 : parent.y0;
        const int hi = alongX ? parent.x1 : parent.y1;
        const int mid = lo + (hi - lo) / 2;
        const bool lower = bin % 2 == 1;
        quint8 &from = alongX ? cell.x0 : cell.y0;
        quint8 &to = alongX ? cell.x1 : cell.y1;
        from = quint8(lower ? lo : mid);
        to = quint8(lower ? mid : hi);
    }
    if (!isOver(cell, search))
        return;
    ReadCellMapRecord(bin, search, set, hits);
    // If 2 * bin is the last bin, 2 * bin + 1 lies past the end, and the check at the top returns
    // for it.
    if (qint64(bin) * 2 <= m_BinCount) {
        SearchCell(2 * bin, depth + 1, search, cell, set, hits);
        SearchCell(2 * bin + 1, depth + 1, search, cell, set, hits);
    }
}

void SpatialIndex::ReadCellMapRecord(int bin, const SearchBox &search, RecordSet &set, int &hits)
{
    const QPair<qint32, qint32> entry = m_Bins.value(bin - 1);
    const qint32 count = entry.second;
    if (count < 1)
        return;
    qint64 tally = 0;
    // entry.first is a 1-based record number and count is in entries, not records: first 2 and
    // count 5 with 2 entries a record reads indexes 1, 2 and 3.
    for (qint64 record = qint64(entry.first) - 1; tally < count && record >= 0 && record <= 0x7fffffff;
         ++record) {
        if (m_Visited.isSet(int(record)))
            return;
        m_Visited.set(int(record));
        m_Record = readAvailable(int(record));
        const int entries = m_Record.size() / 8;
        // A record that does not read, or holds no whole entry, ends the bin.
        if (entries == 0)
            return;
        for (int i = 0; i < entries; ++i) {
            const uchar *bytes = reinterpret_cast<const uchar *>(m_Record.constData()) + 8 * i;
            SearchBox box;
            qint32 number;
            if (m_ByteOrder == 1) {
                box = SearchBox { bytes[0], bytes[1], bytes[2], bytes[3] };
                number = qFromBigEndian<qint32>(bytes + 4);
            } else {
                // With the other byte order each 4-byte word is stored reversed, so the box bytes
                // come as y1, x1, y0, x0.
                box = SearchBox { bytes[3], bytes[2], bytes[1], bytes[0] };
                number = qFromLittleEndian<qint32>(bytes + 4);
            }
            if (isOver(box, search)) {
                // Record numbers are 1-based: 0 and negative numbers name no record.
                if (number >= 1)
                    set.add(number - 1);
                // Counted per matching box, so hits can exceed the number of records added to set.
                ++hits;
            }
        }
        tally += entries;
    }
}
