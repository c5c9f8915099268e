#pragma once

#include "RecordSet.h"
#include "Shape.h"
#include "VFile.h"

#include <QByteArray>
#include <QVector>

// A binned spatial index beside a shapefile: a 256 x 256 grid over the indexed extent, bins in an
// implicit binary tree, each bin listing the grid boxes of its features. Read only; bin tables and
// feature records are read only as far as their bytes go.
class SpatialIndex : public VFile
{
    Q_OBJECT

public:
    struct SearchBox
    {
        quint8 x0 = 0;
        quint8 y0 = 0;
        quint8 x1 = 0;
        quint8 y1 = 0;
    };

    SpatialIndex();
    ~SpatialIndex() override;

    using VFile::open;
    // doubles: the header's extent as four doubles, else as four floats.
    bool open(const QString &path, bool doubles);
    void close() override;
    int search(const ShapeRect &rect, RecordSet &set);

    static bool isOver(const SearchBox &a, const SearchBox &b);

    qint32 m_ShapeCount = 0;
    double m_Extent[4] = { 0, 0, 0, 0 };
    double m_ScaleX = 0;
    double m_ScaleY = 0;
    qint32 m_BinCount = 0;
    QVector<QPair<qint32, qint32>> m_Bins;
    QByteArray m_Buffer;
    int m_BufferSize = 0;
    QByteArray m_Record;
    // The feature records one search has read: each belongs to one bin, and a damaged file whose bins
    // share records must not make a search read them again and again.
    BitSet m_Visited;

private:
    void SearchCell(
        int bin, int depth, const SearchBox &search, const SearchBox &parent, RecordSet &set, int &hits);
    void ReadCellMapRecord(int bin, const SearchBox &search, RecordSet &set, int &hits);
    // Record index's bytes, as many of them as the file holds.
    QByteArray readAvailable(int index);
    double headerNumber(int offset, bool doubles) const;
};
