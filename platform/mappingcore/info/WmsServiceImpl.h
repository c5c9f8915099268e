#pragma once

#include "CoreEnums.h"
#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class WmsServiceInfoImpl;

// A WMS read from its capabilities. Loading GETs the URL plus "SERVICE=WMS&REQUEST=GetCapabilities" ("&"
// when the URL has a query, no VERSION, so the service answers its own) and the custom parameters, and
// reads the answer as the version it states (OgcCapabilities). An HTTP failure, an exception report or a
// document of another kind fails the load with the reason. The credential answers the service host's HTTP
// authentication only (ServiceRequest). The custom parameters go on every request of the service.
class WmsServiceImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    WmsServiceImpl();
    ~WmsServiceImpl() override;

    // Null until loaded.
    std::shared_ptr<WmsServiceInfoImpl> serviceInfo() const { return m_serviceInfo; }
    // The version the capabilities state; 1.3.0 until loaded.
    Qelvo::TerrikRuntime::WmsVersion version() const { return m_version; }
    QMap<QString, QString> customParameters() const { return m_customParameters; }
    void setCustomParameters(const QMap<QString, QString> &parameters) { m_customParameters = parameters; }

    // The URL of the capabilities request.
    QUrl capabilitiesUrl() const;
    // url with the pairs added to its query, each URL-encoded.
    static QUrl withParameters(const QUrl &url, const QList<QPair<QString, QString>> &pairs);

protected:
    void loadContent(const LoadDone &done) override;

private:
    std::shared_ptr<WmsServiceInfoImpl> m_serviceInfo;
    Qelvo::TerrikRuntime::WmsVersion m_version = Qelvo::TerrikRuntime::WmsVersion::WmsVersionV130;
    QMap<QString, QString> m_customParameters;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::WmsServiceImpl>)
