/*
 * Presents a core feature to QML and builds wrappers for features held in lists. The object keeps
 * no copy of attributes or geometry: getters ask the shared FeatureImpl each time and wrap the
 * answer, so a null feature yields null, false or an unknown type. List callbacks store core
 * pointers and create wrappers on reading, through a factory that chooses between the plain and
 * the Terrik class.
 */
#include "QmlFeature.h"

#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "GeometryImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlFeatureTable.h"
#include "QmlFollowedGeometry.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlPropertyConnection.h"
#include "QmlTerrikFeature.h"
#include "TerrikFeatureImpl.h"

#include <QPointer>
#include <QQmlEngine>

// Does not register itself as the feature's outer object, which leaves room for several wrappers
// of one feature.
QmlFeature::QmlFeature(const std::shared_ptr<QGVImpl::FeatureImpl> &feature, QObject *parent)
    : QmlObject(parent)
    , m_feature(feature)
{ }

QmlFeature::~QmlFeature() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeature::rtObjectImplSP() const
{
    return m_feature;
}

const QGVImpl::FeatureImpl *QmlFeature::rtFeatureImpl() const
{
    return m_feature.get();
}

QGVImpl::FeatureImpl *QmlFeature::rtFeatureImpl()
{
    return m_feature.get();
}

const QGVImpl::FeatureImpl *QmlFeature::rtObject() const
{
    return rtFeatureImpl();
}

QGVImpl::FeatureImpl *QmlFeature::rtObject()
{
    return rtFeatureImpl();
}

// The same object as rtFeatureImpl seen as its base class; the conversion needs the full
// FeatureImpl type.
const QGVImpl::GeoElementImpl *QmlFeature::rtGeoElementImpl() const
{
    return m_feature.get();
}

QGVImpl::GeoElementImpl *QmlFeature::rtGeoElementImpl()
{
    return m_feature.get();
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlFeature::rtGeoElementImplSP()
{
    return m_feature;
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlFeature::rtGeoElementImplSP() const
{
    return m_feature;
}

// Makes bindings on both notifying properties read again; the type and the table are CONSTANT and
// have no signal.
void QmlFeature::emitAllChanged()
{
    emit attributesChanged();
    emit geometryChanged();
}

QmlGeometry *QmlFeature::geometry() const
{
    return m_feature ? QmlGeometryFactory::create(m_feature->geometry()) : nullptr;
}

void QmlFeature::setGeometry(QmlGeometry *geometry)
{
    // The signal is passed along with the core feature so that the helper can work for other
    // owners of a geometry as well.
    assignFollowedGeometry(this, m_feature, geometry, &QmlFeature::geometryChanged);
}

QmlAttributeListModel *QmlFeature::attributes() const
{
    const auto list = m_feature ? m_feature->attributes() : nullptr;
    if (!list)
        return nullptr;
    auto *model = new QmlAttributeListModel(list, nullptr);
    // Qt leaves objects returned by a property getter under C++ ownership by default. Without this
    // call the parentless model would never be collected, and each read would leak one.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

QmlEnums::FeatureObjectType QmlFeature::featureObjectType() const
{
    return m_feature ? static_cast<QmlEnums::FeatureObjectType>(m_feature->featureObjectType())
                     : QmlEnums::FeatureObjectType::FeatureObjectTypeUnknown;
}

QmlFeatureTable *QmlFeature::featureTable() const
{
    return m_feature ? QmlFeatureTableFactory::create(m_feature->featureTable()) : nullptr;
}

bool QmlFeature::refresh()
{
    return m_feature && m_feature->refresh();
}

namespace {

using FeatureList = QList<std::shared_ptr<QGVImpl::FeatureImpl>>;

// The property's data pointer must address a FeatureList that outlives the property; null is
// accepted and treated as an empty list by the callers.
FeatureList *features(QQmlListProperty<QmlFeature> *list)
{
    return static_cast<FeatureList *>(list->data);
}

} // namespace

int QmlFeature::listCount(QQmlListProperty<QmlFeature> *list)
{
    return features(list) ? features(list)->size() : 0;
}

QmlFeature *QmlFeature::listAt(QQmlListProperty<QmlFeature> *list, int index)
{
    FeatureList *all = features(list);
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return QmlFeatureFactory::create(all->at(index));
}

void QmlFeature::listAppend(QQmlListProperty<QmlFeature> *list, QmlFeature *feature)
{
    // Adds the shared feature itself, so a later listAt returns a different wrapper of the same
    // feature.
    if (features(list) && feature)
        features(list)->append(feature->rtFeatureImplSP());
}

void QmlFeature::listClear(QQmlListProperty<QmlFeature> *list)
{
    if (features(list))
        features(list)->clear();
}

QmlFeature *QmlFeatureFactory::create(const std::shared_ptr<QGVImpl::FeatureImpl> &feature)
{
    if (!feature)
        return nullptr;
    // No search for an earlier wrapper is made: two calls with one feature give two objects.
    QmlFeature *wrapper = nullptr;
    switch (feature->featureObjectType()) {
    case Qelvo::TerrikRuntime::FeatureObjectType::FeatureObjectTypeTerrikFeature:
        // The type value alone justifies this unchecked cast, so the case must stay paired with
        // TerrikFeatureImpl.
        wrapper
            = new QmlTerrikFeature(std::static_pointer_cast<QGVImpl::TerrikFeatureImpl>(feature), nullptr);
        break;
    case Qelvo::TerrikRuntime::FeatureObjectType::FeatureObjectTypeFeature:
        wrapper = new QmlFeature(feature, nullptr);
        break;
    default:
        return nullptr;
    }
    // Reached for known types alone, so the wrapper is not null here.
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}
