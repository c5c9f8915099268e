/*
 * Gives QML access to the per-layer and per-table parameter overrides of an offline map
 * generation. A key object wraps a core key made from a layer or a service feature table, and
 * three dictionaries look up, add and remove parameters by such keys. The overrides object creates
 * a dictionary when it is first asked for and hands it a reader and a writer bound to the shared
 * core object. The core therefore holds the maps, while a dictionary keeps only an entry count. An
 * edit reads the whole map, changes the copy, writes it back and then signals the count.
 */
#include "QmlGenerateOfflineMapParameterOverrides.h"

#include "ErrorImpl.h"
#include "ExportTileCacheTaskImpl.h"
#include "ExportVectorTilesTaskImpl.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "LayerContentImpl.h"
#include "QmlError.h"
#include "QmlExportTileCacheParameters.h"
#include "QmlExportVectorTilesParameters.h"
#include "QmlGenerateGeodatabaseParameters.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayer.h"
#include "QmlServiceFeatureTable.h"
#include "ServiceFeatureTableImpl.h"

#include <algorithm>

QmlOfflineMapParametersKey::QmlOfflineMapParametersKey(QObject *parent)
    : QmlOfflineMapParametersKey(std::make_shared<QGVImpl::OfflineMapParametersKeyImpl>(), parent)
{ }

QmlOfflineMapParametersKey::QmlOfflineMapParametersKey(
    const std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Runs in the body, when m_impl is already set and rtObjectImplSP() resolves to this class's
    // override; in the base constructor neither would hold yet.
    connectSignals();
}

QmlOfflineMapParametersKey::~QmlOfflineMapParametersKey() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapParametersKey::rtObjectImplSP() const
{
    return m_impl;
}

QmlLayer *QmlOfflineMapParametersKey::initLayer() const
{
    // Reads as null once the layer has been destroyed, because m_layer is a QPointer and does not
    // keep it alive.
    return m_layer;
}

QmlServiceFeatureTable *QmlOfflineMapParametersKey::initTable() const
{
    return m_table;
}

void QmlOfflineMapParametersKey::setInitLayer(QmlLayer *layer)
{
    if (!m_impl)
        return;
    // The core key is written before the check below, since isEmpty() can only judge the new layer
    // once the core has it. A null layer is passed on as a null core pointer.
    m_impl->setInitLayer(layer ? layer->rtLayerImplSP() : nullptr);
    // A layer the core cannot key is reported, not taken.
    if (m_impl->isEmpty()) {
        emit keyErrorChanged();
        return;
    }
    // Reached only when the core key is not empty, so initLayerChanged is not emitted for a
    // refused layer; such a call emits keyErrorChanged instead.
    m_layer = layer;
    emit initLayerChanged();
}

void QmlOfflineMapParametersKey::setInitTable(QmlServiceFeatureTable *table)
{
    if (!m_impl)
        return;
    // Same order as in setInitLayer: write to the core, test the result, and only then remember
    // the table and announce it.
    m_impl->setInitTable(table ? table->rtServiceFeatureTableImplSP() : nullptr);
    if (m_impl->isEmpty()) {
        emit keyErrorChanged();
        return;
    }
    m_table = table;
    emit initTableChanged();
}

QUrl QmlOfflineMapParametersKey::serviceUrl() const
{
    return m_impl ? m_impl->serviceUrl() : QUrl();
}

QmlEnums::OfflineMapParametersType QmlOfflineMapParametersKey::type() const
{
    // The cast goes by number, so the QML enum and the core type must keep the same numbering.
    // Without a core key the type is Unknown.
    return m_impl ? static_cast<QmlEnums::OfflineMapParametersType>(m_impl->type())
                  : QmlEnums::OfflineMapParametersType::OfflineMapParametersTypeUnknown;
}

bool QmlOfflineMapParametersKey::empty() const
{
    // A missing core key counts as empty, so callers need no separate null test.
    return !m_impl || m_impl->isEmpty();
}

QmlError *QmlOfflineMapParametersKey::keyError() const
{
    return m_impl ? javaScriptOwned<QmlError>(m_impl->error()) : nullptr;
}

namespace {

using OfflineKeyList = QList<std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl>>;

} // namespace

int QmlOfflineMapParametersKey::listCount(QQmlListProperty<QmlOfflineMapParametersKey> *list)
{
    // A list without data reads as empty. The cast relies on the creator of the list property
    // having put a pointer to an OfflineKeyList in data, which the other callbacks assume too.
    return list->data ? static_cast<OfflineKeyList *>(list->data)->size() : 0;
}

QmlOfflineMapParametersKey *QmlOfflineMapParametersKey::listAt(
    QQmlListProperty<QmlOfflineMapParametersKey> *list, int index)
{
    const auto *keys = static_cast<OfflineKeyList *>(list->data);
    // Valid indexes run from 0 to size - 1: with 3 keys, index 2 gives the last one and index 3
    // gives null.
    if (!keys || index < 0 || index >= keys->size())
        return nullptr;
    return javaScriptOwned<QmlOfflineMapParametersKey>(keys->at(index));
}

void QmlOfflineMapParametersKey::listAppend(
    QQmlListProperty<QmlOfflineMapParametersKey> *list, QmlOfflineMapParametersKey *key)
{
    // Stores the shared core key rather than the QML wrapper, so the entry stays usable after the
    // wrapper is gone. A null key is ignored.
    if (list->data && key)
        static_cast<OfflineKeyList *>(list->data)->append(key->rtOfflineMapParametersKeyImplSP());
}

void QmlOfflineMapParametersKey::listClear(QQmlListProperty<QmlOfflineMapParametersKey> *list)
{
    if (list->data)
        static_cast<OfflineKeyList *>(list->data)->clear();
}

QmlOfflineParametersDictionary::QmlOfflineParametersDictionary(QObject *parent)
    : QmlObject(parent)
{ }

QmlOfflineParametersDictionary::~QmlOfflineParametersDictionary() = default;

int QmlOfflineParametersDictionary::count()
{
    // A negative count means the map has not been read yet. Zero is a real result and is kept: for
    // an empty map m_count goes from -1 to 0, and the next call returns 0 without reading again.
    if (m_count < 0)
        m_count = int(keys().size());
    return m_count;
}

QmlOfflineMapParametersKey *QmlOfflineParametersDictionary::keyAt(int index) const
{
    // Takes one snapshot of the keys, so the range check and the access see the same list. The
    // index follows map order, so an insert or remove can move a key to another index.
    const auto all = keys();
    if (index < 0 || index >= all.size())
        return nullptr;
    return javaScriptOwned<QmlOfflineMapParametersKey>(all.at(index));
}

bool QmlOfflineParametersDictionary::contains(QmlOfflineMapParametersKey *key) const
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return false;
    const auto wanted = key->rtOfflineMapParametersKeyImplSP();
    const auto all = keys();
    // Two keys are equal when neither sorts before the other. This matches on the ordering rather
    // than on pointer identity, so a different key object that orders the same as a stored one is
    // found.
    return std::any_of(all.cbegin(), all.cend(), [&wanted](const KeyImpl &stored) {
        return !QGVImpl::OfflineMapParametersKeyOrder()(stored, wanted)
            && !QGVImpl::OfflineMapParametersKeyOrder()(wanted, stored);
    });
}

bool QmlOfflineParametersDictionary::remove(QmlOfflineMapParametersKey *key)
{
    // The tests run left to right, so erase() is not reached with a null key or a null core key;
    // both cases give false.
    return key && key->rtOfflineMapParametersKeyImplSP() && erase(key->rtOfflineMapParametersKeyImplSP());
}

void QmlOfflineParametersDictionary::written(int size)
{
    // The count is stored before the signal, so a handler that reads count() gets the new size and
    // causes no further read of the map.
    m_count = size;
    emit countChanged();
}

QmlExportTileCacheParameters *QmlExportTileCacheParametersDictionary::value(
    QmlOfflineMapParametersKey *key) const
{
    return valueOf(key);
}

void QmlExportTileCacheParametersDictionary::insert(
    QmlOfflineMapParametersKey *key, QmlExportTileCacheParameters *value)
{
    // A null value becomes a null core pointer, which insertValue() ignores. Inserting null
    // therefore neither removes nor replaces an entry; remove() is the way to take one out.
    insertValue(key, value ? value->rtExportTileCacheParametersImplSP() : nullptr);
}

QmlExportVectorTilesParameters *QmlExportVectorTilesParametersDictionary::value(
    QmlOfflineMapParametersKey *key) const
{
    return valueOf(key);
}

void QmlExportVectorTilesParametersDictionary::insert(
    QmlOfflineMapParametersKey *key, QmlExportVectorTilesParameters *value)
{
    insertValue(key, value ? value->rtExportVectorTilesParametersImplSP() : nullptr);
}

QmlGenerateGeodatabaseParameters *QmlGenerateGeodatabaseParametersDictionary::value(
    QmlOfflineMapParametersKey *key) const
{
    return valueOf(key);
}

void QmlGenerateGeodatabaseParametersDictionary::insert(
    QmlOfflineMapParametersKey *key, QmlGenerateGeodatabaseParameters *value)
{
    insertValue(key, value ? value->rtGenerateGeodatabaseParametersImplSP() : nullptr);
}

// A null impl is replaced by a fresh core object, so m_impl is not null after construction. The
// reader and writer functions made below rely on this and use it unchecked.
QmlGenerateOfflineMapParameterOverrides::QmlGenerateOfflineMapParameterOverrides(
    const std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::GenerateOfflineMapParameterOverridesImpl>())
{
    connectSignals();
}

QmlGenerateOfflineMapParameterOverrides::~QmlGenerateOfflineMapParameterOverrides() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGenerateOfflineMapParameterOverrides::rtObjectImplSP() const
{
    return m_impl;
}

QmlExportTileCacheParametersDictionary *QmlGenerateOfflineMapParameterOverrides::exportTileCacheParameters()
{
    // Built on the first read and reused afterwards, so this CONSTANT property keeps returning the
    // same object and QML bindings to its count stay valid.
    if (!m_tiles) {
        // The lambdas capture this local shared pointer by value. Capturing the member directly
        // would capture this instead and tie them to the wrapper; as written they hold the core
        // object themselves.
        const auto impl = m_impl;
        m_tiles = new QmlExportTileCacheParametersDictionary(
            [impl]() { return impl->exportTileCacheParameters(); },
            [impl](const QmlExportTileCacheParametersDictionary::Map &map) {
                // Replaces the core's whole tile cache map, so the map passed in must hold the
                // untouched entries as well as the edited one.
                impl->setExportTileCacheParameters(map);
            },
            this);
    }
    return m_tiles;
}

QmlExportVectorTilesParametersDictionary *
QmlGenerateOfflineMapParameterOverrides::exportVectorTilesParameters()
{
    if (!m_vectorTiles) {
        // Shared by both lambdas, so reads and writes of this dictionary reach the same core
        // object.
        const auto impl = m_impl;
        m_vectorTiles = new QmlExportVectorTilesParametersDictionary(
            [impl]() { return impl->exportVectorTilesParameters(); },
            [impl](const QmlExportVectorTilesParametersDictionary::Map &map) {
                impl->setExportVectorTilesParameters(map);
            },
            this);
    }
    return m_vectorTiles;
}

QmlGenerateGeodatabaseParametersDictionary *
QmlGenerateOfflineMapParameterOverrides::generateGeodatabaseParameters()
{
    // Independent of the other two dictionaries: one that QML does not ask for is not created.
    if (!m_geodatabases) {
        const auto impl = m_impl;
        m_geodatabases = new QmlGenerateGeodatabaseParametersDictionary(
            [impl]() { return impl->generateGeodatabaseParameters(); },
            [impl](const QmlGenerateGeodatabaseParametersDictionary::Map &map) {
                impl->setGenerateGeodatabaseParameters(map);
            },
            this);
    }
    return m_geodatabases;
}
