#pragma once

#include "AnalysisOverlayListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlAnalysisOverlay;
class QmlError;

// The analysis overlays of a scene view ("AnalysisOverlayListModel"), made by the view over its core list.
// Rows read and write through the overlays' one wrappers; a wrapper the model makes is its Qt child, so it
// lives as long as the view. The role analysisOverlayVisible is writable.
class QmlAnalysisOverlayListModel : public QmlCoreListModel<QGVImpl::AnalysisOverlayListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { AnalysisOverlayVisibleRole = Qt::UserRole + 1 };

    // An empty list gives an empty model that ignores every edit.
    QmlAnalysisOverlayListModel(
        const std::shared_ptr<QGVImpl::AnalysisOverlayListImpl> &list, QObject *parent);
    ~QmlAnalysisOverlayListModel() override;

    // Nothing for null.
    Q_INVOKABLE void append(QmlAnalysisOverlay *analysisOverlay);
    Q_INVOKABLE void clear();
    // The overlay's one wrapper; null outside the list. Callable from any thread: a wrapper made in another
    // thread is moved to the model's, which becomes its parent once its event loop runs.
    Q_INVOKABLE QmlAnalysisOverlay *get(int index) const;
    Q_INVOKABLE void insert(int index, QmlAnalysisOverlay *analysisOverlay);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlAnalysisOverlay *analysisOverlay) const;
    Q_INVOKABLE int indexOf(QmlAnalysisOverlay *analysisOverlay) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void analysisOverlayAdded(int index);
    void analysisOverlayRemoved(int index);

protected:
    void emitAdded(int index) override { emit analysisOverlayAdded(index); }
    void emitRemoved(int index) override { emit analysisOverlayRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
