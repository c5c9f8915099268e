/*
 * Bundles the outcome of an offline map generation: the mobile map package and the errors of
 * single layers and tables. All of it comes in through the constructor and there are no setters,
 * so a result stays as it was made.
 */
#pragma once

#include "ObjectImpl.h"

#include <QMap>

#include <memory>

namespace QGVImpl {

class ErrorImpl;
class FeatureTableImpl;
class LayerImpl;
class MapImpl;
class MobileMapPackageImpl;

class GenerateOfflineMapResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GenerateOfflineMapResultImpl(const std::shared_ptr<MobileMapPackageImpl> &package,
        const QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> &layerErrors,
        const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> &tableErrors);
    ~GenerateOfflineMapResultImpl() override;

    std::shared_ptr<MobileMapPackageImpl> mobileMapPackage() const { return m_package; }
    std::shared_ptr<MapImpl> offlineMap() const;
    // Looks at both maps, as a table can fail while all layers went through. An entry counts by
    // being there; its error is not examined.
    bool hasErrors() const { return !m_layerErrors.isEmpty() || !m_tableErrors.isEmpty(); }
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> layerErrors() const { return m_layerErrors; }
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> tableErrors() const
    {
        return m_tableErrors;
    }

private:
    std::shared_ptr<MobileMapPackageImpl> m_package;
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> m_layerErrors;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> m_tableErrors;
};

} // namespace QGVImpl
