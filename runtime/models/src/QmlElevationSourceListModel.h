#pragma once

#include "ElevationSourceListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

class QmlElevationSource;
class QmlError;

// The elevation sources of a surface ("ElevationSourceListModel"), made by the surface over its core list.
// Rows read and write the sources' one wrappers.
class QmlElevationSourceListModel : public QmlCoreListModel<QGVImpl::ElevationSourceListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, ElevationSourceEnabledRole, ElevationSourceTypeRole };

    // An empty list gives an empty model that ignores every edit.
    QmlElevationSourceListModel(
        const std::shared_ptr<QGVImpl::ElevationSourceListImpl> &list, QObject *parent);
    ~QmlElevationSourceListModel() override;

    Q_INVOKABLE void append(QmlElevationSource *elevationSource);
    Q_INVOKABLE void clear();
    // The source's one wrapper; null outside the list.
    Q_INVOKABLE QmlElevationSource *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlElevationSource *elevationSource);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlElevationSource *elevationSource) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void elevationSourceAdded(int index);
    void elevationSourceRemoved(int index);

protected:
    void emitAdded(int index) override { emit elevationSourceAdded(index); }
    void emitRemoved(int index) override { emit elevationSourceRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
