/*
 * Shows the legend entries of a core list to QML and starts the fetch that fills it. The model
 * keeps its own row list, m_rows, beside the core list, because the core changes first and
 * announces it afterwards, while Qt wants the row count to change between begin and end calls.
 * Signals from the core list therefore bring m_rows up to date inside a reset or an insertion, and
 * reads use m_rows alone. The fetch status and the last error are kept here too and have their own
 * change signals.
 */
#include "QmlLegendInfoListModel.h"

#include "ErrorImpl.h"
#include "LayerContentImpl.h"
#include "LegendInfoImpl.h"
#include "PictureMarkerSymbolImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLegendInfo.h"
#include "QmlObject.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <limits>

// Starts without a list, so the model is empty until followCoreList supplies one.
QmlLegendInfoListModel::QmlLegendInfoListModel(QObject *parent)
    : QmlLegendInfoListModel(nullptr, parent)
{ }

QmlLegendInfoListModel::QmlLegendInfoListModel(
    const std::shared_ptr<QGVImpl::LegendInfoListImpl> &list, QObject *parent)
    : QAbstractListModel(parent)
    , m_list(list)
{
    follow();
    // Insertions and removals reach countChanged through these two connections. A reset raises
    // neither signal, so code that resets the model has to emit countChanged itself.
    connect(this, &QAbstractItemModel::rowsInserted, this, &QmlLegendInfoListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &QmlLegendInfoListModel::countChanged);
    m_roles = { { NameRole, "name" }, { SymbolUrlRole, "symbolUrl" }, { SymbolWidthRole, "symbolWidth" },
        { SymbolHeightRole, "symbolHeight" }, { LayerNameRole, "layerName" },
        { LayerMinScaleRole, "layerMinScale" }, { LayerMaxScaleRole, "layerMaxScale" } };
}

QmlLegendInfoListModel::~QmlLegendInfoListModel() = default;

void QmlLegendInfoListModel::followCoreList(const std::shared_ptr<QGVImpl::LegendInfoListImpl> &list)
{
    // Following the same list again would connect every handler a second time.
    if (list == m_list)
        return;
    const int n = m_rows.size();
    beginResetModel();
    // Cuts all connections from the old list to this model. The handlers read m_list, so a late
    // signal from the old list would otherwise be applied to the rows of the new one.
    if (m_list)
        disconnect(m_list.get(), nullptr, this, nullptr);
    m_list = list;
    m_rows.clear();
    follow();
    endResetModel();
    // n is the count before the swap: going from 4 entries to an empty list emits, going from 4 to
    // another 4 does not.
    if (m_rows.size() != n)
        emit countChanged();
    // A fetch of the replaced list no longer fills these rows: it must not hold off the next one for good.
    if (m_fetchStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        m_fetchStatus = QmlEnums::TaskStatus::TaskStatusReady;
        emit fetchLegendInfosStatusChanged();
    }
}

void QmlLegendInfoListModel::follow()
{
    using List = QGVImpl::LegendInfoListImpl;
    if (!m_list)
        return;
    // No begin or end call here: the constructor has no views yet, and followCoreList has already
    // opened a reset.
    m_rows = m_list->elements();
    connect(m_list.get(), &List::cleared, this, [this]() {
        // Set while clear() runs, which has announced the removal already; a reset inside an open
        // row removal would break Qt's begin and end pairing.
        if (m_clearing)
            return;
        const int n = m_rows.size();
        beginResetModel();
        m_rows = m_list->elements();
        endResetModel();
        // A binding on count must not keep the number of entries that are gone.
        if (m_rows.size() != n)
            emit countChanged();
    });
    // The core has added the entries already: the rows follow between the begin and end calls.
    connect(m_list.get(), &List::legendInfosAdded, this, [this](int first, int last) {
        const auto now = m_list->elements();
        // The announced range must account for the whole difference. With 3 rows and a signal for
        // 3 to 4, the core must now hold 3 + 4 - 3 + 1 = 5 entries, and two rows are inserted. If
        // it holds 6, the range does not explain every new row, so the model resets instead.
        if (first < 0 || last < first || first > m_rows.size()
            || now.size() != m_rows.size() + last - first + 1) {
            beginResetModel();
            m_rows = now;
            endResetModel();
            emit countChanged();
            return;
        }
        beginInsertRows(QModelIndex(), first, last);
        m_rows = now;
        endInsertRows();
    });
    connect(m_list.get(), &List::symbolUrlChanged, this, [this](int row) {
        // The row comes from the core and may lie outside m_rows. Width and height are announced
        // with the URL because they describe the same image.
        if (row >= 0 && row < m_rows.size())
            emit dataChanged(index(row), index(row), { SymbolUrlRole, SymbolWidthRole, SymbolHeightRole });
    });
    connect(m_list.get(), &List::fetchLegendInfosCompleted, this, [this]() {
        m_fetchStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
        emit fetchLegendInfosStatusChanged();
    });
    connect(m_list.get(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlLegendInfoListModel::setError);
}

QmlError *QmlLegendInfoListModel::error() const
{
    // Without a parent: a script-owned object with a parent is never collected.
    return m_error ? javaScriptOwned(new QmlError(m_error, nullptr)) : nullptr;
}

void QmlLegendInfoListModel::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    // Null is stored as well and makes error() return null; the signal goes out either way.
    m_error = error;
    emit errorChanged();
}

QmlLegendInfo *QmlLegendInfoListModel::get(int index) const
{
    return javaScriptOwned<QmlLegendInfo>(entryAt(index));
}

QJSValue QmlLegendInfoListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    // There is no engine when the model was never exposed to script; the call then returns
    // undefined, as it does for something that is not a function.
    QJSEngine *engine = qjsEngine(this);
    if (!engine || !function.isCallable())
        return QJSValue();
    // Handing the model over must not give it to the engine's collector when no ownership was ever set.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::objectOwnership(this));
    const QJSValue model = engine->newQObject(this);
    QJSValue callback = function;
    // The count is read again on each pass, because the callback may add or remove rows.
    for (int i = 0; i < rowCount(); ++i) {
        QObject *info = get(i);
        const QJSValue value = info ? engine->newQObject(info) : QJSValue(QJSValue::NullValue);
        // The arguments are the entry, its row and the model, in the order that JavaScript's own
        // forEach uses.
        const QJSValue result = callback.callWithInstance(instance, { value, QJSValue(i), model });
        // The first callback that throws ends the loop, and its error becomes the result; later
        // rows are not visited.
        if (result.isError())
            return result;
    }
    return QJSValue();
}

QJSValue QmlLegendInfoListModel::forEach(const QJSValue &function)
{
    return forEach(function, QJSValue());
}

void QmlLegendInfoListModel::clear()
{
    const int n = m_rows.size();
    if (!m_list || n < 1)
        return;
    // The range is inclusive, so 5 rows are announced as 0 to 4. An empty model has returned
    // already, since 0 to -1 is no valid range.
    beginRemoveRows(QModelIndex(), 0, n - 1);
    m_clearing = true;
    m_list->clear();
    m_clearing = false;
    // Read back from the core instead of just emptied, so the rows match what the list really
    // holds. endRemoveRows then leads to countChanged.
    m_rows = m_list->elements();
    endRemoveRows();
}

QString QmlLegendInfoListModel::fetchLegendInfos(bool recursive)
{
    // One fetch at a time: a second call leaves the running one alone, sets the error and returns
    // the invalid task id.
    if (m_fetchStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        const QString message = operationInProgressText(QStringLiteral("fetchLegendInfos"));
        qCDebug(QML_MODEL).noquote() << Q_FUNC_INFO << message;
        setError(QmlObject::errorWithMessage(message));
        return invalidTaskId();
    }
    const auto watcher = m_list ? m_list->fetchLegendInfos(recursive) : nullptr;
    // trackTask is given the address of m_fetchStatus and a callback that emits its change signal.
    // The watcher is null when there is no list.
    const QString taskId
        = trackTask(watcher, &m_fetchStatus, [this]() { emit fetchLegendInfosStatusChanged(); });
    emit fetchLegendInfosStatusChanged();
    return taskId;
}

QString QmlLegendInfoListModel::fetchLegendInfos()
{
    return fetchLegendInfos(true);
}

bool QmlLegendInfoListModel::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

int QmlLegendInfoListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children, so a valid parent has zero.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant QmlLegendInfoListModel::data(const QModelIndex &index, int role) const
{
    // A child index or a row out of range gives a null entry, and with it an invalid QVariant.
    const auto entry = index.parent().isValid() ? nullptr : entryAt(index.row());
    if (!entry)
        return QVariant();
    const auto symbol = entry->symbol();
    // Null for other kinds of symbol and for no symbol at all.
    const auto picture = std::dynamic_pointer_cast<QGVImpl::PictureMarkerSymbolImpl>(symbol);
    auto *content = qobject_cast<QGVImpl::LayerContentImpl *>(entry->layerContent());
    // Scales are those of layers; a sublayer's entry has none.
    const auto *layer = dynamic_cast<QGVImpl::LayerImpl *>(content);
    switch (role) {
    case NameRole:
        return entry->name();
    case SymbolUrlRole:
        return symbol ? entry->symbolUrl() : QUrl();
    case SymbolWidthRole:
        // A picture symbol gives its own width, another symbol the entry's symbolWidth as a float,
        // and an entry without a symbol 0. Height follows the same order.
        return !symbol ? 0.0f : picture ? picture->width() : float(entry->symbolWidth());
    case SymbolHeightRole:
        return !symbol ? 0.0f : picture ? picture->height() : float(entry->symbolHeight());
    case LayerNameRole:
        return content ? content->name() : QString();
    case LayerMinScaleRole:
        // NaN marks that there is no scale, which 0 could not do without looking like a value. It
        // is unequal even to itself, so script has to test it with isNaN.
        return layer ? layer->minScale() : std::numeric_limits<double>::quiet_NaN();
    case LayerMaxScaleRole:
        return layer ? layer->maxScale() : std::numeric_limits<double>::quiet_NaN();
    default:
        return QVariant();
    }
}

Qt::ItemFlags QmlLegendInfoListModel::flags(const QModelIndex &index) const
{
    // Qt's model checks want nothing, or only dropping, for the invalid index.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsSelectable;
}

QHash<int, QByteArray> QmlLegendInfoListModel::roleNames() const
{
    return m_roles;
}

std::shared_ptr<QGVImpl::LegendInfoImpl> QmlLegendInfoListModel::entryAt(int row) const
{
    // The bounds check that get() and data() rely on; the shared pointer keeps the entry alive for
    // the caller even if the rows change meanwhile.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}
