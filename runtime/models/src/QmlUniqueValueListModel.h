#pragma once

#include "QmlCoreListModel.h"
#include "UniqueValueRendererImpl.h"

#include <memory>

class QmlUniqueValue;

// The entries of a renderer ("UniqueValueListModel"), made by the renderer over its core list: append and
// get, a new wrapper over the shared entry at every get, and the frame's edits.
class QmlUniqueValueListModel : public QmlCoreListModel<QGVImpl::UniqueValueListImpl>
{
    Q_OBJECT

public:
    enum Role { UniqueValueRole = Qt::UserRole + 1 };

    QmlUniqueValueListModel(const std::shared_ptr<QGVImpl::UniqueValueListImpl> &list, QObject *parent);
    ~QmlUniqueValueListModel() override;

    // Nothing for null or without a list; the entry and the wrapper share the core object.
    Q_INVOKABLE void append(QmlUniqueValue *uniqueValue);
    Q_INVOKABLE void clear();
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlUniqueValue *get(int index) const;
    Q_INVOKABLE void remove(int index);

signals:
    void uniqueValueAdded(int index);
    void uniqueValueRemoved(int index);

protected:
    void emitAdded(int index) override { emit uniqueValueAdded(index); }
    void emitRemoved(int index) override { emit uniqueValueRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
