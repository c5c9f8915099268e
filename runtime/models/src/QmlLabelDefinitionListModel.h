#pragma once

#include "LabelDefinitionImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlError;
class QmlLabelDefinition;

// The label definitions of a layer or sublayer ("LabelDefinitionListModel"), made by their owner over its
// core list: append and get with one wrapper per definition, and the frame's edits.
class QmlLabelDefinitionListModel : public QmlCoreListModel<QGVImpl::LabelDefinitionListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { LabelDefinitionRole = Qt::UserRole + 1 };

    QmlLabelDefinitionListModel(
        const std::shared_ptr<QGVImpl::LabelDefinitionListImpl> &list, QObject *parent);
    ~QmlLabelDefinitionListModel() override;

    // Nothing for null or without a list.
    Q_INVOKABLE void append(QmlLabelDefinition *definition);
    Q_INVOKABLE void clear();
    // The entry's registered wrapper, else a new one registered on it and owned by the script engine.
    Q_INVOKABLE QmlLabelDefinition *get(int index) const;
    Q_INVOKABLE void remove(int index);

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
