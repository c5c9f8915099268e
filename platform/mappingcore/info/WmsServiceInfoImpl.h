#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class WmsLayerInfoImpl;
struct WmsCapabilities;

// A WMS as its capabilities describe it: the service's texts, the image formats of GetMap this core knows,
// and the top layers. A value: it never changes once made.
class WmsServiceInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    WmsServiceInfoImpl();
    explicit WmsServiceInfoImpl(const WmsCapabilities &capabilities);
    ~WmsServiceInfoImpl() override;

    QString name() const { return m_name; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QStringList keywords() const { return m_keywords; }
    QList<Qelvo::TerrikRuntime::MapServiceImageFormat> imageFormats() const { return m_imageFormats; }
    QList<std::shared_ptr<WmsLayerInfoImpl>> layerInfos() const { return m_layerInfos; }

private:
    QString m_name;
    QString m_title;
    QString m_description;
    QStringList m_keywords;
    QList<Qelvo::TerrikRuntime::MapServiceImageFormat> m_imageFormats;
    QList<std::shared_ptr<WmsLayerInfoImpl>> m_layerInfos;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmsServiceInfoImpl>)
