/*
 * Declares the settings of a preplanned download as QML properties over one shared core object.
 * Wrappers built over the same core object see the same values, but a setter emits only on the
 * wrapper it was called on. The objects list lets an area be declared as a child instead of being
 * assigned by name.
 */
#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class DownloadPreplannedOfflineMapParametersImpl;
} // namespace QGVImpl

class QmlPreplannedMapArea;

// Which preplanned area to download and how ("DownloadPreplannedOfflineMapParameters").
class QmlDownloadPreplannedOfflineMapParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool includeBasemap READ includeBasemap WRITE setIncludeBasemap NOTIFY includeBasemapChanged)
    Q_PROPERTY(
        bool continueOnErrors READ continueOnErrors WRITE setContinueOnErrors NOTIFY continueOnErrorsChanged)
    Q_PROPERTY(QmlPreplannedMapArea *preplannedMapArea READ preplannedMapArea WRITE setPreplannedMapArea
            NOTIFY preplannedMapAreaChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ parameterObjects)

public:
    Q_INVOKABLE explicit QmlDownloadPreplannedOfflineMapParameters(QObject *parent = nullptr);
    // Shares the given core parameters rather than copying them; null gives new ones with the
    // core's defaults.
    QmlDownloadPreplannedOfflineMapParameters(
        const std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapParametersImpl> &impl, QObject *parent);
    ~QmlDownloadPreplannedOfflineMapParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed, and valid only while some owner holds the core object; take the shared pointer
    // below to keep it longer.
    QGVImpl::DownloadPreplannedOfflineMapParametersImpl *rtDownloadPreplannedOfflineMapParametersImpl() const
    {
        return m_impl.get();
    }
    std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapParametersImpl>
    rtDownloadPreplannedOfflineMapParametersImplSP() const
    {
        return m_impl;
    }

    bool includeBasemap() const;
    void setIncludeBasemap(bool includeBasemap);
    bool continueOnErrors() const;
    void setContinueOnErrors(bool continueOnErrors);
    // A new wrapper over the core area on every read.
    QmlPreplannedMapArea *preplannedMapArea() const;
    // Stores and emits on every call; null clears the area.
    void setPreplannedMapArea(QmlPreplannedMapArea *area);
    // The list refers back to this wrapper, so it must not be used after the wrapper is gone.
    QQmlListProperty<QObject> parameterObjects();

signals:
    void includeBasemapChanged();
    void continueOnErrorsChanged();
    void preplannedMapAreaChanged();

private:
    // Static because QQmlListProperty takes plain function pointers; the wrapper comes from
    // list->object.
    static void appendParameterObject(QQmlListProperty<QObject> *list, QObject *child);

    // Set once in the constructor and never null, which the getters and setters depend on.
    std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapParametersImpl> m_impl;
};
