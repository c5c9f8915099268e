#include "QmlListModel.h"

#include "ErrorImpl.h"
#include "QmlError.h"
#include "QmlObject.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QQmlProperty>

QmlListModelBase::QmlListModelBase(QObject *parent)
    : QAbstractListModel(parent)
{ }

QmlListModelBase::~QmlListModelBase() = default;

int QmlListModelBase::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows();
}

QVariant QmlListModelBase::data(const QModelIndex &index, int role) const
{
    if (!hasList() || index.row() < 0 || index.row() >= rows() || !m_roles.contains(role))
        return QVariant();
    bool created = false;
    QObject *wrapper = wrapperForRow(index.row(), created);
    if (!wrapper)
        return QVariant();
    const QVariant value = roleValue(wrapper, role);
    if (created)
        delete wrapper;
    return value;
}

bool QmlListModelBase::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!hasList() || !index.isValid() || index.row() >= rows())
        return false;
    bool created = false;
    QObject *wrapper = wrapperForRow(index.row(), created);
    if (!wrapper)
        return false;
    if (m_roles.contains(role))
        writeRole(wrapper, index, value, role);
    if (created)
        delete wrapper;
    return true;
}

Qt::ItemFlags QmlListModelBase::flags(const QModelIndex &index) const
{
    // Qt's model checks want nothing, or only dropping, for the invalid index.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

bool QmlListModelBase::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || !isRange(row, count))
        return false;
    removeElements(row, count);
    return true;
}

QHash<int, QByteArray> QmlListModelBase::roleNames() const
{
    return m_roles;
}

QmlListModel::QmlListModel(QObject *parent)
    : QmlListModelBase(parent)
{ }

QmlListModel::~QmlListModel() = default;

QmlError *QmlListModel::error() const
{
    if (!m_error)
        return nullptr;
    // Without a parent: a JavaScript-owned object with a parent is never collected.
    auto *error = new QmlError(m_error, nullptr);
    QQmlEngine::setObjectOwnership(error, QQmlEngine::JavaScriptOwnership);
    return error;
}

void QmlListModel::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    m_error = error;
    if (error || m_errorSignal == ErrorSignal::Always)
        emit errorChanged();
}

void QmlListModelBase::roleChanged(const QModelIndex &index, int role)
{
    emit dataChanged(index, index, { role });
}

bool QmlListModelBase::isRange(int index, int count) const
{
    return hasList() && count > 0 && index >= 0 && count <= rows() - index;
}

QJSValue QmlListModelBase::forEachElement(const QJSValue &function, const QJSValue &instance)
{
    // The engine of the calling script: the model was handed to it to be called.
    QJSEngine *engine = qjsEngine(this);
    if (!engine || !function.isCallable())
        return QJSValue();
    // Handing the model over must not give it to the engine's collector when no ownership was ever set.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::objectOwnership(this));
    const QJSValue model = engine->newQObject(this);
    QJSValue callback = function;
    // The count is read again on every pass: the callback may add or remove elements.
    for (int i = 0; i < rows(); ++i) {
        QObject *wrapper = element(i);
        const QJSValue value = wrapper ? engine->newQObject(wrapper) : QJSValue(QJSValue::NullValue);
        const QJSValue result = callback.callWithInstance(instance, { value, QJSValue(i), model });
        if (result.isError())
            return result;
    }
    return QJSValue();
}

void QmlListModelBase::setElementProperty(int index, const QString &property, const QVariant &value)
{
    if (!hasList() || index < 0 || index >= rows())
        return;
    bool created = false;
    QObject *wrapper = wrapperForRow(index, created);
    if (!wrapper)
        return;
    // Object values are always written; plain ones only when they differ.
    const bool objectValue = value.canConvert(qMetaTypeId<QmlObject *>());
    if (objectValue || QQmlProperty::read(wrapper, property) != value) {
        QQmlProperty::write(wrapper, property, value);
        const QModelIndex row = this->index(index);
        emit dataChanged(row, row, {});
    }
    if (created)
        delete wrapper;
}
