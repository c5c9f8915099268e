/*
 * Turns core feature sets into QML objects and back. The factory picks a wrapper by the runtime
 * type of the set; a query result wrapper then answers schema reads from the shared core result
 * and hands out iterator wrappers, through which QML steps over the features. Getters accept a
 * missing core object and return a neutral value instead. Wrappers created here have no parent and
 * are given to the JavaScript garbage collector.
 */
#include "QmlFeatureQueryResult.h"

#include "FeatureCollectionTableImpl.h"
#include "QmlFeatureCollectionTable.h"

#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FieldImpl.h"
#include "QmlFeature.h"
#include "QmlField.h"
#include "QmlGeoprocessingFeatureSet.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

#include <QQmlEngine>

// Derived destructors call this one, so even an interface with only pure virtual methods beside it
// needs a body here.
QmlFeatureSet::~QmlFeatureSet() = default;

QmlFeatureQueryResult::QmlFeatureQueryResult(
    const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{ }

QmlFeatureQueryResult::~QmlFeatureQueryResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureQueryResult::rtObjectImplSP() const
{
    return m_result;
}

const QGVImpl::FeatureQueryResultImpl *QmlFeatureQueryResult::rtFeatureQueryResultImpl() const
{
    return m_result.get();
}

QGVImpl::FeatureQueryResultImpl *QmlFeatureQueryResult::rtFeatureQueryResultImpl()
{
    return m_result.get();
}

const QGVImpl::FeatureQueryResultImpl *QmlFeatureQueryResult::rtObject() const
{
    return rtFeatureQueryResultImpl();
}

QGVImpl::FeatureQueryResultImpl *QmlFeatureQueryResult::rtObject()
{
    return rtFeatureQueryResultImpl();
}

const QGVImpl::FeatureSetImpl *QmlFeatureQueryResult::rtFeatureSetImpl() const
{
    return m_result.get();
}

QGVImpl::FeatureSetImpl *QmlFeatureQueryResult::rtFeatureSetImpl()
{
    return m_result.get();
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlFeatureQueryResult::rtFeatureSetImplSP()
{
    return m_result;
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlFeatureQueryResult::rtFeatureSetImplSP() const
{
    return m_result;
}

QmlEnums::GeometryType QmlFeatureQueryResult::geometryType() const
{
    // The number is carried across unchecked, so the core's geometry type and the QML enumeration
    // must keep equal values.
    return m_result ? static_cast<QmlEnums::GeometryType>(m_result->geometryType())
                    : QmlEnums::GeometryType::GeometryTypeUnknown;
}

QmlSpatialReference *QmlFeatureQueryResult::spatialReference() const
{
    const auto spatialReference = m_result ? m_result->spatialReference() : nullptr;
    if (!spatialReference)
        return nullptr;
    auto *wrapper = new QmlSpatialReference(spatialReference, nullptr);
    // QML does not take ownership of an object returned by a property getter on its own. Without
    // this call each read would leak a wrapper that has no parent.
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

QQmlListProperty<QmlField> QmlFeatureQueryResult::fields() const
{
    // A result with four fields asks the core once; one with none asks again at each read.
    if (m_fields.isEmpty() && m_result)
        m_fields = m_result->fields();
    // The list property wants a non-const owner, hence the const_cast. It keeps the address of
    // m_fields, so that list must be a member and not a local.
    return QQmlListProperty<QmlField>(
        const_cast<QmlFeatureQueryResult *>(this), &m_fields, &QmlField::listCount, &QmlField::listAt);
}

QmlFeatureIterator *QmlFeatureQueryResult::iterator() const
{
    // Each read asks the core again and makes a new wrapper. A script that walks the features
    // should therefore keep one iterator in a variable instead of reading the property at every
    // step.
    const auto iterator = m_result ? m_result->iterator() : nullptr;
    if (!iterator)
        return nullptr;
    auto *wrapper = new QmlFeatureIterator(iterator, nullptr);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

bool QmlFeatureQueryResult::transferLimitExceeded() const
{
    return m_result && m_result->transferLimitExceeded();
}

QmlFeatureIterator::QmlFeatureIterator(
    const std::shared_ptr<QGVImpl::FeatureIteratorImpl> &iterator, QObject *parent)
    : QmlObject(parent)
    , m_iterator(iterator)
{ }

QmlFeatureIterator::~QmlFeatureIterator() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureIterator::rtObjectImplSP() const
{
    return m_iterator;
}

bool QmlFeatureIterator::hasNext() const
{
    return m_iterator && m_iterator->hasNext();
}

QQmlListProperty<QmlFeature> QmlFeatureIterator::features()
{
    // Once filled, the list stays as it is: later calls to next() or reset() do not refresh it.
    if (m_features.isEmpty() && m_iterator)
        m_features = m_iterator->features();
    return QQmlListProperty<QmlFeature>(this, &m_features, &QmlFeature::listCount, &QmlFeature::listAt);
}

QmlFeature *QmlFeatureIterator::next()
{
    // The end is not tested here; what comes back past the last feature is decided by the core
    // iterator and the feature factory.
    return m_iterator ? QmlFeatureFactory::create(m_iterator->next()) : nullptr;
}

void QmlFeatureIterator::reset()
{
    if (m_iterator)
        m_iterator->reset();
}

QmlObject *QmlFeatureSetFactory::create(const std::shared_ptr<QGVImpl::FeatureSetImpl> &set)
{
    if (!set)
        return nullptr;
    QmlObject *wrapper = nullptr;
    // A collection table has one wrapper, which the factory hands out again.
    if (auto table = std::dynamic_pointer_cast<QGVImpl::FeatureCollectionTableImpl>(set))
        return CreateModeOneToOne::wrapperFor<QmlFeatureCollectionTable>(table);
    // The casts test the runtime type, so a set of a kind not listed leaves the wrapper null, and
    // null is returned.
    if (auto result = std::dynamic_pointer_cast<QGVImpl::FeatureQueryResultImpl>(set))
        wrapper = new QmlFeatureQueryResult(result, nullptr);
    else if (auto features = std::dynamic_pointer_cast<QGVImpl::GeoprocessingFeatureSetImpl>(set))
        wrapper = new QmlGeoprocessingFeatureSet(features, nullptr);
    // Applies only to the wrappers made just above. A collection table has already returned, since
    // its single wrapper is shared and must not get its ownership changed here.
    if (wrapper)
        QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlFeatureSetFactory::toFeatureSetImpl(QmlObject *object)
{
    // QmlFeatureSet has no meta-object for qobject_cast to aim at, so each concrete class is tried
    // in turn, collection tables included. A kind added to create() needs its own branch here as
    // well. A null object fails all three casts and gives null.
    if (auto *table = qobject_cast<QmlFeatureCollectionTable *>(object))
        return table->rtFeatureSetImplSP();
    if (auto *result = qobject_cast<QmlFeatureQueryResult *>(object))
        return result->rtFeatureSetImplSP();
    if (auto *features = qobject_cast<QmlGeoprocessingFeatureSet *>(object))
        return features->rtFeatureSetImplSP();
    return nullptr;
}
