/*
 * Shows a locator task's suggestions as rows with a label and relays its search settings and
 * progress to QML. The text goes in through setSearchText(); when the task reports a finished
 * suggest, completed() replaces the rows with its results and emits suggestCompleted. Views cannot
 * edit or remove rows. Without a task the model stays empty, getters return defaults and setters
 * have nothing to pass their value to.
 */
#include "QmlSuggestListModel.h"

#include "ErrorImpl.h"
#include "LocatorTaskImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSuggestParameters.h"
#include "QmlSuggestResult.h"
#include "SuggestParametersImpl.h"
#include "SuggestResultImpl.h"

QmlSuggestListModel::QmlSuggestListModel(
    const std::shared_ptr<QGVImpl::LocatorTaskImpl> &task, QObject *parent)
    : QmlListModel(parent)
    , m_task(task)
{
    addRole(LabelRole, QByteArrayLiteral("label"));
    // Covers model resets only; completed() changes rows without a reset and therefore emits
    // countChanged itself.
    connect(this, &QAbstractItemModel::modelReset, this, &QmlListModel::countChanged);
    // The role is registered before this return, so a model without a task still has its role
    // name.
    if (!m_task)
        return;
    using QGVImpl::LocatorTaskImpl;
    connect(m_task.get(), &LocatorTaskImpl::automaticSuggestCompleted, this, &QmlSuggestListModel::completed);
    connect(m_task.get(), &LocatorTaskImpl::suggestSearchTextChanged, this,
        &QmlSuggestListModel::searchTextChanged);
    connect(m_task.get(), &LocatorTaskImpl::suggestInProgressChanged, this,
        &QmlSuggestListModel::suggestInProgressChanged);
    connect(m_task.get(), &QGVImpl::ObjectImpl::errorOccurred, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) { setError(error); });
}

QmlSuggestListModel::~QmlSuggestListModel() = default;

QString QmlSuggestListModel::searchText() const
{
    return m_task ? m_task->suggestSearchText() : QString();
}

void QmlSuggestListModel::setSearchText(const QString &text)
{
    // The core task tells the change (suggestSearchTextChanged).
    if (m_task)
        m_task->setSuggestSearchText(text);
}

// Each read makes a new wrapper over the task's parameters, so two reads give different objects
// that share the same core settings.
QmlSuggestParameters *QmlSuggestListModel::suggestParameters() const
{
    if (!m_task || !m_task->suggestParameters())
        return nullptr;
    return javaScriptOwned(new QmlSuggestParameters(m_task->suggestParameters(), nullptr));
}

void QmlSuggestListModel::setSuggestParameters(QmlSuggestParameters *parameters)
{
    // Null is a valid argument and takes the parameters away from the task.
    if (m_task)
        m_task->setSuggestParameters(parameters ? parameters->rtSuggestParametersImplSP() : nullptr);
    // Emitted here on each call, without comparing old and new, unlike the search text, whose
    // change signal comes from the task.
    emit suggestParametersChanged();
}

int QmlSuggestListModel::suggestTimerThreshold() const
{
    return m_task ? m_task->suggestTimerThreshold() : 0;
}

void QmlSuggestListModel::setSuggestTimerThreshold(int milliseconds)
{
    if (m_task)
        m_task->setSuggestTimerThreshold(milliseconds);
    emit suggestTimerThresholdChanged();
}

bool QmlSuggestListModel::isSuggestInProgress() const
{
    return m_task && m_task->isSuggestInProgress();
}

QmlSuggestResult *QmlSuggestListModel::get(int index) const
{
    if (index < 0 || index >= m_results.size())
        return nullptr;
    return javaScriptOwned<QmlSuggestResult>(m_results.at(index));
}

QJSValue QmlSuggestListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlSuggestListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QVariant QmlSuggestListModel::data(const QModelIndex &index, int role) const
{
    // The held result is read directly: no wrapper per cell.
    if (index.row() < 0 || index.row() >= m_results.size() || role != LabelRole)
        return QVariant();
    const auto &result = m_results.at(index.row());
    return result ? QVariant(result->label()) : QVariant();
}

bool QmlSuggestListModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

Qt::ItemFlags QmlSuggestListModel::flags(const QModelIndex &index) const
{
    // Qt's model checks want no flags for the invalid index; the rows are not editable.
    if (!index.isValid())
        return Qt::NoItemFlags;
    // For a valid row Qt's list version gives enabled and selectable, and also marks it as having
    // no children.
    return QAbstractListModel::flags(index);
}

bool QmlSuggestListModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

QObject *QmlSuggestListModel::element(int row) const
{
    return get(row);
}

QObject *QmlSuggestListModel::wrapperForRow(int row, bool &created) const
{
    QObject *wrapper = get(row);
    created = wrapper != nullptr;
    return wrapper;
}

QVariant QmlSuggestListModel::roleValue(QObject *wrapper, int role) const
{
    // The checked cast gives null for a null or foreign wrapper, which then reads as an invalid
    // value.
    auto *result = qobject_cast<QmlSuggestResult *>(wrapper);
    return result && role == LabelRole ? QVariant(result->label()) : QVariant();
}

void QmlSuggestListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }

void QmlSuggestListModel::removeElements(int, int) { }

// Runs from a connection made only when there is a task, so m_task is used without a test. With
// five old and three new results it removes rows 0 to 4, inserts rows 0 to 2 and emits
// countChanged once; five followed by five emits none.
void QmlSuggestListModel::completed()
{
    const int before = m_results.size();
    // The guard is needed because an empty list would announce the range 0 to -1, which Qt does
    // not allow. The insertion below is guarded for the same reason.
    if (before > 0) {
        beginRemoveRows(QModelIndex(), 0, before - 1);
        m_results.clear();
        endRemoveRows();
    }
    // Taken once into a local, so the number of rows announced is the number stored.
    const auto results = m_task->suggestResults();
    if (!results.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, results.size() - 1);
        m_results = results;
        endInsertRows();
    }
    if (before != m_results.size())
        emit countChanged();
    // Last on purpose: a handler finds the new rows and count in place. It is also sent when there
    // are no results, so a script can tell an empty answer from one still pending.
    emit suggestCompleted();
}
