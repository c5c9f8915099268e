#include "QmlAnalysisOverlayListModel.h"

#include "QmlAnalysisOverlay.h"

#include <QThread>

QmlAnalysisOverlayListModel::QmlAnalysisOverlayListModel(
    const std::shared_ptr<QGVImpl::AnalysisOverlayListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::AnalysisOverlayListImpl::analysisOverlayAdded,
        &QGVImpl::AnalysisOverlayListImpl::analysisOverlayRemoved, parent)
{
    addRole(AnalysisOverlayRole, "analysisOverlay");
}

QmlAnalysisOverlayListModel::~QmlAnalysisOverlayListModel() = default;

void QmlAnalysisOverlayListModel::append(QmlAnalysisOverlay *overlay)
{
    if (overlay)
        appendElement(overlay->rtAnalysisOverlayImplSP());
}

QmlAnalysisOverlay *QmlAnalysisOverlayListModel::get(int index) const
{
    bool created = false;
    return static_cast<QmlAnalysisOverlay *>(wrapperForRow(index, created));
}

QObject *QmlAnalysisOverlayListModel::element(int row) const
{
    return get(row);
}

QObject *QmlAnalysisOverlayListModel::wrapperForRow(int row, bool &created) const
{
    auto *self = const_cast<QmlAnalysisOverlayListModel *>(this);
    return oneToOneWrapper<QmlAnalysisOverlay>(
        elementAt(row),
        [self](const std::shared_ptr<QGVImpl::AnalysisOverlayImpl> &impl) {
            auto *overlay = new QmlAnalysisOverlay(impl, nullptr);
            // Made on another thread, it comes to the model's before taking the model as parent.
            if (overlay->thread() != self->thread())
                overlay->moveToThread(self->thread());
            overlay->setParent(self);
            return overlay;
        },
        created);
}

QVariant QmlAnalysisOverlayListModel::roleValue(QObject *wrapper, int role) const
{
    if (role == AnalysisOverlayRole)
        return QVariant::fromValue(wrapper);
    return QVariant();
}

void QmlAnalysisOverlayListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
