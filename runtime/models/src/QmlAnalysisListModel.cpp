/*
 * Presents a core list of analyses to QML as a list model. Edits from QML unwrap the analysis to
 * its core object and go to the base model's element functions, while reads go the other way, from
 * row to core object to wrapper. Role reads and writes work on the wrapper obtained through get(),
 * so model rows and script code see the same object.
 */
#include "QmlAnalysisListModel.h"

#include "QmlAnalysis.h"
#include "QmlAnalysisFactory.h"
#include "QmlError.h"

// Hands the base the list's own added and removed signals. The names given to addRole are the ones
// QML delegates use.
QmlAnalysisListModel::QmlAnalysisListModel(
    const std::shared_ptr<QGVImpl::AnalysisListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::AnalysisListImpl::analysisAdded, &QGVImpl::AnalysisListImpl::analysisRemoved, parent)
{
    setErrorSignal(ErrorSignal::OnlyForError);
    addRole(AnalysisVisibleRole, "analysisVisible");
    addRole(AnalysisTypeRole, "analysisType");
}

QmlAnalysisListModel::~QmlAnalysisListModel() = default;

void QmlAnalysisListModel::append(QmlAnalysis *analysis)
{
    // A wrapper without a core analysis is ignored just like null, so no empty entry reaches the
    // list.
    if (analysis && analysis->rtAnalysisImplSP())
        appendElement(analysis->rtAnalysisImplSP());
}

void QmlAnalysisListModel::clear()
{
    clearElements();
}

QmlAnalysis *QmlAnalysisListModel::get(int index) const
{
    return hasList() ? QmlAnalysisFactory::create(elementAt(index)) : nullptr;
}

void QmlAnalysisListModel::insert(int index, QmlAnalysis *analysis)
{
    if (analysis && analysis->rtAnalysisImplSP())
        insertElement(index, analysis->rtAnalysisImplSP());
}

void QmlAnalysisListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlAnalysisListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlAnalysisListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlAnalysisListModel::contains(QmlAnalysis *analysis) const
{
    return analysis && containsElement(analysis->rtAnalysisImplSP());
}

int QmlAnalysisListModel::indexOf(QmlAnalysis *analysis) const
{
    // The condition groups as (analysis && coreList()), so a null analysis or a model without a
    // list gives -1.
    return analysis && coreList() ? coreList()->indexOf(analysis->rtAnalysisImplSP()) : -1;
}

void QmlAnalysisListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlAnalysisListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlAnalysisListModel::forEach(const QJSValue &function)
{
    // A default QJSValue is undefined, so the function is called with no particular instance.
    return forEachElement(function, QJSValue());
}

QObject *QmlAnalysisListModel::element(int row) const
{
    return get(row);
}

QObject *QmlAnalysisListModel::wrapperForRow(int row, bool &created) const
{
    // The wrapper get() hands out stays the element's one wrapper: rows never make and delete wrappers.
    created = false;
    return get(row);
}

QVariant QmlAnalysisListModel::roleValue(QObject *wrapper, int role) const
{
    // The cast is unchecked: the wrapper must be a non-null QmlAnalysis, as get() returns for a
    // row inside the list.
    const auto *analysis = static_cast<QmlAnalysis *>(wrapper);
    switch (role) {
    case AnalysisVisibleRole:
        return analysis->visible();
    case AnalysisTypeRole:
        return static_cast<int>(analysis->analysisType());
    default:
        return QVariant();
    }
}

void QmlAnalysisListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *analysis = static_cast<QmlAnalysis *>(wrapper);
    // Writing the present value does nothing: with visible true, writing true ends here, while
    // writing false sets it and then reports the role as changed. The type role can't be written.
    // Conversion follows QVariant, so the string "false" counts as false.
    if (role == AnalysisVisibleRole && value.toBool() != analysis->visible()) {
        analysis->setVisible(value.toBool());
        roleChanged(index, role);
    }
}
