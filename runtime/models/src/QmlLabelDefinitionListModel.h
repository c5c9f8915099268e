#pragma once

#include "LabelDefinitionImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlLabelDefinition;

// The label definitions of a layer, overlay or sublayer ("LabelDefinitionListModel"), made by their owner
// over its core list, with one wrapper per definition. Rows show each definition's JSON and are not written.
class QmlLabelDefinitionListModel
    : public QmlCoreListModel<QGVImpl::LabelDefinitionListImpl, QmlListModelBase>
{
    Q_OBJECT

public:
    enum Role { JsonRole = Qt::UserRole + 1 };

    QmlLabelDefinitionListModel(
        const std::shared_ptr<QGVImpl::LabelDefinitionListImpl> &list, QObject *parent);
    ~QmlLabelDefinitionListModel() override;

    // Nothing for null or without a list.
    Q_INVOKABLE void append(QmlLabelDefinition *definition);
    Q_INVOKABLE void clear();
    // The entry's registered wrapper, else a new one registered on it and owned by the script engine.
    Q_INVOKABLE QmlLabelDefinition *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlLabelDefinition *definition);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlLabelDefinition *definition) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // No role is writable.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void labelDefinitionAdded(int index);
    void labelDefinitionRemoved(int index);

protected:
    void emitAdded(int index) override { emit labelDefinitionAdded(index); }
    void emitRemoved(int index) override { emit labelDefinitionRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
