#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ExportVectorTilesParametersImpl;
} // namespace QGVImpl

class QmlGeometry;

// What a vector tile export takes ("ExportVectorTilesParameters"): the area and the deepest level.
class QmlExportVectorTilesParameters : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "areaOfInterest")

    Q_PROPERTY(
        QmlGeometry *areaOfInterest READ areaOfInterest WRITE setAreaOfInterest NOTIFY areaOfInterestChanged)
    Q_PROPERTY(int maxLevel READ maxLevel WRITE setMaxLevel NOTIFY maxLevelChanged)

public:
    Q_INVOKABLE explicit QmlExportVectorTilesParameters(QObject *parent = nullptr);
    QmlExportVectorTilesParameters(
        const std::shared_ptr<QGVImpl::ExportVectorTilesParametersImpl> &impl, QObject *parent);
    ~QmlExportVectorTilesParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ExportVectorTilesParametersImpl *rtExportVectorTilesParametersImpl() const
    {
        return m_impl.get();
    }
    std::shared_ptr<QGVImpl::ExportVectorTilesParametersImpl> rtExportVectorTilesParametersImplSP() const
    {
        return m_impl;
    }

    QmlGeometry *areaOfInterest() const;
    // Follows later changes of the geometry assigned last; no comparison with the current area.
    void setAreaOfInterest(QmlGeometry *areaOfInterest);
    int maxLevel() const;
    void setMaxLevel(int maxLevel);

signals:
    void areaOfInterestChanged();
    void maxLevelChanged();

private:
    std::shared_ptr<QGVImpl::ExportVectorTilesParametersImpl> m_impl;
};
