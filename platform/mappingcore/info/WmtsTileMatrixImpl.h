#pragma once

#include "ObjectImpl.h"

#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// One level of a WMTS tile matrix set. A value.
class WmtsTileMatrixImpl : public ObjectImpl
{
    Q_OBJECT

public:
    WmtsTileMatrixImpl();
    WmtsTileMatrixImpl(const QString &id, double scaleDenominator);
    ~WmtsTileMatrixImpl() override;

    QString id() const { return m_id; }
    double scaleDenominator() const { return m_scaleDenominator; }

private:
    QString m_id;
    double m_scaleDenominator = 0;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmtsTileMatrixImpl>)
