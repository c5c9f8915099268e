#pragma once

#include "QmlGeoElement.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class GraphicImpl;
} // namespace QGVImpl

class QmlGraphicsOverlay;
class QmlSymbol;

// An element the application draws in a graphics overlay ("Graphic"). Every value lives in the core's
// graphic, so several wrappers of one graphic behave alike. A symbol and a geometry declared inside become
// its symbol and geometry, in declaration order.
class QmlGraphic : public QmlObject, public QmlGeoElement
{
    Q_OBJECT

    Q_PROPERTY(QmlSymbol *symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(int zIndex READ zIndex WRITE setZIndex NOTIFY zIndexChanged)
    // A new model on every read.
    Q_PROPERTY(QmlAttributeListModel *attributes READ attributes CONSTANT)
    Q_PROPERTY(QmlGraphicsOverlay *graphicsOverlay READ graphicsOverlay CONSTANT)
    Q_CLASSINFO("DefaultProperty", "objects")
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlGraphic(QObject *parent = nullptr);
    QmlGraphic(const std::shared_ptr<QGVImpl::GraphicImpl> &graphic, QObject *parent);
    ~QmlGraphic() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::GeoElementImpl *rtGeoElementImpl() const override;
    QGVImpl::GeoElementImpl *rtGeoElementImpl() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() override;
    std::shared_ptr<QGVImpl::GeoElementImpl> rtGeoElementImplSP() const override;
    QmlGeometry *geometry() const override;
    void setGeometry(QmlGeometry *geometry) override;
    QmlAttributeListModel *attributes() const override;

    QGVImpl::GraphicImpl *rtGraphicImpl() { return m_impl.get(); }
    const QGVImpl::GraphicImpl *rtGraphicImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::GraphicImpl> rtGraphicImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::GraphicImpl> rtGraphicImplSP() const { return m_impl; }

    QmlSymbol *symbol() const;
    void setSymbol(QmlSymbol *symbol);
    bool isSelected() const;
    void setSelected(bool selected);
    bool isVisible() const;
    void setVisible(bool visible);
    int zIndex() const;
    void setZIndex(int zIndex);
    QmlGraphicsOverlay *graphicsOverlay() const;

    Q_INVOKABLE bool equals(QmlGraphic *other) const;

    QQmlListProperty<QObject> objects();

    // A list property over a QList<std::shared_ptr<QGVImpl::GraphicImpl>>; each read makes a new wrapper.
    static int listCount(QQmlListProperty<QmlGraphic> *list);
    static QmlGraphic *listAt(QQmlListProperty<QmlGraphic> *list, int index);
    static void listAppend(QQmlListProperty<QmlGraphic> *list, QmlGraphic *graphic);
    static void listClear(QQmlListProperty<QmlGraphic> *list);

signals:
    void symbolChanged();
    void geometryChanged();
    void selectedChanged();
    void visibleChanged();
    void zIndexChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    std::shared_ptr<QGVImpl::GraphicImpl> m_impl;
};
