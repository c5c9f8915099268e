/*
 * Exposes maps from layers or feature tables to errors or capabilities as read-only QML lists. A
 * result object keeps the map and builds a list property that carries the map's address; QML then
 * calls count and at, and at copies one key and value into a new pair object. The map is not
 * copied, so it must outlive the list and stay at the same address. Four map aliases match the
 * four pair classes, and each pair's constructor takes key, value and parent in the order the
 * shared template relies on.
 */
#pragma once

#include "QmlObject.h"

#include <QMap>
#include <QQmlEngine>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class FeatureTableImpl;
class LayerImpl;
class OfflineCapabilityImpl;
} // namespace QGVImpl

class QmlError;
class QmlFeatureTable;
class QmlLayer;

using LayerErrorMap = QMap<std::shared_ptr<QGVImpl::LayerImpl>, std::shared_ptr<QGVImpl::ErrorImpl>>;
using TableErrorMap = QMap<std::shared_ptr<QGVImpl::FeatureTableImpl>, std::shared_ptr<QGVImpl::ErrorImpl>>;
using LayerCapabilityMap
    = QMap<std::shared_ptr<QGVImpl::LayerImpl>, std::shared_ptr<QGVImpl::OfflineCapabilityImpl>>;
using TableCapabilityMap
    = QMap<std::shared_ptr<QGVImpl::FeatureTableImpl>, std::shared_ptr<QGVImpl::OfflineCapabilityImpl>>;

// The list callbacks of a pair class over a map that a result keeps: the list's data is the map, every at
// makes a new JavaScript-owned pair in the map's key order.
template<typename Pair, typename Map>
struct OfflinePairList
{
    // Casts the untyped data back to the map without a check, so the list must have been built
    // over a live Map of exactly this type.
    static int count(QQmlListProperty<Pair> *list) { return static_cast<Map *>(list->data)->size(); }
    // Defined at the end of the header. It relies on Pair having a constructor that takes the
    // map's key, its value and a parent, in that order.
    static Pair *at(QQmlListProperty<Pair> *list, int index);
    // A read-only list over map (no append, no clear).
    static QQmlListProperty<Pair> over(QObject *owner, Map *map) { return { owner, map, &count, &at }; }
};

// Whether a layer or table can go offline ("OfflineCapability").
class QmlOfflineCapability : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool supportsOffline READ supportsOffline CONSTANT)
    Q_PROPERTY(QmlError *offlineCapabilityError READ offlineCapabilityError CONSTANT)

public:
    // Takes part in the shared ownership of the core, so the wrapper may outlive the result that
    // supplied it.
    QmlOfflineCapability(const std::shared_ptr<QGVImpl::OfflineCapabilityImpl> &impl, QObject *parent);
    ~QmlOfflineCapability() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer, valid while this wrapper or another owner keeps the core; use the shared
    // variant below to hold on to it.
    QGVImpl::OfflineCapabilityImpl *rtOfflineCapabilityImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::OfflineCapabilityImpl> rtOfflineCapabilityImplSP() const { return m_impl; }

    // Both properties are declared CONSTANT, so QML bindings read them once and are not told of
    // later changes in the core.
    bool supportsOffline() const;
    QmlError *offlineCapabilityError() const;

private:
    std::shared_ptr<QGVImpl::OfflineCapabilityImpl> m_impl;
};

// One layer and its error ("LayerErrorPair").
class QmlLayerErrorPair : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlLayer *layer READ layer CONSTANT)
    Q_PROPERTY(QmlError *error READ error CONSTANT)

public:
    // The argument order is fixed by OfflinePairList::at, which passes the map's key first and its
    // value second.
    QmlLayerErrorPair(const std::shared_ptr<QGVImpl::LayerImpl> &layer,
        const std::shared_ptr<QGVImpl::ErrorImpl> &error, QObject *parent);
    ~QmlLayerErrorPair() override;

    QmlLayer *layer() const;
    QmlError *error() const;

    // These two have the signatures QQmlListProperty wants for its count and at callbacks, so a
    // result can pass them directly instead of using OfflinePairList::over.
    static int listCount(QQmlListProperty<QmlLayerErrorPair> *list);
    static QmlLayerErrorPair *listAt(QQmlListProperty<QmlLayerErrorPair> *list, int index);

private:
    // Set in the constructor and not changed afterwards, which is what lets the properties be
    // CONSTANT.
    std::shared_ptr<QGVImpl::LayerImpl> m_layer;
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
};

// One feature table and its error ("FeatureTableErrorPair").
class QmlFeatureTableErrorPair : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlFeatureTable *featureTable READ featureTable CONSTANT)
    Q_PROPERTY(QmlError *error READ error CONSTANT)

public:
    QmlFeatureTableErrorPair(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table,
        const std::shared_ptr<QGVImpl::ErrorImpl> &error, QObject *parent);
    ~QmlFeatureTableErrorPair() override;

    // Builds a wrapper from the stored table on each call; callers that need one identity should
    // keep the returned object.
    QmlFeatureTable *featureTable() const;
    QmlError *error() const;

    static int listCount(QQmlListProperty<QmlFeatureTableErrorPair> *list);
    static QmlFeatureTableErrorPair *listAt(QQmlListProperty<QmlFeatureTableErrorPair> *list, int index);

private:
    std::shared_ptr<QGVImpl::FeatureTableImpl> m_table;
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
};

// One layer and whether it can go offline ("LayerOfflineCapabilityPair").
class QmlLayerOfflineCapabilityPair : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlLayer *layer READ layer CONSTANT)
    Q_PROPERTY(QmlOfflineCapability *offlineCapability READ offlineCapability CONSTANT)

public:
    QmlLayerOfflineCapabilityPair(const std::shared_ptr<QGVImpl::LayerImpl> &layer,
        const std::shared_ptr<QGVImpl::OfflineCapabilityImpl> &capability, QObject *parent);
    ~QmlLayerOfflineCapabilityPair() override;

    QmlLayer *layer() const;
    // The capability is wrapped separately from the layer, so reading one property does not create
    // the wrapper of the other.
    QmlOfflineCapability *offlineCapability() const;

    static int listCount(QQmlListProperty<QmlLayerOfflineCapabilityPair> *list);
    static QmlLayerOfflineCapabilityPair *listAt(
        QQmlListProperty<QmlLayerOfflineCapabilityPair> *list, int index);

private:
    std::shared_ptr<QGVImpl::LayerImpl> m_layer;
    std::shared_ptr<QGVImpl::OfflineCapabilityImpl> m_capability;
};

// One feature table and whether it can go offline ("FeatureTableOfflineCapabilityPair").
class QmlFeatureTableOfflineCapabilityPair : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlFeatureTable *featureTable READ featureTable CONSTANT)
    Q_PROPERTY(QmlOfflineCapability *offlineCapability READ offlineCapability CONSTANT)

public:
    QmlFeatureTableOfflineCapabilityPair(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table,
        const std::shared_ptr<QGVImpl::OfflineCapabilityImpl> &capability, QObject *parent);
    ~QmlFeatureTableOfflineCapabilityPair() override;

    QmlFeatureTable *featureTable() const;
    QmlOfflineCapability *offlineCapability() const;

    // As with the other pairs, the list offers no append or clear: script can read the entries but
    // not alter the result's map.
    static int listCount(QQmlListProperty<QmlFeatureTableOfflineCapabilityPair> *list);
    static QmlFeatureTableOfflineCapabilityPair *listAt(
        QQmlListProperty<QmlFeatureTableOfflineCapabilityPair> *list, int index);

private:
    std::shared_ptr<QGVImpl::FeatureTableImpl> m_table;
    std::shared_ptr<QGVImpl::OfflineCapabilityImpl> m_capability;
};

// The order of entries is that of the map's shared pointer keys, which compare by address. It
// stays the same while the map is unchanged, but it says nothing about the order of layers or
// tables in the offline map and may differ between runs.
template<typename Pair, typename Map>
Pair *OfflinePairList<Pair, Map>::at(QQmlListProperty<Pair> *list, int index)
{
    const Map *map = static_cast<Map *>(list->data);
    // With three entries the valid indexes are 0 to 2; -1 and 3 give null, which also covers every
    // index of an empty map.
    if (index < 0 || index >= map->size())
        return nullptr;
    // Map iterators move one entry at a time, so reaching index 5 takes five steps and a loop over
    // a long list grows with the square of its length.
    auto entry = map->cbegin() + index;
    auto *pair = new Pair(entry.key(), entry.value(), nullptr);
    // The pair has no parent and nothing in C++ keeps it, so the engine must be told to collect
    // it. Each read yields a different object, even for the same index.
    QQmlEngine::setObjectOwnership(pair, QQmlEngine::JavaScriptOwnership);
    return pair;
}
