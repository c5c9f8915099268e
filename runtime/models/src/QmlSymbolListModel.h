#pragma once

#include "CompositeSymbolImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlSymbol;

// The symbols of a composite symbol ("SymbolListModel"), over its core list: append and get, a new wrapper
// of the symbol's kind at every get, and the frame's edits.
class QmlSymbolListModel : public QmlCoreListModel<QGVImpl::SymbolListImpl>
{
    Q_OBJECT

public:
    enum Role { SymbolRole = Qt::UserRole + 1 };

    QmlSymbolListModel(const std::shared_ptr<QGVImpl::SymbolListImpl> &list, QObject *parent);
    ~QmlSymbolListModel() override;

    // Nothing for null or without a list; the list and the symbol share the core object.
    Q_INVOKABLE void append(QmlSymbol *symbol);
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlSymbol *get(int index) const;

signals:
    void symbolAdded(int index);
    void symbolRemoved(int index);

protected:
    void emitAdded(int index) override { emit symbolAdded(index); }
    void emitRemoved(int index) override { emit symbolRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
