#pragma once

#include "ShapeData.h"

class Shapefile;

// One record of a Shapefile at a time. A read that fails leaves no shape: nothing of an earlier record
// and nothing that was not read.
class ShapeRecord
{
public:
    explicit ShapeRecord(Shapefile &shapefile);

    bool read(int index);
    bool isDeleted() const { return m_RecordNumber == 0; }

    Shapefile &m_Shapefile;
    int m_Index = -1;
    qint32 m_RecordNumber = 0;
    qint32 m_ContentLength = 0;
    ShapeData m_Shape;
};
