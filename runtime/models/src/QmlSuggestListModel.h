#pragma once

#include "QmlListModel.h"

#include <QJSValue>
#include <QList>

#include <memory>

namespace QGVImpl {
class LocatorTaskImpl;
class SuggestResultImpl;
} // namespace QGVImpl

class QmlError;
class QmlSuggestParameters;
class QmlSuggestResult;

// The suggestions of a locator task ("SuggestListModel"), made by the task over its core task. The search
// text, parameters, threshold and in-progress flag live in the core task, which decides when to ask; the
// model replaces its rows whole at each completion the core task reports, and only then. Scripts cannot
// change the rows.
class QmlSuggestListModel : public QmlListModel
{
    Q_OBJECT

    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QmlSuggestParameters *suggestParameters READ suggestParameters WRITE setSuggestParameters
            NOTIFY suggestParametersChanged)
    Q_PROPERTY(int suggestTimerThreshold READ suggestTimerThreshold WRITE setSuggestTimerThreshold NOTIFY
            suggestTimerThresholdChanged)
    Q_PROPERTY(bool suggestInProgress READ isSuggestInProgress NOTIFY suggestInProgressChanged)
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1 };

    QmlSuggestListModel(const std::shared_ptr<QGVImpl::LocatorTaskImpl> &task, QObject *parent);
    ~QmlSuggestListModel() override;

    QString searchText() const;
    void setSearchText(const QString &text);
    // A new object over the core task's parameters on every read, owned by the script engine: a change made
    // through it changes what the task asks with.
    QmlSuggestParameters *suggestParameters() const;
    void setSuggestParameters(QmlSuggestParameters *parameters);
    int suggestTimerThreshold() const;
    void setSuggestTimerThreshold(int milliseconds);
    bool isSuggestInProgress() const;

    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlSuggestResult *get(int index) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

signals:
    void suggestCompleted();
    void searchTextChanged();
    void suggestParametersChanged();
    void suggestTimerThresholdChanged();
    void suggestInProgressChanged();

protected:
    bool hasList() const override { return true; }
    int rows() const override { return m_results.size(); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
    void removeElements(int index, int count) override;

private:
    void completed();

    QList<std::shared_ptr<QGVImpl::SuggestResultImpl>> m_results;
    std::shared_ptr<QGVImpl::LocatorTaskImpl> m_task;
};
