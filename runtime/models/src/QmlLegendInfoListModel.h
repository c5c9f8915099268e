#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"

#include <QAbstractListModel>
#include <QJSValue>
#include <QList>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class LegendInfoImpl;
class LegendInfoListImpl;
} // namespace QGVImpl

class QmlError;
class QmlLegendInfo;

// The legend of a layer content, a map or a scene as a list model ("LegendInfoListModel"), one row per core
// entry: its label, its symbol's image and size, and its layer. fetchLegendInfos asks the core for the
// entries again; the rows cannot be edited.
class QmlLegendInfoListModel : public QAbstractListModel, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QmlEnums::TaskStatus fetchLegendInfosStatus READ fetchLegendInfosStatus NOTIFY
            fetchLegendInfosStatusChanged)
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SymbolUrlRole,
        SymbolWidthRole,
        SymbolHeightRole,
        LayerNameRole,
        LayerMinScaleRole,
        LayerMaxScaleRole
    };

    // For registration only; a model without a list shows nothing.
    explicit QmlLegendInfoListModel(QObject *parent = nullptr);
    QmlLegendInfoListModel(const std::shared_ptr<QGVImpl::LegendInfoListImpl> &list, QObject *parent);
    ~QmlLegendInfoListModel() override;

    std::shared_ptr<QGVImpl::LegendInfoListImpl> rtLegendInfoListImplSP() const { return m_list; }
    // For an owner whose core object was replaced: the same model shows the new object's legend, in one
    // reset.
    void followCoreList(const std::shared_ptr<QGVImpl::LegendInfoListImpl> &list);

    int count() const { return rowCount(); }
    QmlEnums::TaskStatus fetchLegendInfosStatus() const { return m_fetchStatus; }
    // A new error object on every read, owned by the script engine; null without an error.
    QmlError *error() const;
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

    // A new wrapper over the entry on every call; null outside the list.
    Q_INVOKABLE QmlLegendInfo *get(int index) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);
    Q_INVOKABLE void clear();
    // Refused while a fetch runs.
    Q_INVOKABLE QString fetchLegendInfos(bool recursive);
    Q_INVOKABLE QString fetchLegendInfos();
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    QObject *qobject() override { return this; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Selectable, never editable.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void fetchLegendInfosStatusChanged();
    void errorChanged();

private:
    // Takes the list's entries as the rows and follows its changes.
    void follow();
    std::shared_ptr<QGVImpl::LegendInfoImpl> entryAt(int row) const;

    std::shared_ptr<QGVImpl::LegendInfoListImpl> m_list;
    // The rows as views were told of them: they change only between the model's begin and end calls.
    QList<std::shared_ptr<QGVImpl::LegendInfoImpl>> m_rows;
    QHash<int, QByteArray> m_roles;
    bool m_clearing = false;
    QmlEnums::TaskStatus m_fetchStatus = QmlEnums::TaskStatus::TaskStatusReady;
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
};
