#pragma once

#include "ClassBreaksRendererImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlClassBreak;

// The entries of a renderer ("ClassBreakListModel"), made by the renderer over its core list: append and get,
// a new wrapper over the shared entry at every get, and the frame's edits.
class QmlClassBreakListModel : public QmlCoreListModel<QGVImpl::ClassBreakListImpl>
{
    Q_OBJECT

public:
    enum Role { ClassBreakRole = Qt::UserRole + 1 };

    QmlClassBreakListModel(const std::shared_ptr<QGVImpl::ClassBreakListImpl> &list, QObject *parent);
    ~QmlClassBreakListModel() override;

    // Nothing for null or without a list; the entry and the wrapper share the core object.
    Q_INVOKABLE void append(QmlClassBreak *classBreak);
    Q_INVOKABLE void clear();
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlClassBreak *get(int index) const;
    Q_INVOKABLE void remove(int index);

signals:
    void classBreakAdded(int index);
    void classBreakRemoved(int index);

protected:
    void emitAdded(int index) override { emit classBreakAdded(index); }
    void emitRemoved(int index) override { emit classBreakRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
