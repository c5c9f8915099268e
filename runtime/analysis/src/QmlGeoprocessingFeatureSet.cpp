/*
 * Shows a feature set from the core to QML without a way to change it. Simple answers are read
 * from the shared implementation at the time of the call. Objects such as the spatial reference
 * and the iterator are wrapped anew and handed to the script engine, while the fields are kept in
 * a list member that QML can point into. Without an implementation the getters fall back to false,
 * unknown, null or an empty list.
 */
#include "QmlGeoprocessingFeatureSet.h"

#include "FeatureLayerImpl.h"
#include "FieldImpl.h"
#include "QmlFeatureQueryResult.h"
#include "QmlField.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

#include <QQmlEngine>

QmlGeoprocessingFeatureSet::QmlGeoprocessingFeatureSet(
    const std::shared_ptr<QGVImpl::GeoprocessingFeatureSetImpl> &features, QObject *parent)
    : QmlObject(parent)
    , m_features(features)
{ }

QmlGeoprocessingFeatureSet::~QmlGeoprocessingFeatureSet() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingFeatureSet::rtObjectImplSP() const
{
    return m_features;
}

// This and the next three overrides give the same object as its FeatureSetImpl base, raw or
// shared; an empty m_features comes out as null.
const QGVImpl::FeatureSetImpl *QmlGeoprocessingFeatureSet::rtFeatureSetImpl() const
{
    return m_features.get();
}

QGVImpl::FeatureSetImpl *QmlGeoprocessingFeatureSet::rtFeatureSetImpl()
{
    return m_features.get();
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlGeoprocessingFeatureSet::rtFeatureSetImplSP()
{
    return m_features;
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlGeoprocessingFeatureSet::rtFeatureSetImplSP() const
{
    return m_features;
}

bool QmlGeoprocessingFeatureSet::isTransferLimitExceeded() const
{
    return m_features && m_features->isTransferLimitExceeded();
}

QQmlListProperty<QmlField> QmlGeoprocessingFeatureSet::fields() const
{
    // Fetched on first use and kept. An empty answer is not remembered as final, so the next read
    // asks the core again.
    if (m_fields.isEmpty() && m_features)
        m_fields = m_features->fields();
    // QQmlListProperty stores the address of m_fields, not a copy, so the list must be a member: a
    // local one would be gone when QML reads the first element.
    return QQmlListProperty<QmlField>(
        const_cast<QmlGeoprocessingFeatureSet *>(this), &m_fields, &QmlField::listCount, &QmlField::listAt);
}

QmlEnums::GeometryType QmlGeoprocessingFeatureSet::geometryType() const
{
    // The cast keeps the number and checks nothing, so the two enumerations must use the same
    // number for the same geometry type.
    return m_features ? static_cast<QmlEnums::GeometryType>(m_features->geometryType())
                      : QmlEnums::GeometryType::GeometryTypeUnknown;
}

QmlSpatialReference *QmlGeoprocessingFeatureSet::spatialReference() const
{
    const auto spatialReference = m_features ? m_features->spatialReference() : nullptr;
    if (!spatialReference)
        return nullptr;
    auto *wrapper = new QmlSpatialReference(spatialReference, nullptr);
    // The wrapper has no parent, so without this call a C++ caller would have to delete it. The
    // engine frees it once scripts let go, so C++ code should not keep the pointer.
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

// Each read makes a new wrapper. A script that walks the features should read the property once,
// keep the iterator in a variable and step through that.
QmlFeatureIterator *QmlGeoprocessingFeatureSet::iterator() const
{
    const auto iterator = m_features ? m_features->iterator() : nullptr;
    if (!iterator)
        return nullptr;
    auto *wrapper = new QmlFeatureIterator(iterator, nullptr);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}
