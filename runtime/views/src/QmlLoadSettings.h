/*
 * Declares the QML type through which an application chooses how feature layers are rendered on
 * loading. An instance either creates its own core settings or shares existing ones, and the
 * property accessors and the rt accessors all reach that same object. A change made directly on
 * the core object does not pass through the setters here, and so does not emit their signals.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
// A forward declaration is enough here because only pointers to the class are used; the source
// file includes the full definition.
class LoadSettingsImpl;
} // namespace QGVImpl

// How a map or scene loads its feature layers ("LoadSettings"); every write acts at once.
class QmlLoadSettings : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::FeatureRenderingMode preferredPointFeatureRenderingMode READ
            preferredPointFeatureRenderingMode WRITE setPreferredPointFeatureRenderingMode NOTIFY
                preferredPointFeatureRenderingModeChanged)
    Q_PROPERTY(QmlEnums::FeatureRenderingMode preferredPolylineFeatureRenderingMode READ
            preferredPolylineFeatureRenderingMode WRITE setPreferredPolylineFeatureRenderingMode NOTIFY
                preferredPolylineFeatureRenderingModeChanged)
    Q_PROPERTY(QmlEnums::FeatureRenderingMode preferredPolygonFeatureRenderingMode READ
            preferredPolygonFeatureRenderingMode WRITE setPreferredPolygonFeatureRenderingMode NOTIFY
                preferredPolygonFeatureRenderingModeChanged)
    Q_PROPERTY(bool useAdvancedSymbology READ useAdvancedSymbology WRITE setUseAdvancedSymbology NOTIFY
            useAdvancedSymbologyChanged)

public:
    // Invokable, so that QML can construct one with settings of its own.
    Q_INVOKABLE explicit QmlLoadSettings(QObject *parent = nullptr);
    // Shares the given settings with their other holders; null gets new ones instead.
    QmlLoadSettings(const std::shared_ptr<QGVImpl::LoadSettingsImpl> &settings, QObject *parent);
    ~QmlLoadSettings() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlEnums::FeatureRenderingMode preferredPointFeatureRenderingMode() const;
    // Writing the mode already held does nothing and emits nothing, as with the other setters.
    void setPreferredPointFeatureRenderingMode(QmlEnums::FeatureRenderingMode mode);
    QmlEnums::FeatureRenderingMode preferredPolylineFeatureRenderingMode() const;
    void setPreferredPolylineFeatureRenderingMode(QmlEnums::FeatureRenderingMode mode);
    QmlEnums::FeatureRenderingMode preferredPolygonFeatureRenderingMode() const;
    void setPreferredPolygonFeatureRenderingMode(QmlEnums::FeatureRenderingMode mode);
    bool useAdvancedSymbology() const;
    void setUseAdvancedSymbology(bool use);

    // The raw pointer carries no ownership; take the shared one below to keep the settings beyond
    // this wrapper's life.
    QGVImpl::LoadSettingsImpl *rtLoadSettingsImpl();
    const QGVImpl::LoadSettingsImpl *rtLoadSettingsImpl() const;
    std::shared_ptr<QGVImpl::LoadSettingsImpl> rtLoadSettingsImplSP();
    std::shared_ptr<QGVImpl::LoadSettingsImpl> rtLoadSettingsImplSP() const;

signals:
    void preferredPointFeatureRenderingModeChanged();
    void preferredPolylineFeatureRenderingModeChanged();
    void preferredPolygonFeatureRenderingModeChanged();
    void useAdvancedSymbologyChanged();

private:
    // Set once in the constructor and never reseated, so a pointer obtained from it stays valid at
    // least as long as this object.
    std::shared_ptr<QGVImpl::LoadSettingsImpl> m_settings;
};
