/*
 * Declares the read-only QML face of a feature template. QML goes through the four constant
 * properties, while C++ code can reach the impl behind them by raw or shared pointer. Both routes
 * end at m_impl, and there is no setter, so the wrapper itself changes nothing.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class FeatureTemplateImpl;
} // namespace QGVImpl

// A ready-made start of a new feature ("FeatureTemplate"), read-only.
class QmlFeatureTemplate : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QmlEnums::DrawingTool drawingTool READ drawingTool CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariantMap prototypeAttributes READ prototypeAttributes CONSTANT)

public:
    QmlFeatureTemplate(const std::shared_ptr<QGVImpl::FeatureTemplateImpl> &impl, QObject *parent);
    ~QmlFeatureTemplate() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Does not pass ownership: do not delete the result or keep it beyond the last shared owner.
    QGVImpl::FeatureTemplateImpl *rtFeatureTemplateImpl() { return m_impl.get(); }
    const QGVImpl::FeatureTemplateImpl *rtFeatureTemplateImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::FeatureTemplateImpl> rtFeatureTemplateImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::FeatureTemplateImpl> rtFeatureTemplateImplSP() const { return m_impl; }

    QString description() const;
    QmlEnums::DrawingTool drawingTool() const;
    QString name() const;
    QVariantMap prototypeAttributes() const;

private:
    // Shared with whoever supplied it, so several wrappers can describe one template.
    std::shared_ptr<QGVImpl::FeatureTemplateImpl> m_impl;
};
