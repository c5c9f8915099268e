#pragma once

#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QMetaType>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class WmtsServiceInfoImpl;

// A WMTS read from its capabilities. Loading GETs the URL as it is when its path ends in ".xml" (a static
// capabilities document), else the URL plus "SERVICE=WMTS&REQUEST=GetCapabilities&VERSION=1.0.0", and reads
// the answer (OgcCapabilities). Failures as WmsServiceImpl's.
class WmtsServiceImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    WmtsServiceImpl();
    ~WmtsServiceImpl() override;

    // Null until loaded.
    std::shared_ptr<WmtsServiceInfoImpl> serviceInfo() const { return m_serviceInfo; }
    QUrl capabilitiesUrl() const;

protected:
    void loadContent(const LoadDone &done) override;

private:
    std::shared_ptr<WmtsServiceInfoImpl> m_serviceInfo;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmtsServiceImpl>)
