#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class GraphicImpl;
class IdentifyGraphicsOverlayResultImpl;
class PopupImpl;
} // namespace QGVImpl

class QmlError;
class QmlGraphic;
class QmlGraphicsOverlay;
class QmlPopup;

// What a view's identify found in one graphics overlay ("IdentifyGraphicsOverlayResult"); read-only.
class QmlIdentifyGraphicsOverlayResult : public QmlObject
{
    Q_OBJECT

    // A new error on every read; null without one.
    Q_PROPERTY(QmlError *error READ error CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlGraphic> graphics READ graphics CONSTANT)
    Q_PROPERTY(QmlGraphicsOverlay *graphicsOverlay READ graphicsOverlay CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPopup> popups READ popups CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl>>;

    QmlIdentifyGraphicsOverlayResult(
        const std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl> &impl, QObject *parent);
    ~QmlIdentifyGraphicsOverlayResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl> rtIdentifyGraphicsOverlayResultImplSP() const
    {
        return m_impl;
    }

    QmlError *error() const;
    QQmlListProperty<QmlGraphic> graphics();
    QmlGraphicsOverlay *graphicsOverlay() const;
    QQmlListProperty<QmlPopup> popups();

    // A script list of results over an ImplList; each read makes a new wrapper.
    static int listCount(QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list);
    static QmlIdentifyGraphicsOverlayResult *listAt(
        QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list, QmlIdentifyGraphicsOverlayResult *result);
    static void listClear(QQmlListProperty<QmlIdentifyGraphicsOverlayResult> *list);

private:
    std::shared_ptr<QGVImpl::IdentifyGraphicsOverlayResultImpl> m_impl;
    // Filled on the first read that finds entries, then kept.
    QList<std::shared_ptr<QGVImpl::GraphicImpl>> m_graphics;
    QList<std::shared_ptr<QGVImpl::PopupImpl>> m_popups;
};
