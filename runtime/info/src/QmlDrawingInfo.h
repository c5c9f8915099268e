/*
 * Declares a read-only QML view of a layer's drawing settings. The wrapper shares ownership of the
 * implementation object, so the settings stay alive as long as either side holds them. The
 * properties are CONSTANT, which tells QML bindings that no change signal will come.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// Forward declarations are enough here: the inline accessors only copy or get pointers, and the
// .cpp includes the definitions.
class DrawingInfoImpl;
class LabelingInfoImpl;
class RendererImpl;
} // namespace QGVImpl

class QmlLabelingInfo;
class QmlRenderer;

// How a layer draws ("DrawingInfo"), read-only.
class QmlDrawingInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlLabelingInfo> labelingInfos READ labelingInfos CONSTANT)
    Q_PROPERTY(QmlRenderer *renderer READ renderer CONSTANT)
    Q_PROPERTY(bool scaleSymbols READ scaleSymbols CONSTANT)
    Q_PROPERTY(bool showLabels READ showLabels CONSTANT)
    Q_PROPERTY(double transparency READ transparency CONSTANT)

public:
    // impl must not be null, since the property getters dereference it without a test.
    QmlDrawingInfo(const std::shared_ptr<QGVImpl::DrawingInfoImpl> &impl, QObject *parent);
    ~QmlDrawingInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::DrawingInfoImpl *rtDrawingInfoImpl() { return m_impl.get(); }
    const QGVImpl::DrawingInfoImpl *rtDrawingInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::DrawingInfoImpl> rtDrawingInfoImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::DrawingInfoImpl> rtDrawingInfoImplSP() const { return m_impl; }

    QQmlListProperty<QmlLabelingInfo> labelingInfos();
    QmlRenderer *renderer() const;
    bool scaleSymbols() const;
    bool showLabels() const;
    double transparency() const;

private:
    std::shared_ptr<QGVImpl::DrawingInfoImpl> m_impl;
    // Storage behind labelingInfos(), which is why that getter is not const.
    QList<std::shared_ptr<QGVImpl::LabelingInfoImpl>> m_labelingInfosCache;
};
