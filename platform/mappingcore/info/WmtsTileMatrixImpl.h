#pragma once

#include "ObjectImpl.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

struct WmtsTileMatrixCapabilities;

// One level of a WMTS tile matrix set: its grid's top left corner in the set's x and y (swapped from a
// latitude-first reference as the set's extent is), tile and matrix sizes. A value.
class WmtsTileMatrixImpl : public ObjectImpl
{
    Q_OBJECT

public:
    WmtsTileMatrixImpl();
    WmtsTileMatrixImpl(const QString &id, double scaleDenominator);
    WmtsTileMatrixImpl(const WmtsTileMatrixCapabilities &matrix, bool latitudeFirst);
    ~WmtsTileMatrixImpl() override;

    QString id() const { return m_id; }
    double scaleDenominator() const { return m_scaleDenominator; }
    bool hasTopLeftCorner() const { return m_hasTopLeftCorner; }
    double topLeftX() const { return m_topLeftX; }
    double topLeftY() const { return m_topLeftY; }
    int tileWidth() const { return m_tileWidth; }
    int tileHeight() const { return m_tileHeight; }
    int matrixWidth() const { return m_matrixWidth; }
    int matrixHeight() const { return m_matrixHeight; }

private:
    QString m_id;
    double m_scaleDenominator = 0;
    bool m_hasTopLeftCorner = false;
    double m_topLeftX = 0;
    double m_topLeftY = 0;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    int m_matrixWidth = 0;
    int m_matrixHeight = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmtsTileMatrixImpl>)
