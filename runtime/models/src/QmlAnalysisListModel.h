#pragma once

#include "AnalysisListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

class QmlAnalysis;
class QmlError;

// The analyses of an overlay ("AnalysisListModel"), made by the overlay over its core list. Rows read and
// write through the analyses' one wrappers, which the model never deletes; the roles analysisVisible
// (writable) and analysisType.
class QmlAnalysisListModel : public QmlCoreListModel<QGVImpl::AnalysisListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { AnalysisVisibleRole = Qt::UserRole + 1, AnalysisTypeRole };

    // An empty list gives an empty model that ignores every edit.
    QmlAnalysisListModel(const std::shared_ptr<QGVImpl::AnalysisListImpl> &list, QObject *parent);
    ~QmlAnalysisListModel() override;

    // Nothing for null.
    Q_INVOKABLE void append(QmlAnalysis *analysis);
    Q_INVOKABLE void clear();
    // The analysis's one wrapper; null outside the list.
    Q_INVOKABLE QmlAnalysis *get(int index) const;
    Q_INVOKABLE void insert(int index, QmlAnalysis *analysis);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlAnalysis *analysis) const;
    Q_INVOKABLE int indexOf(QmlAnalysis *analysis) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void analysisAdded(int index);
    void analysisRemoved(int index);

protected:
    void emitAdded(int index) override { emit analysisAdded(index); }
    void emitRemoved(int index) override { emit analysisRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
