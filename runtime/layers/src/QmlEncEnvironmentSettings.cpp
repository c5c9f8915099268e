/*
 * Serves as a thin front for the core's single chart environment object, which is fetched anew on
 * every call. Paths are turned from URLs into local file names on the way in and back into URLs on
 * the way out. Errors of the core object are passed into this object's own error state.
 */
#include "QmlEncEnvironmentSettings.h"

#include "EncDisplaySettingsImpl.h"
#include "EncEnvironmentSettingsImpl.h"
#include "ErrorImpl.h"
#include "QmlEncDisplaySettings.h"

namespace {

QUrl encLocalUrl(const QString &path)
{
    // Both path getters share this, so an unset path reaches QML as an empty URL.
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace

QmlEncEnvironmentSettings::QmlEncEnvironmentSettings(QObject *parent)
    : QmlObject(parent)
{
    // Passing this as the context object makes Qt drop the connection when this wrapper is
    // destroyed; the lambda would otherwise be called with a dangling pointer.
    connect(QGVImpl::EncEnvironmentSettingsImpl::instance(), &QGVImpl::ObjectImpl::errorOccurred, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) { setError(error); });
}

QmlEncEnvironmentSettings::~QmlEncEnvironmentSettings() = default;

QmlEncDisplaySettings *QmlEncEnvironmentSettings::displaySettings() const
{
    return QmlEncDisplaySettings::wrap(QGVImpl::EncEnvironmentSettingsImpl::instance()->displaySettings());
}

QUrl QmlEncEnvironmentSettings::resourcePath() const
{
    return encLocalUrl(QGVImpl::EncEnvironmentSettingsImpl::instance()->resourcePath());
}

void QmlEncEnvironmentSettings::setResourcePath(const QUrl &path)
{
    QGVImpl::EncEnvironmentSettingsImpl::instance()->setResourcePath(path.toLocalFile());
    emit resourcePathChanged();
}

QUrl QmlEncEnvironmentSettings::sencDataPath() const
{
    return encLocalUrl(QGVImpl::EncEnvironmentSettingsImpl::instance()->sencDataPath());
}

void QmlEncEnvironmentSettings::setSencDataPath(const QUrl &path)
{
    QGVImpl::EncEnvironmentSettingsImpl::instance()->setSencDataPath(path.toLocalFile());
    emit sencDataPathChanged();
}
