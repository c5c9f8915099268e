/*
 * Declares a QML element for two independent label settings, each with its own change signal,
 * backed by one shared implementation object.
 */
#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ViewLabelPropertiesImpl;
} // namespace QGVImpl

// Whether a map view draws labels and animates them ("ViewLabelProperties"); both true at start.
class QmlViewLabelProperties : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(
        bool animationEnabled READ animationEnabled WRITE setAnimationEnabled NOTIFY animationEnabledChanged)
    Q_PROPERTY(
        bool labelingEnabled READ labelingEnabled WRITE setLabelingEnabled NOTIFY labelingEnabledChanged)

public:
    // Used when QML creates the element, which then gets its own implementation; the other
    // constructor wraps one that already exists and shares it.
    Q_INVOKABLE explicit QmlViewLabelProperties(QObject *parent = nullptr);
    QmlViewLabelProperties(const std::shared_ptr<QGVImpl::ViewLabelPropertiesImpl> &impl, QObject *parent);
    ~QmlViewLabelProperties() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ViewLabelPropertiesImpl *rtViewLabelPropertiesImpl() const { return m_impl.get(); }
    // Gives the caller a share in the same object, so settings written through this wrapper
    // afterwards are seen there too.
    std::shared_ptr<QGVImpl::ViewLabelPropertiesImpl> rtViewLabelPropertiesImplSP() const { return m_impl; }

    bool animationEnabled() const;
    void setAnimationEnabled(bool enabled);
    bool labelingEnabled() const;
    void setLabelingEnabled(bool enabled);

signals:
    void animationEnabledChanged();
    void labelingEnabledChanged();

private:
    std::shared_ptr<QGVImpl::ViewLabelPropertiesImpl> m_impl;
};
