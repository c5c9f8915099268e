#pragma once

#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

class ErrorImpl;
class GeoElementImpl;
class LayerContentImpl;
class PopupImpl;

// What an identify found in one layer: the elements hit, top-most first, their popups, the results of the
// layers it is made of (a feature collection layer's feature layers), whether more were hit than the maximum
// let through, and the error of the search (null when it ran). Fixed once made.
class IdentifyLayerResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    IdentifyLayerResultImpl(const std::shared_ptr<LayerContentImpl> &layerContent,
        const QList<std::shared_ptr<GeoElementImpl>> &geoElements,
        const QList<std::shared_ptr<PopupImpl>> &popups, bool transferLimitExceeded,
        const std::shared_ptr<ErrorImpl> &error = nullptr,
        const QList<std::shared_ptr<IdentifyLayerResultImpl>> &sublayerResults = {});
    ~IdentifyLayerResultImpl() override;

    std::shared_ptr<LayerContentImpl> layerContent() const { return m_layerContent; }
    QList<std::shared_ptr<GeoElementImpl>> geoElements() const { return m_geoElements; }
    QList<std::shared_ptr<PopupImpl>> popups() const { return m_popups; }
    QList<std::shared_ptr<IdentifyLayerResultImpl>> sublayerResults() const { return m_sublayerResults; }
    bool transferLimitExceeded() const { return m_transferLimitExceeded; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }

private:
    std::shared_ptr<LayerContentImpl> m_layerContent;
    QList<std::shared_ptr<GeoElementImpl>> m_geoElements;
    QList<std::shared_ptr<PopupImpl>> m_popups;
    bool m_transferLimitExceeded = false;
    std::shared_ptr<ErrorImpl> m_error;
    QList<std::shared_ptr<IdentifyLayerResultImpl>> m_sublayerResults;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::IdentifyLayerResultImpl>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<QGVImpl::IdentifyLayerResultImpl>>)
