#pragma once

#include "ClassBreaksRendererImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlClassBreak;

// The class breaks of a class breaks renderer ("ClassBreakListModel"), made by the renderer over its core
// list; QML children of the renderer reach the list through append.
class QmlClassBreakListModel : public QmlCoreListModel<QGVImpl::ClassBreakListImpl, QmlListModelBase>
{
    Q_OBJECT

public:
    enum Role {
        DescriptionRole = Qt::UserRole + 1,
        LabelRole,
        MaxValueRole,
        MinValueRole,
    };

    // An empty list gives an empty model that ignores every edit.
    QmlClassBreakListModel(const std::shared_ptr<QGVImpl::ClassBreakListImpl> &list, QObject *parent);
    ~QmlClassBreakListModel() override;

    // Nothing for null or without a list; the list and the wrapper share the core object.
    Q_INVOKABLE void append(QmlClassBreak *classBreak);
    Q_INVOKABLE void clear();
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlClassBreak *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlClassBreak *classBreak);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlClassBreak *classBreak) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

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
