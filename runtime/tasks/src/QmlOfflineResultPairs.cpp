/*
 * Turns the entries of offline result maps into objects QML can read. Each pair holds shared
 * pointers to the two core objects of one map entry and builds wrappers from them when a property
 * is read, so a pair costs little until script looks inside. The static list functions only
 * forward to OfflinePairList with the map type that belongs to their pair class. The capability
 * wrapper is the value side of two of the pairs and stands over a single core object.
 */
#include "QmlOfflineResultPairs.h"

#include "ErrorImpl.h"
#include "FeatureTableImpl.h"
#include "LayerContentImpl.h"
#include "OfflineCapabilityImpl.h"
#include "QmlError.h"
#include "QmlFeatureTable.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayer.h"

// A null impl is accepted: the getters below test for it before use.
QmlOfflineCapability::QmlOfflineCapability(
    const std::shared_ptr<QGVImpl::OfflineCapabilityImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlOfflineCapability::~QmlOfflineCapability() = default;

// The conversion to the base pointer needs the complete core class, which the header only
// declares, so this body has to stay in the source file.
std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineCapability::rtObjectImplSP() const
{
    return m_impl;
}

// Without a core the answer is false, the same as for a layer or table that cannot go offline.
bool QmlOfflineCapability::supportsOffline() const
{
    return m_impl && m_impl->supportsOffline();
}

// Without a core there is no error object either, so a null here does not by itself mean that
// going offline is supported; supportsOffline has to be read for that.
QmlError *QmlOfflineCapability::offlineCapabilityError() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->error()) : nullptr;
}

// Keeps shared references to both core objects, so the pair stays usable after the result map it
// was read from is gone.
QmlLayerErrorPair::QmlLayerErrorPair(const std::shared_ptr<QGVImpl::LayerImpl> &layer,
    const std::shared_ptr<QGVImpl::ErrorImpl> &error, QObject *parent)
    : QmlObject(parent)
    , m_layer(layer)
    , m_error(error)
{ }

QmlLayerErrorPair::~QmlLayerErrorPair() = default;

// The wrapper is made from the stored core on request; the pair keeps no pointer to it.
QmlLayer *QmlLayerErrorPair::layer() const
{
    return QmlLayerFactory::create(m_layer);
}

QmlError *QmlLayerErrorPair::error() const
{
    return javaScriptOwned<QmlError>(m_error);
}

// The map type named here must be the one the list was built over. The list's data is an untyped
// pointer, so the compiler cannot notice a mismatch between, say, LayerErrorMap and TableErrorMap.
int QmlLayerErrorPair::listCount(QQmlListProperty<QmlLayerErrorPair> *list)
{
    return OfflinePairList<QmlLayerErrorPair, LayerErrorMap>::count(list);
}

// Makes a new pair per call and returns null for an index outside the map, as OfflinePairList::at
// defines it.
QmlLayerErrorPair *QmlLayerErrorPair::listAt(QQmlListProperty<QmlLayerErrorPair> *list, int index)
{
    return OfflinePairList<QmlLayerErrorPair, LayerErrorMap>::at(list, index);
}

QmlFeatureTableErrorPair::QmlFeatureTableErrorPair(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table,
    const std::shared_ptr<QGVImpl::ErrorImpl> &error, QObject *parent)
    : QmlObject(parent)
    , m_table(table)
    , m_error(error)
{ }

QmlFeatureTableErrorPair::~QmlFeatureTableErrorPair() = default;

QmlFeatureTable *QmlFeatureTableErrorPair::featureTable() const
{
    return QmlFeatureTableFactory::create(m_table);
}

QmlError *QmlFeatureTableErrorPair::error() const
{
    return javaScriptOwned<QmlError>(m_error);
}

// Reads the list's data as a TableErrorMap, the map keyed by feature tables rather than layers.
int QmlFeatureTableErrorPair::listCount(QQmlListProperty<QmlFeatureTableErrorPair> *list)
{
    return OfflinePairList<QmlFeatureTableErrorPair, TableErrorMap>::count(list);
}

QmlFeatureTableErrorPair *QmlFeatureTableErrorPair::listAt(
    QQmlListProperty<QmlFeatureTableErrorPair> *list, int index)
{
    return OfflinePairList<QmlFeatureTableErrorPair, TableErrorMap>::at(list, index);
}

QmlLayerOfflineCapabilityPair::QmlLayerOfflineCapabilityPair(const std::shared_ptr<QGVImpl::LayerImpl> &layer,
    const std::shared_ptr<QGVImpl::OfflineCapabilityImpl> &capability, QObject *parent)
    : QmlObject(parent)
    , m_layer(layer)
    , m_capability(capability)
{ }

QmlLayerOfflineCapabilityPair::~QmlLayerOfflineCapabilityPair() = default;

QmlLayer *QmlLayerOfflineCapabilityPair::layer() const
{
    return QmlLayerFactory::create(m_layer);
}

// Wraps the stored capability in an object handed to the JavaScript engine; the core behind it
// stays shared with this pair.
QmlOfflineCapability *QmlLayerOfflineCapabilityPair::offlineCapability() const
{
    return javaScriptOwned<QmlOfflineCapability>(m_capability);
}

// Shares its key type with the layer error list but not its value type, so the two list functions
// are not interchangeable.
int QmlLayerOfflineCapabilityPair::listCount(QQmlListProperty<QmlLayerOfflineCapabilityPair> *list)
{
    return OfflinePairList<QmlLayerOfflineCapabilityPair, LayerCapabilityMap>::count(list);
}

QmlLayerOfflineCapabilityPair *QmlLayerOfflineCapabilityPair::listAt(
    QQmlListProperty<QmlLayerOfflineCapabilityPair> *list, int index)
{
    return OfflinePairList<QmlLayerOfflineCapabilityPair, LayerCapabilityMap>::at(list, index);
}

QmlFeatureTableOfflineCapabilityPair::QmlFeatureTableOfflineCapabilityPair(
    const std::shared_ptr<QGVImpl::FeatureTableImpl> &table,
    const std::shared_ptr<QGVImpl::OfflineCapabilityImpl> &capability, QObject *parent)
    : QmlObject(parent)
    , m_table(table)
    , m_capability(capability)
{ }

QmlFeatureTableOfflineCapabilityPair::~QmlFeatureTableOfflineCapabilityPair() = default;

QmlFeatureTable *QmlFeatureTableOfflineCapabilityPair::featureTable() const
{
    return QmlFeatureTableFactory::create(m_table);
}

QmlOfflineCapability *QmlFeatureTableOfflineCapabilityPair::offlineCapability() const
{
    return javaScriptOwned<QmlOfflineCapability>(m_capability);
}

// Expects a TableCapabilityMap as the list's data, and so does listAt below; both must change
// together if the result's map type does.
int QmlFeatureTableOfflineCapabilityPair::listCount(
    QQmlListProperty<QmlFeatureTableOfflineCapabilityPair> *list)
{
    return OfflinePairList<QmlFeatureTableOfflineCapabilityPair, TableCapabilityMap>::count(list);
}

QmlFeatureTableOfflineCapabilityPair *QmlFeatureTableOfflineCapabilityPair::listAt(
    QQmlListProperty<QmlFeatureTableOfflineCapabilityPair> *list, int index)
{
    return OfflinePairList<QmlFeatureTableOfflineCapabilityPair, TableCapabilityMap>::at(list, index);
}
