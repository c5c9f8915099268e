/*
 * Wraps one core graphic for QML: getters read the core object, and setters write to it and then
 * emit. The signals come from the wrapper that was written through, so another wrapper of the same
 * graphic reads the new value but does not announce it. An assigned geometry is also followed, so
 * that later changes to it reach the graphic. The static list functions at the end let other
 * classes expose a list of core graphics as a QML list property.
 */
#include "QmlGraphic.h"

#include "GeometryImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlGraphicsOverlay.h"
#include "QmlPropertyConnection.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"

#include <QPointer>
#include <QQmlEngine>

namespace {

// The dynamic property of the core graphic that holds the connection following an assigned geometry; kept
// on the core object so that a write through any wrapper ends the following begun through another.
const char *const graphicGeometryKey = "Qelvo_geometry";

} // namespace

QmlGraphic::QmlGraphic(QObject *parent)
    : QmlGraphic(nullptr, parent)
{ }

// A null graphic is replaced by a new one, so m_impl is set from here on and the methods below use
// it without a test.
QmlGraphic::QmlGraphic(const std::shared_ptr<QGVImpl::GraphicImpl> &graphic, QObject *parent)
    : QmlObject(parent)
    , m_impl(graphic ? graphic : std::make_shared<QGVImpl::GraphicImpl>())
{ }

QmlGraphic::~QmlGraphic() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGraphic::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::GeoElementImpl *QmlGraphic::rtGeoElementImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoElementImpl *QmlGraphic::rtGeoElementImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlGraphic::rtGeoElementImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlGraphic::rtGeoElementImplSP() const
{
    return m_impl;
}

QmlGeometry *QmlGraphic::geometry() const
{
    return QmlGeometryFactory::create(m_impl->geometry());
}

// Ends the following of the previous geometry, starts one for the new geometry, then writes the
// core value. If A and then B were assigned without the disconnect, a later change to A would
// overwrite B. The signal is emitted even when the same geometry is assigned again.
void QmlGraphic::setGeometry(QmlGeometry *geometry)
{
    if (geometry) {
        const QVariant held = m_impl->property(graphicGeometryKey);
        if (held.canConvert<QMetaObject::Connection>()) {
            const auto connection = held.value<QMetaObject::Connection>();
            if (connection)
                QObject::disconnect(connection);
        }
        const std::weak_ptr<QGVImpl::GraphicImpl> weakGraphic = m_impl;
        QPointer<QmlGeometry> source(geometry);
        // With this wrapper as context, Qt drops the connection when either the wrapper or the
        // geometry is destroyed, so the following can end before the core graphic does. The weak
        // pointer keeps the connection from prolonging the graphic's life.
        const QMetaObject::Connection connection
            = connect(geometry, &QmlObject::objectChanged, this, [this, weakGraphic, source]() {
                  auto graphic = weakGraphic.lock();
                  if (!graphic || !source)
                      return;
                  // The core geometry is fetched again at each change, so one that has been
                  // replaced inside the wrapper is picked up.
                  graphic->setGeometry(source->rtGeometryImplSP());
                  emit geometryChanged();
              });
        m_impl->setProperty(graphicGeometryKey, QVariant::fromValue(connection));
    }
    // Null keeps a stored following: the geometry last assigned is followed again when it changes.
    m_impl->setGeometry(geometry ? geometry->rtGeometryImplSP() : nullptr);
    emit geometryChanged();
}

QmlAttributeListModel *QmlGraphic::attributes() const
{
    const auto list = m_impl->attributes();
    if (!list)
        return nullptr;
    auto *model = new QmlAttributeListModel(list, nullptr);
    // The model has no parent, and QML does not take over an object returned by a property read by
    // itself; without this call it would never be collected.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

QmlSymbol *QmlGraphic::symbol() const
{
    return QmlSymbolFactory::create(m_impl->symbol());
}

void QmlGraphic::setSymbol(QmlSymbol *symbol)
{
    m_impl->setSymbol(symbol ? symbol->rtSymbolImplSP() : nullptr);
    emit symbolChanged();
}

bool QmlGraphic::isSelected() const
{
    return m_impl->isSelected();
}

void QmlGraphic::setSelected(bool selected)
{
    // Returning early on an equal value keeps two properties bound to each other from triggering
    // one another endlessly.
    if (selected == m_impl->isSelected())
        return;
    m_impl->setSelected(selected);
    emit selectedChanged();
}

bool QmlGraphic::isVisible() const
{
    return m_impl->isVisible();
}

void QmlGraphic::setVisible(bool visible)
{
    if (visible == m_impl->isVisible())
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}

int QmlGraphic::zIndex() const
{
    return m_impl->zIndex();
}

void QmlGraphic::setZIndex(int zIndex)
{
    if (zIndex == m_impl->zIndex())
        return;
    m_impl->setZIndex(zIndex);
    emit zIndexChanged();
}

QmlGraphicsOverlay *QmlGraphic::graphicsOverlay() const
{
    return QmlGraphicsOverlay::wrapperFor(m_impl->graphicsOverlay());
}

bool QmlGraphic::equals(QmlGraphic *other) const
{
    return other && m_impl->equals(other->rtGraphicImplSP());
}

QQmlListProperty<QObject> QmlGraphic::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGraphic::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGraphic::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *graphic = qobject_cast<QmlGraphic *>(list->object);
    if (!graphic || !child)
        return;
    // qt_metacast finds the class by name, derived classes included, and returns null for others.
    // The cast starts from its result and not from child, because that pointer is already adjusted
    // to the QmlSymbol part.
    if (child->qt_metacast("QmlSymbol"))
        graphic->setSymbol(static_cast<QmlSymbol *>(child->qt_metacast("QmlSymbol")));
    else if (auto *geometry = qobject_cast<QmlGeometry *>(child))
        graphic->setGeometry(geometry);
    QmlObject::objectAppend(list, child);
}

namespace {

using GraphicList = QList<std::shared_ptr<QGVImpl::GraphicImpl>>;

// The data pointer is untyped, so a list property using these functions must be built over a
// GraphicList or over null, which reads as empty.
GraphicList *graphicEntries(QQmlListProperty<QmlGraphic> *list)
{
    return static_cast<GraphicList *>(list->data);
}

} // namespace

int QmlGraphic::listCount(QQmlListProperty<QmlGraphic> *list)
{
    return graphicEntries(list) ? graphicEntries(list)->size() : 0;
}

// With 3 entries, index 3 or -1 gives null. A null entry also gives null, although listCount
// includes it.
QmlGraphic *QmlGraphic::listAt(QQmlListProperty<QmlGraphic> *list, int index)
{
    GraphicList *all = graphicEntries(list);
    if (!all || index < 0 || index >= all->size() || !all->at(index))
        return nullptr;
    auto *graphic = new QmlGraphic(all->at(index), nullptr);
    QQmlEngine::setObjectOwnership(graphic, QQmlEngine::JavaScriptOwnership);
    return graphic;
}

void QmlGraphic::listAppend(QQmlListProperty<QmlGraphic> *list, QmlGraphic *graphic)
{
    if (graphicEntries(list) && graphic)
        graphicEntries(list)->append(graphic->rtGraphicImplSP());
}

void QmlGraphic::listClear(QQmlListProperty<QmlGraphic> *list)
{
    if (graphicEntries(list))
        graphicEntries(list)->clear();
}
