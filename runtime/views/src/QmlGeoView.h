#pragma once

#include "GeoViewImpl.h"
#include "QmlCancelable.h"
#include "QmlEnums.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QQuickFramebufferObject>
#include <QRectF>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class GeoViewImpl;
class LayerImpl;
class LayerViewStateImpl;
class ObjectImpl;
class ViewpointImpl;
} // namespace QGVImpl

class QmlBookmark;
class QmlError;
class QmlKeyEvent;
class QmlLayer;
class QmlLayerViewState;
class QmlMapExportImage;
class QmlGraphicsOverlay;
class QmlGraphicsOverlayListModel;
class QmlSelectionProperties;
class QmlViewInsets;
class QmlViewpointCenter;
class QmlViewpointExtent;
class QmlMouseEvent;
class QmlWheelEvent;
class QmlSpatialReference;
class QmlTimeExtent;
class QmlViewpoint;

// The Qt Quick item both mapping views are built on ("GeoView"). It draws its core view through a
// framebuffer renderer, follows the application state, its window, screen and size, reports the view's
// state and turns the view's input signals into QML signals with short-lived event objects.
class QmlGeoView : public QQuickFramebufferObject, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QString objectType READ objectType CONSTANT)
    Q_PROPERTY(QmlEnums::DrawStatus drawStatus READ drawStatus NOTIFY drawStatusChanged)
    Q_PROPERTY(QmlEnums::GeoViewType geoViewType READ geoViewType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference NOTIFY spatialReferenceChanged)
    Q_PROPERTY(QString attributionText READ attributionText NOTIFY attributionTextChanged REVISION 1)
    Q_PROPERTY(bool attributionTextVisible READ attributionTextVisible WRITE setAttributionTextVisible NOTIFY
            attributionTextVisibleChanged)
    // The top edge of the attribution bar, or the view's bottom edge without one, to anchor items to.
    Q_PROPERTY(QVariant attributionTop READ attributionTop NOTIFY attributionTopChanged REVISION 1)
    Q_PROPERTY(QRectF attributionRect READ attributionRect NOTIFY attributionRectChanged REVISION 3)
    Q_PROPERTY(bool navigating READ isNavigating NOTIFY navigatingChanged)
    Q_PROPERTY(bool wrapAroundEnabled READ isWrapAroundEnabled NOTIFY wrapAroundEnabledChanged)
    // One object per core error; null until the view reports one.
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)
    Q_PROPERTY(int heightInPixels READ heightInPixels NOTIFY heightInPixelsChanged REVISION 2)
    Q_PROPERTY(int widthInPixels READ widthInPixels NOTIFY widthInPixelsChanged REVISION 2)
    // A new object per read; null without one.
    Q_PROPERTY(
        QmlTimeExtent *timeExtent READ timeExtent WRITE setTimeExtent NOTIFY timeExtentChanged REVISION 3)
    // New objects on every read; null without a map that has loaded.
    Q_PROPERTY(QmlViewpointCenter *currentViewpointCenter READ currentViewpointCenter NOTIFY viewpointChanged)
    Q_PROPERTY(QmlViewpointExtent *currentViewpointExtent READ currentViewpointExtent NOTIFY viewpointChanged)
    // Empty until an export has completed; reading it starts one.
    Q_PROPERTY(QUrl exportImageUrl READ exportImageUrl NOTIFY exportImageUrlChanged)
    Q_PROPERTY(QmlViewInsets *viewInsets READ viewInsets CONSTANT REVISION 1)
    Q_PROPERTY(QmlGraphicsOverlayListModel *graphicsOverlays READ graphicsOverlays CONSTANT)
    // A new object on every read; null without one.
    Q_PROPERTY(QmlSelectionProperties *selectionProperties READ selectionProperties WRITE
            setSelectionProperties NOTIFY selectionPropertiesChanged REVISION 4)

public:
    explicit QmlGeoView(QQuickItem *parent = nullptr);
    ~QmlGeoView() override;

    Renderer *createRenderer() const override;
    void classBegin() override;
    void componentComplete() override;

    Q_INVOKABLE virtual QString setViewpoint(QmlViewpoint *viewpoint);
    Q_INVOKABLE virtual QString setViewpointAndSeconds(QmlViewpoint *viewpoint, float seconds);
    Q_REVISION(3) Q_INVOKABLE QString setBookmark(QmlBookmark *bookmark);
    Q_INVOKABLE QString exportImage(const QUrl &fileUrl = QUrl());
    Q_INVOKABLE QmlLayerViewState *layerViewState(QmlLayer *layer);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    virtual void connectSignals();
    virtual std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const;
    virtual const QGVImpl::GeoViewImpl *rtGeoViewImpl() const = 0;
    virtual QGVImpl::GeoViewImpl *rtGeoViewImpl() = 0;
    virtual std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::GeoViewImpl> rtGeoViewImplSP() const = 0;
    virtual double currentViewScale() const = 0;
    QObject *qobject() override;

    QString objectType() const;
    QmlEnums::DrawStatus drawStatus() const;
    QmlEnums::GeoViewType geoViewType() const;
    QmlSpatialReference *spatialReference() const;
    QString attributionText() const;
    bool attributionTextVisible() const;
    void setAttributionTextVisible(bool visible);
    QVariant attributionTop() const;
    QRectF attributionRect() const { return m_attributionRect; }
    bool isNavigating() const;
    bool isWrapAroundEnabled() const;
    QmlError *error() const;
    int heightInPixels() const;
    int widthInPixels() const;
    QmlTimeExtent *timeExtent() const;
    void setTimeExtent(QmlTimeExtent *timeExtent);
    QmlViewpointCenter *currentViewpointCenter() const;
    QmlViewpointExtent *currentViewpointExtent() const;
    QUrl exportImageUrl() const;
    QmlViewInsets *viewInsets();
    QmlGraphicsOverlayListModel *graphicsOverlays();
    QmlSelectionProperties *selectionProperties() const;
    void setSelectionProperties(QmlSelectionProperties *properties);
    QmlMapExportImage *exportImageObject() const { return m_exportImage; }

    bool isInstantiating() const { return m_instantiating; }
    QQuickItem *geoViewSelf() { return this; }
    static void geoViewObjectAppend(QQmlListProperty<QObject> *list, QObject *object);

    void pause(QGVImpl::GraphicsHardwareResources resources);
    void resume();

signals:
    Q_REVISION(4) void selectionPropertiesChanged();
    Q_REVISION(1) void attributionTextChanged();
    void attributionTextVisibleChanged();
    Q_REVISION(1) void attributionTopChanged();
    Q_REVISION(3) void attributionRectChanged();
    void drawStatusChanged();
    void spatialReferenceChanged();
    void viewpointChanged();
    Q_REVISION(4) void wrapAroundEnabledChanged();
    void navigatingChanged();
    void errorChanged();
    Q_REVISION(2) void heightInPixelsChanged();
    Q_REVISION(2) void widthInPixelsChanged();
    Q_REVISION(3) void timeExtentChanged();
    void layerViewStateChanged(QmlLayer *layer, QmlLayerViewState *layerViewState);
    void exportImageUrlChanged();
    void setViewpointCompleted(bool succeeded);
    Q_REVISION(3) void setBookmarkCompleted(bool succeeded);

    void mousePressed(QmlMouseEvent *mouse);
    void mousePositionChanged(QmlMouseEvent *mouse);
    void mouseReleased(QmlMouseEvent *mouse);
    void mouseClicked(QmlMouseEvent *mouse);
    void mouseDoubleClicked(QmlMouseEvent *mouse);
    void mousePressedAndHeld(QmlMouseEvent *mouse);
    void mouseWheelChanged(QmlWheelEvent *wheel);
    void keyPressed(QmlKeyEvent *key);
    void keyReleased(QmlKeyEvent *key);

protected:
    // A centre viewpoint without a scale, at the view's current scale; null when that does not apply.
    std::shared_ptr<QGVImpl::ViewpointImpl> fixViewpointCenter(QmlViewpoint *viewpoint) const;
    std::shared_ptr<QGVImpl::ViewpointImpl> viewpointToApply(QmlViewpoint *viewpoint) const;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

protected slots:
    void onMouseMoved(QMouseEvent &event);

private slots:
    void onMousePressed(QMouseEvent &event);
    void onMouseReleased(QMouseEvent &event);
    void onMouseClicked(QMouseEvent &event);
    void onMouseDoubleClicked(QMouseEvent &event);
    void onMousePressedAndHeld(QMouseEvent &event);
    void onMouseWheelChanged(QWheelEvent &event);
    void onKeyPressed(QKeyEvent &event);
    void onKeyReleased(QKeyEvent &event);

private:
    void emitMouse(QMouseEvent &event, void (QmlGeoView::*signal)(QmlMouseEvent *));
    void onAttributionRectChanged();
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);
    void watchScreenOf(QQuickWindow *window);
    void placeAnchorAtBottom();

    QQuickItem *m_attributionAnchor = nullptr;
    QRectF m_attributionRect;
    bool m_instantiating = false;
    std::shared_ptr<QGVImpl::ErrorImpl> m_lastError;
    mutable QPointer<QmlError> m_errorWrapper;
    QMetaObject::Connection m_mouseMovedConnection;
    QMetaObject::Connection m_screenConnection;
    QmlViewInsets *m_viewInsets = nullptr;
    QmlMapExportImage *m_exportImage = nullptr;
    QmlGraphicsOverlayListModel *m_graphicsOverlays = nullptr;
    QList<QmlGraphicsOverlay *> m_parkedOverlays;
    QmlSelectionProperties *m_parkedSelectionProperties = nullptr;
};
