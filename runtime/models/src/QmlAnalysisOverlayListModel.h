#pragma once

#include "AnalysisOverlayListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlAnalysisOverlay;

// The analysis overlays of a scene view ("AnalysisOverlayListModel"), made by the view over its core list.
// Rows read the overlays' one wrappers; the role analysisOverlay.
class QmlAnalysisOverlayListModel : public QmlCoreListModel<QGVImpl::AnalysisOverlayListImpl>
{
    Q_OBJECT

public:
    enum Role { AnalysisOverlayRole = Qt::UserRole + 1 };

    QmlAnalysisOverlayListModel(
        const std::shared_ptr<QGVImpl::AnalysisOverlayListImpl> &list, QObject *parent);
    ~QmlAnalysisOverlayListModel() override;

    // Nothing for null or without a list.
    Q_INVOKABLE void append(QmlAnalysisOverlay *overlay);
    // The overlay's wrapper, or a new one parented to the model; null outside the list.
    Q_INVOKABLE QmlAnalysisOverlay *get(int index) const;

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
