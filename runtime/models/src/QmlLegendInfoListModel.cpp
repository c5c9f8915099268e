#include "QmlLegendInfoListModel.h"

#include "ErrorImpl.h"
#include "LegendInfoImpl.h"
#include "QmlError.h"
#include "QmlLegendInfo.h"

#include <QQmlEngine>

QmlLegendInfoListModel::QmlLegendInfoListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

QmlLegendInfoListModel::QmlLegendInfoListModel(
    const std::shared_ptr<QGVImpl::LegendInfoListImpl> &list, QObject *parent)
    : QAbstractListModel(parent)
    , m_list(list)
{
    if (!m_list)
        return;
    // The core signals after the change is made, so the rows are announced and closed at once.
    connect(m_list.get(), &QGVImpl::LegendInfoListImpl::legendInfoAdded, this, [this](int index) {
        beginInsertRows(QModelIndex(), index, index);
        endInsertRows();
        emit countChanged();
    });
    connect(m_list.get(), &QGVImpl::LegendInfoListImpl::legendInfoRemoved, this, [this](int index) {
        beginRemoveRows(QModelIndex(), index, index);
        endRemoveRows();
        emit countChanged();
    });
    connect(m_list.get(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlLegendInfoListModel::setError);
}

QmlLegendInfoListModel::~QmlLegendInfoListModel() = default;

QmlError *QmlLegendInfoListModel::error() const
{
    return m_error ? new QmlError(m_error, const_cast<QmlLegendInfoListModel *>(this)) : nullptr;
}

void QmlLegendInfoListModel::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    m_error = error;
    emit errorChanged();
}

QmlLegendInfo *QmlLegendInfoListModel::get(int index) const
{
    const auto entry = m_list ? m_list->at(index) : nullptr;
    if (!entry)
        return nullptr;
    auto *info = new QmlLegendInfo(entry, nullptr);
    QQmlEngine::setObjectOwnership(info, QQmlEngine::JavaScriptOwnership);
    return info;
}

bool QmlLegendInfoListModel::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

int QmlLegendInfoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_list ? 0 : m_list->size();
}

QVariant QmlLegendInfoListModel::data(const QModelIndex &index, int role) const
{
    const auto entry = m_list && index.isValid() ? m_list->at(index.row()) : nullptr;
    if (!entry || role != Qt::DisplayRole)
        return QVariant();
    return entry->name();
}
