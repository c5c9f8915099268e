#pragma once

#include "ObjectImpl.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// The address of one tile: level, row (down from the origin) and column (right from it).
class TileKeyImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TileKeyImpl(int level, int row, int column);
    ~TileKeyImpl() override;

    int level() const { return m_level; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    // "L/R/C"
    QString text() const;

private:
    int m_level;
    int m_row;
    int m_column;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TileKeyImpl>)
