/*
 * Presents a core list of analysis overlays to QML and keeps one wrapper per overlay. Everything
 * that needs a wrapper passes through get(), which reuses a live one or makes a new one and gives
 * it to the model as a Qt child. Edits take the core overlay out of the wrapper and pass it to the
 * base model. Since get() may run outside the model's thread, adopting a new wrapper can finish
 * after get() has returned.
 */
#include "QmlAnalysisOverlayListModel.h"

#include "QmlAnalysisOverlay.h"
#include "QmlError.h"

#include <QPointer>
#include <QQmlEngine>
#include <QThread>

QmlAnalysisOverlayListModel::QmlAnalysisOverlayListModel(
    const std::shared_ptr<QGVImpl::AnalysisOverlayListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::AnalysisOverlayListImpl::analysisOverlayAdded,
        &QGVImpl::AnalysisOverlayListImpl::analysisOverlayRemoved, parent)
{
    setErrorSignal(ErrorSignal::OnlyForError);
    addRole(AnalysisOverlayVisibleRole, "analysisOverlayVisible");
}

QmlAnalysisOverlayListModel::~QmlAnalysisOverlayListModel() = default;

void QmlAnalysisOverlayListModel::append(QmlAnalysisOverlay *analysisOverlay)
{
    if (analysisOverlay)
        appendElement(analysisOverlay->rtAnalysisOverlayImplSP());
}

void QmlAnalysisOverlayListModel::clear()
{
    clearElements();
}

QmlAnalysisOverlay *QmlAnalysisOverlayListModel::get(int index) const
{
    // The core list, not the model's copy of its rows: this may run in another thread than the model's.
    const auto overlay = coreList() ? coreList()->at(index) : nullptr;
    // Covers both a model without a core list and an index for which the list has no overlay.
    if (!overlay)
        return nullptr;
    // Looking for a live wrapper first is what keeps repeated calls from making a second one for
    // the same overlay.
    if (auto *existing = qobject_cast<QmlAnalysisOverlay *>(QmlObject::liveOuter(overlay)))
        return existing;
    // The constructor registers the wrapper with its overlay.
    auto *wrapper = new QmlAnalysisOverlay(overlay, nullptr);
    // The model's, not the script engine's, also before it has been adopted.
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::CppOwnership);
    // get() is const, but becoming a parent and receiving a queued call both need a non-const
    // model.
    auto *self = const_cast<QmlAnalysisOverlayListModel *>(this);
    // The wrapper was built without a parent because Qt refuses to move an object that has one to
    // another thread. The move must also start from the thread the object lives in, which is this
    // one, as it was just made here.
    if (QThread::currentThread() == thread()) {
        wrapper->setParent(self);
    } else {
        // A parent must live in the child's thread: move the wrapper first, then adopt it there. The call is
        // dropped with the model should the model go first.
        wrapper->moveToThread(thread());
        // The wrapper may be deleted before the queued call runs; the QPointer then reads null and
        // the adoption is skipped.
        QPointer<QmlAnalysisOverlay> adopted(wrapper);
        QMetaObject::invokeMethod(
            self,
            [self, adopted] {
                if (adopted)
                    adopted->setParent(self);
            },
            Qt::QueuedConnection);
    }
    return wrapper;
}

void QmlAnalysisOverlayListModel::insert(int index, QmlAnalysisOverlay *analysisOverlay)
{
    if (analysisOverlay)
        insertElement(index, analysisOverlay->rtAnalysisOverlayImplSP());
}

void QmlAnalysisOverlayListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlAnalysisOverlayListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlAnalysisOverlayListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlAnalysisOverlayListModel::contains(QmlAnalysisOverlay *analysisOverlay) const
{
    return analysisOverlay && containsElement(analysisOverlay->rtAnalysisOverlayImplSP());
}

int QmlAnalysisOverlayListModel::indexOf(QmlAnalysisOverlay *analysisOverlay) const
{
    // Gives -1 for a null overlay or a model without a core list, without searching.
    return analysisOverlay && coreList() ? coreList()->indexOf(analysisOverlay->rtAnalysisOverlayImplSP())
                                         : -1;
}

void QmlAnalysisOverlayListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlAnalysisOverlayListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlAnalysisOverlayListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlAnalysisOverlayListModel::element(int row) const
{
    return get(row);
}

QObject *QmlAnalysisOverlayListModel::wrapperForRow(int row, bool &created) const
{
    // False even when get() has just made the wrapper: it belongs to the model as a child and must
    // outlive the row access, so the base mustn't treat it as temporary.
    created = false;
    return get(row);
}

QVariant QmlAnalysisOverlayListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *overlay = static_cast<QmlAnalysisOverlay *>(wrapper);
    // Both branches are spelled as QVariant so that they share a type; an unknown role gives an
    // invalid value. The wrapper must be a non-null overlay wrapper, since the cast above checks
    // nothing.
    return role == AnalysisOverlayVisibleRole ? QVariant(overlay->visible()) : QVariant();
}

void QmlAnalysisOverlayListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *overlay = static_cast<QmlAnalysisOverlay *>(wrapper);
    // Compares before writing, so setting a visible overlay to true neither calls the setter nor
    // reports a change. Setting it to false does both, in that order, so whoever reacts to the
    // change already reads the new value.
    if (role == AnalysisOverlayVisibleRole && value.toBool() != overlay->visible()) {
        overlay->setVisible(value.toBool());
        roleChanged(index, role);
    }
}
