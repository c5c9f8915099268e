#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"

#include <QAbstractListModel>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class LegendInfoListImpl;
} // namespace QGVImpl

class QmlError;
class QmlLegendInfo;

// The legend of a layer content as a list model ("LegendInfoListModel"), one row per core entry.
class QmlLegendInfoListModel : public QAbstractListModel, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchLegendInfosStatus READ fetchLegendInfosStatus NOTIFY
            fetchLegendInfosStatusChanged)
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    // For registration only; a model without a list shows nothing.
    explicit QmlLegendInfoListModel(QObject *parent = nullptr);
    QmlLegendInfoListModel(const std::shared_ptr<QGVImpl::LegendInfoListImpl> &list, QObject *parent);
    ~QmlLegendInfoListModel() override;

    std::shared_ptr<QGVImpl::LegendInfoListImpl> rtLegendInfoListImplSP() const { return m_list; }

    int count() const { return rowCount(); }
    QmlEnums::TaskStatus fetchLegendInfosStatus() const { return m_fetchStatus; }
    QmlError *error() const;
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

    // A new wrapper over the entry on every call; null outside the list.
    Q_INVOKABLE QmlLegendInfo *get(int index) const;
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    QObject *qobject() override { return this; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void countChanged();
    void fetchLegendInfosStatusChanged();
    void errorChanged();

private:
    std::shared_ptr<QGVImpl::LegendInfoListImpl> m_list;
    QmlEnums::TaskStatus m_fetchStatus = QmlEnums::TaskStatus::TaskStatusReady;
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
};
