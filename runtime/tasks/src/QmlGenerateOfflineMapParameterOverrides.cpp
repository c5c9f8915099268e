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

QmlOfflineMapParametersKey::QmlOfflineMapParametersKey(QObject *parent)
    : QmlOfflineMapParametersKey(std::make_shared<QGVImpl::OfflineMapParametersKeyImpl>(), parent)
{ }

QmlOfflineMapParametersKey::QmlOfflineMapParametersKey(
    const std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlOfflineMapParametersKey::~QmlOfflineMapParametersKey() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapParametersKey::rtObjectImplSP() const
{
    return m_impl;
}

QmlLayer *QmlOfflineMapParametersKey::initLayer() const
{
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
    m_impl->setInitLayer(layer ? layer->rtLayerImplSP() : nullptr);
    // A layer the core cannot key is reported, not taken.
    if (m_impl->isEmpty()) {
        emit keyErrorChanged();
        return;
    }
    m_layer = layer;
    emit initLayerChanged();
}

void QmlOfflineMapParametersKey::setInitTable(QmlServiceFeatureTable *table)
{
    if (!m_impl)
        return;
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
    return m_impl ? static_cast<QmlEnums::OfflineMapParametersType>(m_impl->type())
                  : QmlEnums::OfflineMapParametersType::OfflineMapParametersTypeUnknown;
}

bool QmlOfflineMapParametersKey::empty() const
{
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
    return list->data ? static_cast<OfflineKeyList *>(list->data)->size() : 0;
}

QmlOfflineMapParametersKey *QmlOfflineMapParametersKey::listAt(
    QQmlListProperty<QmlOfflineMapParametersKey> *list, int index)
{
    const auto *keys = static_cast<OfflineKeyList *>(list->data);
    if (!keys || index < 0 || index >= keys->size())
        return nullptr;
    return javaScriptOwned<QmlOfflineMapParametersKey>(keys->at(index));
}

void QmlOfflineMapParametersKey::listAppend(
    QQmlListProperty<QmlOfflineMapParametersKey> *list, QmlOfflineMapParametersKey *key)
{
    if (list->data && key)
        static_cast<OfflineKeyList *>(list->data)->append(key->rtOfflineMapParametersKeyImplSP());
}

void QmlOfflineMapParametersKey::listClear(QQmlListProperty<QmlOfflineMapParametersKey> *list)
{
    if (list->data)
        static_cast<OfflineKeyList *>(list->data)->clear();
}

QmlExportTileCacheParametersDictionary::QmlExportTileCacheParametersDictionary(
    std::function<Map()> reader, std::function<void(const Map &)> writer, QObject *parent)
    : QmlObject(parent)
    , m_reader(std::move(reader))
    , m_writer(std::move(writer))
{ }

QmlExportTileCacheParametersDictionary::~QmlExportTileCacheParametersDictionary() = default;

int QmlExportTileCacheParametersDictionary::count()
{
    if (m_count < 0)
        m_count = int(m_reader().size());
    return m_count;
}

QmlOfflineMapParametersKey *QmlExportTileCacheParametersDictionary::keyAt(int index) const
{
    if (index < 0)
        return nullptr;
    const Map map = m_reader();
    if (index >= int(map.size()))
        return nullptr;
    return javaScriptOwned<QmlOfflineMapParametersKey>(std::next(map.begin(), index)->first);
}

QmlExportTileCacheParameters *QmlExportTileCacheParametersDictionary::value(
    QmlOfflineMapParametersKey *key) const
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return nullptr;
    const Map map = m_reader();
    const auto found = map.find(key->rtOfflineMapParametersKeyImplSP());
    return found == map.end() ? nullptr : javaScriptOwned<QmlExportTileCacheParameters>(found->second);
}

bool QmlExportTileCacheParametersDictionary::contains(QmlOfflineMapParametersKey *key) const
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return false;
    const Map map = m_reader();
    return map.find(key->rtOfflineMapParametersKeyImplSP()) != map.end();
}

void QmlExportTileCacheParametersDictionary::insert(
    QmlOfflineMapParametersKey *key, QmlExportTileCacheParameters *value)
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP() || !value
        || !value->rtExportTileCacheParametersImplSP())
        return;
    Map map = m_reader();
    // An equal key keeps its stored key object and takes the new value.
    map[key->rtOfflineMapParametersKeyImplSP()] = value->rtExportTileCacheParametersImplSP();
    updateCommonDict(map);
}

bool QmlExportTileCacheParametersDictionary::remove(QmlOfflineMapParametersKey *key)
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return false;
    Map map = m_reader();
    if (map.erase(key->rtOfflineMapParametersKeyImplSP()) == 0)
        return false;
    updateCommonDict(map);
    return true;
}

void QmlExportTileCacheParametersDictionary::updateCommonDict(const Map &map)
{
    m_writer(map);
    m_count = int(map.size());
    emit countChanged();
}

QmlExportVectorTilesParametersDictionary::QmlExportVectorTilesParametersDictionary(
    std::function<Map()> reader, std::function<void(const Map &)> writer, QObject *parent)
    : QmlObject(parent)
    , m_reader(std::move(reader))
    , m_writer(std::move(writer))
{ }

QmlExportVectorTilesParametersDictionary::~QmlExportVectorTilesParametersDictionary() = default;

int QmlExportVectorTilesParametersDictionary::count()
{
    if (m_count < 0)
        m_count = int(m_reader().size());
    return m_count;
}

QmlOfflineMapParametersKey *QmlExportVectorTilesParametersDictionary::keyAt(int index) const
{
    if (index < 0)
        return nullptr;
    const Map map = m_reader();
    if (index >= int(map.size()))
        return nullptr;
    return javaScriptOwned<QmlOfflineMapParametersKey>(std::next(map.begin(), index)->first);
}

QmlExportVectorTilesParameters *QmlExportVectorTilesParametersDictionary::value(
    QmlOfflineMapParametersKey *key) const
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return nullptr;
    const Map map = m_reader();
    const auto found = map.find(key->rtOfflineMapParametersKeyImplSP());
    return found == map.end() ? nullptr : javaScriptOwned<QmlExportVectorTilesParameters>(found->second);
}

bool QmlExportVectorTilesParametersDictionary::contains(QmlOfflineMapParametersKey *key) const
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return false;
    const Map map = m_reader();
    return map.find(key->rtOfflineMapParametersKeyImplSP()) != map.end();
}

void QmlExportVectorTilesParametersDictionary::insert(
    QmlOfflineMapParametersKey *key, QmlExportVectorTilesParameters *value)
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP() || !value
        || !value->rtExportVectorTilesParametersImplSP())
        return;
    Map map = m_reader();
    // An equal key keeps its stored key object and takes the new value.
    map[key->rtOfflineMapParametersKeyImplSP()] = value->rtExportVectorTilesParametersImplSP();
    updateCommonDict(map);
}

bool QmlExportVectorTilesParametersDictionary::remove(QmlOfflineMapParametersKey *key)
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return false;
    Map map = m_reader();
    if (map.erase(key->rtOfflineMapParametersKeyImplSP()) == 0)
        return false;
    updateCommonDict(map);
    return true;
}

void QmlExportVectorTilesParametersDictionary::updateCommonDict(const Map &map)
{
    m_writer(map);
    m_count = int(map.size());
    emit countChanged();
}

QmlGenerateGeodatabaseParametersDictionary::QmlGenerateGeodatabaseParametersDictionary(
    std::function<Map()> reader, std::function<void(const Map &)> writer, QObject *parent)
    : QmlObject(parent)
    , m_reader(std::move(reader))
    , m_writer(std::move(writer))
{ }

QmlGenerateGeodatabaseParametersDictionary::~QmlGenerateGeodatabaseParametersDictionary() = default;

int QmlGenerateGeodatabaseParametersDictionary::count()
{
    if (m_count < 0)
        m_count = int(m_reader().size());
    return m_count;
}

QmlOfflineMapParametersKey *QmlGenerateGeodatabaseParametersDictionary::keyAt(int index) const
{
    if (index < 0)
        return nullptr;
    const Map map = m_reader();
    if (index >= int(map.size()))
        return nullptr;
    return javaScriptOwned<QmlOfflineMapParametersKey>(std::next(map.begin(), index)->first);
}

QmlGenerateGeodatabaseParameters *QmlGenerateGeodatabaseParametersDictionary::value(
    QmlOfflineMapParametersKey *key) const
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return nullptr;
    const Map map = m_reader();
    const auto found = map.find(key->rtOfflineMapParametersKeyImplSP());
    return found == map.end() ? nullptr : javaScriptOwned<QmlGenerateGeodatabaseParameters>(found->second);
}

bool QmlGenerateGeodatabaseParametersDictionary::contains(QmlOfflineMapParametersKey *key) const
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return false;
    const Map map = m_reader();
    return map.find(key->rtOfflineMapParametersKeyImplSP()) != map.end();
}

void QmlGenerateGeodatabaseParametersDictionary::insert(
    QmlOfflineMapParametersKey *key, QmlGenerateGeodatabaseParameters *value)
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP() || !value
        || !value->rtGenerateGeodatabaseParametersImplSP())
        return;
    Map map = m_reader();
    // An equal key keeps its stored key object and takes the new value.
    map[key->rtOfflineMapParametersKeyImplSP()] = value->rtGenerateGeodatabaseParametersImplSP();
    updateCommonDict(map);
}

bool QmlGenerateGeodatabaseParametersDictionary::remove(QmlOfflineMapParametersKey *key)
{
    if (!key || !key->rtOfflineMapParametersKeyImplSP())
        return false;
    Map map = m_reader();
    if (map.erase(key->rtOfflineMapParametersKeyImplSP()) == 0)
        return false;
    updateCommonDict(map);
    return true;
}

void QmlGenerateGeodatabaseParametersDictionary::updateCommonDict(const Map &map)
{
    m_writer(map);
    m_count = int(map.size());
    emit countChanged();
}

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
    if (!m_tiles) {
        const auto impl = m_impl;
        m_tiles = new QmlExportTileCacheParametersDictionary(
            [impl]() { return impl->exportTileCacheParameters(); },
            [impl](const QmlExportTileCacheParametersDictionary::Map &map) {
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
