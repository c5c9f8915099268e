/*
 * Declares the QML types for overriding the parameters of single layers and tables in an offline
 * map generation. A key names the layer or table, and a dictionary maps keys to one kind of
 * parameters. The untyped dictionary base carries what QML needs for counting, listing and
 * removing, and a template adds the map type and the read-change-write cycle through two
 * functions. Three concrete classes bind the template to a parameter kind and expose lookup and
 * insertion. The overrides object owns one dictionary of each kind and supplies the functions that
 * reach the core maps.
 */
#pragma once

#include "OfflineMapTaskImpl.h"
#include "QmlEnums.h"
#include "QmlJavaScriptOwned.h"
#include "QmlObject.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QUrl>

#include <functional>
#include <memory>

class QmlError;
class QmlExportTileCacheParameters;
class QmlExportVectorTilesParameters;
class QmlGenerateGeodatabaseParameters;
class QmlLayer;
class QmlServiceFeatureTable;

// Names the layer or table of one set of per-layer parameters ("OfflineMapParametersKey").
class QmlOfflineMapParametersKey : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlLayer *initLayer READ initLayer WRITE setInitLayer NOTIFY initLayerChanged)
    Q_PROPERTY(QmlServiceFeatureTable *initTable READ initTable WRITE setInitTable NOTIFY initTableChanged)
    Q_PROPERTY(QUrl serviceUrl READ serviceUrl CONSTANT)
    Q_PROPERTY(QmlEnums::OfflineMapParametersType type READ type CONSTANT)
    Q_PROPERTY(bool empty READ empty CONSTANT)
    Q_PROPERTY(QmlError *keyError READ keyError NOTIFY keyErrorChanged)

public:
    // Delegates to the other constructor with a new core key, which QML then fills by setting
    // initLayer or initTable.
    Q_INVOKABLE explicit QmlOfflineMapParametersKey(QObject *parent = nullptr);
    QmlOfflineMapParametersKey(
        const std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl> &impl, QObject *parent);
    ~QmlOfflineMapParametersKey() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::OfflineMapParametersKeyImpl *rtOfflineMapParametersKeyImpl() const { return m_impl.get(); }
    // Gives shared ownership, which lets key lists and override maps hold the core key longer than
    // this wrapper lives.
    std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl> rtOfflineMapParametersKeyImplSP() const
    {
        return m_impl;
    }

    QmlLayer *initLayer() const;
    // Emits initLayerChanged on success or keyErrorChanged when the core key ends up empty, not
    // both. Setting the same layer again is not filtered out.
    void setInitLayer(QmlLayer *layer);
    QmlServiceFeatureTable *initTable() const;
    void setInitTable(QmlServiceFeatureTable *table);
    QUrl serviceUrl() const;
    QmlEnums::OfflineMapParametersType type() const;
    bool empty() const;
    QmlError *keyError() const;

    // Callbacks of a key list whose data is a QList of core keys.
    static int listCount(QQmlListProperty<QmlOfflineMapParametersKey> *list);
    // Returns null for a missing list or an index out of range.
    static QmlOfflineMapParametersKey *listAt(QQmlListProperty<QmlOfflineMapParametersKey> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlOfflineMapParametersKey> *list, QmlOfflineMapParametersKey *key);
    // Drops the list's shared references to the core keys; the list object itself remains.
    static void listClear(QQmlListProperty<QmlOfflineMapParametersKey> *list);

signals:
    void initLayerChanged();
    void initTableChanged();
    void keyErrorChanged();

private:
    std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl> m_impl;
    // QPointer because the layer belongs to someone else: it becomes null when the layer is
    // destroyed instead of dangling.
    QPointer<QmlLayer> m_layer;
    QPointer<QmlServiceFeatureTable> m_table;
};

// One map of parameter overrides, by key: the part that needs no value type. Every call reads the whole map
// again; the count is kept from the first read and refreshed by this dictionary's own edits.
class QmlOfflineParametersDictionary : public QmlObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit QmlOfflineParametersDictionary(QObject *parent);
    ~QmlOfflineParametersDictionary() override;

    // Not const, because the first call stores the size it reads in m_count.
    int count();
    // Rebuilds the key list on each call, so walking all n entries by index reads the map n times.
    // Returns null when the index is out of range.
    Q_INVOKABLE QmlOfflineMapParametersKey *keyAt(int index) const;
    Q_INVOKABLE bool contains(QmlOfflineMapParametersKey *key) const;
    // True only when an entry was really removed; countChanged is emitted in that case alone.
    Q_INVOKABLE bool remove(QmlOfflineMapParametersKey *key);

signals:
    void countChanged();

protected:
    using KeyImpl = std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl>;
    // The keys in map order.
    virtual QList<KeyImpl> keys() const = 0;
    // Removes the key from the map and writes it; false when it was not there.
    virtual bool erase(const KeyImpl &key) = 0;
    // The map was written with size entries.
    void written(int size);

private:
    // -1 means not read yet, which keeps an unread map apart from an empty one.
    int m_count = -1;
};

// The dictionary over a map of one kind of core parameters, whose values QML sees as Value wrappers.
template<typename Core, typename Value>
class QmlOfflineParametersDictionaryOf : public QmlOfflineParametersDictionary
{
public:
    using Map = QGVImpl::OfflineParametersMap<Core>;

    // The reader returns the map by value and the writer takes a complete map. Changing a map
    // obtained from the reader thus has no effect until it is passed to the writer.
    QmlOfflineParametersDictionaryOf(
        std::function<Map()> reader, std::function<void(const Map &)> writer, QObject *parent)
        : QmlOfflineParametersDictionary(parent)
        , m_reader(std::move(reader))
        , m_writer(std::move(writer))
    { }

protected:
    // Null when the key is null, has no core key or has no entry in the map.
    Value *valueOf(QmlOfflineMapParametersKey *key) const
    {
        if (!key || !key->rtOfflineMapParametersKeyImplSP())
            return nullptr;
        // Held in a local so that find() and end() refer to the same map. Each m_reader() call
        // yields a separate map, and iterators of different maps must not be compared.
        const Map map = m_reader();
        const auto found = map.find(key->rtOfflineMapParametersKeyImplSP());
        return found == map.end() ? nullptr : javaScriptOwned<Value>(found->second);
    }
    // Quietly does nothing without a usable key and value, so a refused insert neither writes the
    // map nor signals.
    void insertValue(QmlOfflineMapParametersKey *key, const std::shared_ptr<Core> &value)
    {
        if (!key || !key->rtOfflineMapParametersKeyImplSP() || !value)
            return;
        // Start of a read-change-write cycle on a private copy. With 2 entries a new key makes 3,
        // while an equal key leaves 2 and changes only the value.
        Map map = m_reader();
        // An equal key keeps its stored key object and takes the new value.
        map[key->rtOfflineMapParametersKeyImplSP()] = value;
        // Written before written() signals, so a countChanged handler that reads the dictionary
        // finds the new entry.
        m_writer(map);
        // Called for a replaced value too, so countChanged can be emitted while the number stays
        // the same.
        written(int(map.size()));
    }
    QList<KeyImpl> keys() const override
    {
        QList<KeyImpl> keys;
        // The range-for keeps the temporary map alive for the whole loop; only the shared key
        // pointers are copied out.
        for (const auto &entry : m_reader())
            keys.append(entry.first);
        return keys;
    }
    bool erase(const KeyImpl &key) override
    {
        Map map = m_reader();
        // A key that is not there ends the call before the write, so the core map stays untouched
        // and no signal is sent.
        if (map.erase(key) == 0)
            return false;
        m_writer(map);
        written(int(map.size()));
        return true;
    }

private:
    // Both functions are called without a check for emptiness, so the constructor must be given
    // callable ones.
    std::function<Map()> m_reader;
    std::function<void(const Map &)> m_writer;
};

// "ExportTileCacheParametersDictionary".
class QmlExportTileCacheParametersDictionary
    : public QmlOfflineParametersDictionaryOf<QGVImpl::ExportTileCacheParametersImpl,
          QmlExportTileCacheParameters>
{
    Q_OBJECT

public:
    using QmlOfflineParametersDictionaryOf::QmlOfflineParametersDictionaryOf;

    // Declared here and not in the template, because Qt's meta-object compiler does not support
    // Q_OBJECT in class templates and QML could not call the method there.
    Q_INVOKABLE QmlExportTileCacheParameters *value(QmlOfflineMapParametersKey *key) const;
    // Adds an entry or replaces the value of an equal key; a null key or null value is ignored.
    Q_INVOKABLE void insert(QmlOfflineMapParametersKey *key, QmlExportTileCacheParameters *value);
};

// "ExportVectorTilesParametersDictionary".
class QmlExportVectorTilesParametersDictionary
    : public QmlOfflineParametersDictionaryOf<QGVImpl::ExportVectorTilesParametersImpl,
          QmlExportVectorTilesParameters>
{
    Q_OBJECT

public:
    using QmlOfflineParametersDictionaryOf::QmlOfflineParametersDictionaryOf;

    Q_INVOKABLE QmlExportVectorTilesParameters *value(QmlOfflineMapParametersKey *key) const;
    Q_INVOKABLE void insert(QmlOfflineMapParametersKey *key, QmlExportVectorTilesParameters *value);
};

// "GenerateGeodatabaseParametersDictionary".
class QmlGenerateGeodatabaseParametersDictionary
    : public QmlOfflineParametersDictionaryOf<QGVImpl::GenerateGeodatabaseParametersImpl,
          QmlGenerateGeodatabaseParameters>
{
    Q_OBJECT

public:
    using QmlOfflineParametersDictionaryOf::QmlOfflineParametersDictionaryOf;

    // Forwards to valueOf(), so a missing entry gives null and not default parameters.
    Q_INVOKABLE QmlGenerateGeodatabaseParameters *value(QmlOfflineMapParametersKey *key) const;
    Q_INVOKABLE void insert(QmlOfflineMapParametersKey *key, QmlGenerateGeodatabaseParameters *value);
};

// The per-layer and per-table parameters of a generation ("GenerateOfflineMapParameterOverrides").
class QmlGenerateOfflineMapParameterOverrides : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlExportTileCacheParametersDictionary *exportTileCacheParameters READ
            exportTileCacheParameters CONSTANT)
    Q_PROPERTY(QmlExportVectorTilesParametersDictionary *exportVectorTilesParameters READ
            exportVectorTilesParameters CONSTANT)
    Q_PROPERTY(QmlGenerateGeodatabaseParametersDictionary *generateGeodatabaseParameters READ
            generateGeodatabaseParameters CONSTANT)

public:
    // Accepts a null impl and then starts with a new core object of its own.
    QmlGenerateOfflineMapParameterOverrides(
        const std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl> &impl, QObject *parent);
    ~QmlGenerateOfflineMapParameterOverrides() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::GenerateOfflineMapParameterOverridesImpl *rtGenerateOfflineMapParameterOverridesImpl() const
    {
        return m_impl.get();
    }
    // Shares the core object the dictionaries write to, so its holder works with the edits made
    // from QML.
    std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl>
    rtGenerateOfflineMapParameterOverridesImplSP() const
    {
        return m_impl;
    }

    QmlExportTileCacheParametersDictionary *exportTileCacheParameters();
    QmlExportVectorTilesParametersDictionary *exportVectorTilesParameters();
    QmlGenerateGeodatabaseParametersDictionary *generateGeodatabaseParameters();

private:
    std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl> m_impl;
    // Null until the getter is first called. The dictionary is created with this object as parent,
    // so Qt deletes it together with the overrides and no delete is needed here.
    QmlExportTileCacheParametersDictionary *m_tiles = nullptr;
    QmlExportVectorTilesParametersDictionary *m_vectorTiles = nullptr;
    QmlGenerateGeodatabaseParametersDictionary *m_geodatabases = nullptr;
};
