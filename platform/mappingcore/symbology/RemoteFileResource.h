#pragma once

#include "CoreEnums.h"
#include "RemoteResourceImpl.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QObject;

namespace QGVImpl {

class ErrorImpl;

// A resource whose content is one file read from its URL: "file:" (or a plain path), "qrc:" and HTTP(S)
// (ServiceRequest: the request configuration, the credential only to the URL's host), at most
// maximumBytes(). The kind checks and keeps the bytes (takeContent); any failure ends the load with
// failureMessage(url, reason). The ends arrive queued, with the load status changed first; a cancelled or
// superseded attempt ends silently. Not a QObject: the symbol kinds mix it in and pass its notifications on
// as signals.
class RemoteFileResource : public RemoteResourceImpl
{
public:
    ~RemoteFileResource() override;

    Qelvo::TerrikRuntime::LoadStatus resourceLoadStatus() const { return m_status; }
    std::shared_ptr<ErrorImpl> resourceLoadError() const { return m_error; }

protected:
    RemoteFileResource();

    // The kinds call these from load(), cancelLoad() and retryLoad(), with themselves as context.
    void startLoad(QObject *context);
    void cancelResourceLoad();
    void retryResourceLoad(QObject *context);

    virtual qint64 maximumBytes() const = 0;
    // Checks the bytes and keeps what the kind needs of them; false with the reason.
    virtual bool takeContent(const QByteArray &bytes, QString *reason) = 0;
    virtual QString failureMessage(const QString &url, const QString &reason) const = 0;
    // What the kinds emit.
    virtual void notifyLoadStatus(Qelvo::TerrikRuntime::LoadStatus status) = 0;
    virtual void notifyDoneLoading(const std::shared_ptr<ErrorImpl> &error) = 0;

private:
    void begin(QObject *context);
    void finish(int attempt, const QByteArray &bytes, const QString &failure);
    void setStatus(Qelvo::TerrikRuntime::LoadStatus status);

    Qelvo::TerrikRuntime::LoadStatus m_status = Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded;
    std::shared_ptr<ErrorImpl> m_error;
    int m_attempt = 0;
};

} // namespace QGVImpl
