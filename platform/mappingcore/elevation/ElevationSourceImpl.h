#pragma once

#include "ElevationGrid.h"
#include "LoadableImpl.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace QGVImpl {

// What a height query needs of one source, taken on the source's thread when the query starts and then read
// on a worker: the source's height grids, or one encoded tile of heights with its place, or why the source
// cannot answer.
struct ElevationProbe
{
    QList<std::shared_ptr<const ElevationGrid>> grids;
    bool hasTile = false;
    QByteArray tile;
    // Left, top, right, bottom in tileWkt.
    std::array<double, 4> tileExtent {};
    QString tileWkt;
    QString error;
};

// Base of the sources of heights that a surface is built from. Enabled and named, its kind fixed.
class ElevationSourceImpl : public LoadableImpl
{
    Q_OBJECT

public:
    // The ElevationSourceType numbers.
    enum class Type { Unknown = 0, TerrikTiled = 1, Raster = 2 };

    explicit ElevationSourceImpl(Type type);
    ~ElevationSourceImpl() override;

    Type elevationSourceType() const { return m_type; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // What a query at the point reads of this loaded source.
    virtual ElevationProbe probe(const ElevationPoint &point) = 0;

private:
    const Type m_type;
    bool m_enabled = true;
    QString m_name;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ElevationSourceImpl>)
