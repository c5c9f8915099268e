#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlPopupDefinition.h"

#include <QColor>
#include <QList>
#include <QQmlListProperty>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class GraphicImpl;
class GraphicsOverlayImpl;
class SelectionPropertiesImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlGraphic;
class QmlGraphicListModel;
class QmlLabelDefinition;
class QmlLabelDefinitionListModel;
class QmlLayerSceneProperties;
class QmlRenderer;

// A layer of application graphics above a view's layers ("GraphicsOverlay"); one wrapper per core overlay.
// Graphics and label definitions declared inside reach their models when the overlay is complete, in
// declaration order; a renderer, scene properties and a popup definition declared inside apply at once.
class QmlGraphicsOverlay : public QmlObject, public QmlPopupSource, public CreateModeOneToOne
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(bool popupEnabled READ popupEnabled WRITE setPopupEnabled NOTIFY popupEnabledChanged)
    // A new object on every read.
    Q_PROPERTY(QmlPopupDefinition *popupDefinition READ popupDefinition WRITE setPopupDefinition NOTIFY
            popupDefinitionChanged)
    Q_PROPERTY(QmlGraphicListModel *graphics READ graphics CONSTANT)
    // A new envelope on every read; null without graphics.
    Q_PROPERTY(QmlEnvelope *extent READ extent)
    Q_PROPERTY(QmlRenderer *renderer READ renderer WRITE setRenderer NOTIFY rendererChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY selectionColorChanged)
    Q_PROPERTY(QmlEnums::GraphicsRenderingMode renderingMode READ renderingMode WRITE setRenderingMode NOTIFY
            renderingModeChanged)
    Q_PROPERTY(QmlLayerSceneProperties *sceneProperties READ sceneProperties WRITE setSceneProperties NOTIFY
            scenePropertiesChanged)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale NOTIFY minScaleChanged)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale NOTIFY maxScaleChanged)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QQmlListProperty<QmlGraphic> selectedGraphics READ selectedGraphics)
    Q_PROPERTY(QmlLabelDefinitionListModel *labelDefinitions READ labelDefinitions NOTIFY
            labelDefinitionsChanged REVISION 1)
    Q_PROPERTY(
        bool labelsEnabled READ labelsEnabled WRITE setLabelsEnabled NOTIFY labelsEnabledChanged REVISION 1)
    Q_PROPERTY(QString overlayId READ overlayId WRITE setOverlayId NOTIFY overlayIdChanged REVISION 2)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlGraphicsOverlay(QObject *parent = nullptr);
    QmlGraphicsOverlay(const std::shared_ptr<QGVImpl::GraphicsOverlayImpl> &overlay, QObject *parent);
    ~QmlGraphicsOverlay() override;

    // The overlay's one wrapper, made (owned by JavaScript) when it has none; null for null.
    static QmlGraphicsOverlay *wrapperFor(const std::shared_ptr<QGVImpl::GraphicsOverlayImpl> &overlay);

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PopupSourceImpl *rtPopupSourceImpl() override;
    const QGVImpl::PopupSourceImpl *rtPopupSourceImpl() const override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() const override;
    bool popupEnabled() const override;
    void setPopupEnabled(bool enabled) override;
    QmlPopupDefinition *popupDefinition() const override;
    void setPopupDefinition(QmlPopupDefinition *definition) override;

    QGVImpl::GraphicsOverlayImpl *rtGraphicsOverlayImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::GraphicsOverlayImpl> rtGraphicsOverlayImplSP() const { return m_impl; }

    QmlGraphicListModel *graphics() const;
    QmlEnvelope *extent() const;
    QmlRenderer *renderer() const;
    void setRenderer(QmlRenderer *renderer);
    QColor selectionColor() const;
    void setSelectionColor(const QColor &color);
    QmlEnums::GraphicsRenderingMode renderingMode() const;
    void setRenderingMode(QmlEnums::GraphicsRenderingMode mode);
    QmlLayerSceneProperties *sceneProperties() const;
    void setSceneProperties(QmlLayerSceneProperties *properties);
    double minScale() const;
    void setMinScale(double scale);
    double maxScale() const;
    void setMaxScale(double scale);
    float opacity() const;
    void setOpacity(float opacity);
    bool isVisible() const;
    void setVisible(bool visible);
    QQmlListProperty<QmlGraphic> selectedGraphics();
    QmlLabelDefinitionListModel *labelDefinitions() const;
    bool labelsEnabled() const;
    void setLabelsEnabled(bool enabled);
    QString overlayId() const;
    void setOverlayId(const QString &id);

    Q_INVOKABLE bool equals(QmlGraphicsOverlay *other) const;
    Q_INVOKABLE void clearSelection();
    Q_REVISION(2) Q_INVOKABLE void selectGraphics(const QVariant &graphics);
    Q_REVISION(2) Q_INVOKABLE void unselectGraphics(const QVariant &graphics);

    QQmlListProperty<QObject> objects();

signals:
    void popupEnabledChanged();
    void popupDefinitionChanged();
    void rendererChanged();
    void selectionColorChanged();
    void renderingModeChanged();
    void scenePropertiesChanged();
    void minScaleChanged();
    void maxScaleChanged();
    void opacityChanged();
    void visibleChanged();
    Q_REVISION(1) void labelDefinitionsChanged();
    Q_REVISION(1) void labelsEnabledChanged();
    Q_REVISION(2) void overlayIdChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::GraphicsOverlayImpl> m_impl;
    mutable QmlGraphicListModel *m_graphics = nullptr;
    mutable QmlLabelDefinitionListModel *m_labelDefinitions = nullptr;
    QList<QmlGraphic *> m_parkedGraphics;
    QList<QmlLabelDefinition *> m_parkedLabelDefinitions;
    QList<std::shared_ptr<QGVImpl::GraphicImpl>> m_selection;
};

// Turns the value a script gives the selection calls into the core's list of graphics; lives for one call.
// Wrappers whose state differs from the target are recorded and told afterwards. Once the call is done, the
// wrappers taken that nothing else owns (parentless, script-owned and unseen by any engine, as list
// properties hand them out) are freed; a graphic declared in QML is never one of them.
class GraphicsSelectionHelper
{
public:
    GraphicsSelectionHelper(const QVariant &graphics, bool select);
    ~GraphicsSelectionHelper();
    GraphicsSelectionHelper(const GraphicsSelectionHelper &) = delete;
    GraphicsSelectionHelper &operator=(const GraphicsSelectionHelper &) = delete;

    const QList<std::shared_ptr<QGVImpl::GraphicImpl>> &graphics() const { return m_graphics; }
    // Emits selectedChanged of each recorded wrapper that now has the target state.
    void notify() const;

private:
    void take(QmlGraphic *graphic);

    bool m_select;
    QList<std::shared_ptr<QGVImpl::GraphicImpl>> m_graphics;
    QList<QmlGraphic *> m_recorded;
    // Every wrapper taken, once: those nothing else owns are freed at the end.
    QList<QmlGraphic *> m_taken;
};

// The colour a view draws its selected elements in ("SelectionProperties").
class QmlSelectionProperties : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    Q_INVOKABLE explicit QmlSelectionProperties(QObject *parent = nullptr);
    QmlSelectionProperties(
        const std::shared_ptr<QGVImpl::SelectionPropertiesImpl> &properties, QObject *parent);
    ~QmlSelectionProperties() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::SelectionPropertiesImpl> rtSelectionPropertiesImplSP() const { return m_impl; }

    QColor color() const;
    void setColor(const QColor &color);

signals:
    void colorChanged();

private:
    std::shared_ptr<QGVImpl::SelectionPropertiesImpl> m_impl;
};
