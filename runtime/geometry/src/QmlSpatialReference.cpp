/*
 * Gives QML a coordinate system by wrapping one SpatialReferenceImpl, to which the getters
 * forward. The setters take a value only while the object is instantiating, and a change ends in
 * replace(), which swaps the whole implementation object instead of editing it. A vertical WKID
 * that comes too early waits in m_pendingVerticalWkid until setWkid() can build the pair. The
 * static list functions work on a list of implementation objects and create a wrapper only when an
 * element is read.
 */
#include "QmlSpatialReference.h"

#include "PointImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlUnit.h"
#include "QmlUnitFactory.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "UnitImpl.h"

#include <QQmlEngine>

using QGVImpl::SpatialReferenceImpl;

namespace {

using ImplList = QList<std::shared_ptr<SpatialReferenceImpl>>;

// The data pointer is untyped, so the cast cannot check it: these list functions may serve only a
// property whose data is an ImplList.
ImplList *implList(QQmlListProperty<QmlSpatialReference> *list)
{
    return list ? static_cast<ImplList *>(list->data) : nullptr;
}

QmlSpatialReference *shared(const std::shared_ptr<SpatialReferenceImpl> &impl)
{
    // Parented to the process: QML's collector never takes it.
    auto *sr = new QmlSpatialReference(impl, QmlObject::globalLifetimeParent());
    QQmlEngine::setObjectOwnership(sr, QQmlEngine::CppOwnership);
    return sr;
}

} // namespace

QmlSpatialReference::QmlSpatialReference(QObject *parent)
    : QmlSpatialReference(nullptr, parent)
{ }

// From here on m_spatialReference is not null, which the getters rely on when they use it
// unchecked.
QmlSpatialReference::QmlSpatialReference(
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference, QObject *parent)
    : QmlObject(parent)
    , m_spatialReference(spatialReference ? spatialReference : std::make_shared<SpatialReferenceImpl>())
{ }

QmlSpatialReference::~QmlSpatialReference() = default;

void QmlSpatialReference::componentComplete()
{
    // The setters emit only objectChanged, so the property signals are caught up here, each one
    // only for a value that is set.
    QmlObject::componentComplete();
    if (wkid() != -1)
        emit wkidChanged();
    if (!wkText().isEmpty())
        emit wkTextChanged();
    if (verticalWkid() != -1)
        emit verticalWkidChanged();
    // Asks the implementation object, because unit() would create a wrapper just for this test;
    // baseGeographic is tested the same way below.
    if (m_spatialReference->unit())
        emit unitChanged();
    if (isPannable())
        emit isPannableChanged();
    if (isGeographic())
        emit isGeographicChanged();
    if (isProjected())
        emit isProjectedChanged();
    if (m_spatialReference->baseGeographic())
        emit baseGeographicChanged();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlSpatialReference::rtObjectImplSP() const
{
    return m_spatialReference;
}

QString QmlSpatialReference::toJsonString() const
{
    return m_spatialReference->toJson();
}

QJsonObject QmlSpatialReference::unknownJsonObj() const
{
    return m_spatialReference->unknownJson();
}

QJsonObject QmlSpatialReference::unsupportedJsonObj() const
{
    return m_spatialReference->unsupportedJson();
}

void QmlSpatialReference::setJson(const QJsonValue &json)
{
    if (!isInstantiating()) {
        setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
            QStringLiteral("Cannot change the json of a SpatialReference after it is instantiated"));
        return;
    }
    // JSON that yields no spatial reference keeps the earlier value and emits nothing. JSON that
    // can be read replaces it even if it describes the same one.
    const auto spatialReference = SpatialReferenceImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (spatialReference)
        replace(spatialReference);
}

int QmlSpatialReference::wkid() const
{
    return m_spatialReference->wkid();
}

void QmlSpatialReference::setWkid(int wkid)
{
    if (!isInstantiating()) {
        setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
            QStringLiteral("Cannot set wkid on a spatial reference after it is instantiated"));
        return;
    }
    // The isEmpty() test lets the first write through whatever its value: an empty reference
    // already reads -1, so comparing alone would drop a write of -1.
    if (!m_spatialReference->isEmpty() && m_spatialReference->wkid() == wkid)
        return;
    // Picks up a vertical WKID written earlier: verticalWkid 5773 followed by wkid 4326 builds the
    // pair (4326, 5773) here.
    replace(m_pendingVerticalWkid == -1
            ? std::make_shared<SpatialReferenceImpl>(wkid)
            : std::make_shared<SpatialReferenceImpl>(wkid, m_pendingVerticalWkid));
}

QString QmlSpatialReference::wkText() const
{
    return m_spatialReference->wkText();
}

void QmlSpatialReference::setWktext(const QString &wkText)
{
    if (!isInstantiating()) {
        setRefusal(QML_GEOMETRY(), Q_FUNC_INFO,
            QStringLiteral("Cannot set wkText on a spatial reference after it is instantiated"));
        return;
    }
    if (!m_spatialReference->isEmpty() && m_spatialReference->wkText() == wkText)
        return;
    replace(std::make_shared<SpatialReferenceImpl>(wkText));
}

int QmlSpatialReference::verticalWkid() const
{
    return m_spatialReference->verticalWkid();
}

void QmlSpatialReference::setVerticalWkid(int verticalWkid)
{
    if (!isInstantiating() || verticalWkid == m_spatialReference->verticalWkid())
        return;
    // Without a wkid there is nothing to pair the vertical WKID with, so it is only remembered and
    // objectChanged is not emitted yet.
    if (m_spatialReference->wkid() == -1) {
        m_pendingVerticalWkid = verticalWkid;
        return;
    }
    // The wkid is carried over, since the new object replaces the old one completely.
    replace(std::make_shared<SpatialReferenceImpl>(m_spatialReference->wkid(), verticalWkid));
}

// Every read makes a new wrapper, so two reads give different objects over the same core unit.
QmlUnit *QmlSpatialReference::unit() const
{
    return QmlUnitFactory::create(m_spatialReference->unit());
}

bool QmlSpatialReference::isPannable() const
{
    return m_spatialReference->isPannable();
}

bool QmlSpatialReference::isGeographic() const
{
    return m_spatialReference->isGeographic();
}

bool QmlSpatialReference::isProjected() const
{
    return m_spatialReference->isProjected();
}

QmlSpatialReference *QmlSpatialReference::baseGeographic() const
{
    return javaScriptOwned<QmlSpatialReference>(m_spatialReference->baseGeographic());
}

bool QmlSpatialReference::equals(QmlSpatialReference *other) const
{
    // A null argument goes on as a null pointer, which leaves the answer to the comparison of the
    // implementation.
    return *m_spatialReference == (other ? other->m_spatialReference : nullptr);
}

double QmlSpatialReference::convergenceAngle(QmlPoint *point) const
{
    return m_spatialReference->convergenceAngle(point ? point->rtPointImplSP() : nullptr);
}

QmlSpatialReference *QmlSpatialReference::createWgs84()
{
    // Created on the first call and kept, so later calls return the same pointer.
    static QmlSpatialReference *const instance = shared(SpatialReferenceImpl::wgs84());
    return instance;
}

QmlSpatialReference *QmlSpatialReference::createWebMercator()
{
    static QmlSpatialReference *const instance = shared(SpatialReferenceImpl::webMercator());
    return instance;
}

QGVImpl::SpatialReferenceImpl *QmlSpatialReference::rtSpatialReferenceImpl()
{
    return m_spatialReference.get();
}

const QGVImpl::SpatialReferenceImpl *QmlSpatialReference::rtSpatialReferenceImpl() const
{
    return m_spatialReference.get();
}

std::shared_ptr<QGVImpl::SpatialReferenceImpl> QmlSpatialReference::rtSpatialReferenceImplSP() const
{
    return m_spatialReference;
}

int QmlSpatialReference::listCount(QQmlListProperty<QmlSpatialReference> *list)
{
    const ImplList *impls = implList(list);
    // Null elements count too; listAt() gives null for them.
    return impls ? impls->size() : 0;
}

QmlSpatialReference *QmlSpatialReference::listAt(QQmlListProperty<QmlSpatialReference> *list, int index)
{
    const ImplList *impls = implList(list);
    // Checked here because QList::at() requires a valid index.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlSpatialReference>(impls->at(index));
}

void QmlSpatialReference::listAppend(QQmlListProperty<QmlSpatialReference> *list, QmlSpatialReference *object)
{
    ImplList *impls = implList(list);
    // Stores the implementation object and not the wrapper, so the list does not depend on how
    // long the wrapper lives. A null object is skipped.
    if (impls && object)
        impls->append(object->m_spatialReference);
}

void QmlSpatialReference::listClear(QQmlListProperty<QmlSpatialReference> *list)
{
    if (ImplList *impls = implList(list))
        impls->clear();
}

// Takes a non-null pointer only: setJson() checks for null first, and the other setters pass a
// newly made object.
void QmlSpatialReference::replace(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    m_spatialReference = spatialReference;
    emit objectChanged();
}

#include "moc_QmlSpatialReference.cpp"
