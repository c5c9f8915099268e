/*
 * Lets QML read and edit one sort field held in a shared core object, and supplies list functions
 * over a list of such objects. The setters write and emit only on a change. The list functions
 * work on the ImplList that list->data points to and treat a null one as empty; they emit nothing,
 * so an owner that must react to edits supplies its own append and clear, as QmlQueryParameters
 * does.
 */
#include "QmlOrderBy.h"

#include "OrderByImpl.h"
#include "QmlJavaScriptOwned.h"

QmlOrderBy::QmlOrderBy(QObject *parent)
    : QmlOrderBy(std::make_shared<QGVImpl::OrderByImpl>(), parent)
{ }

// A null orderBy gets a new core object, so the methods dereference m_orderBy without a test.
QmlOrderBy::QmlOrderBy(const std::shared_ptr<QGVImpl::OrderByImpl> &orderBy, QObject *parent)
    : QmlObject(parent)
    , m_orderBy(orderBy ? orderBy : std::make_shared<QGVImpl::OrderByImpl>())
{
    connectSignals();
}

QmlOrderBy::~QmlOrderBy() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOrderBy::rtObjectImplSP() const
{
    return m_orderBy;
}

QString QmlOrderBy::fieldName() const
{
    return m_orderBy->fieldName();
}

void QmlOrderBy::setFieldName(const QString &fieldName)
{
    if (m_orderBy->fieldName() == fieldName)
        return;
    m_orderBy->setFieldName(fieldName);
    emit fieldNameChanged();
}

QmlEnums::SortOrder QmlOrderBy::sortOrder() const
{
    return static_cast<QmlEnums::SortOrder>(m_orderBy->sortOrder());
}

void QmlOrderBy::setSortOrder(QmlEnums::SortOrder sortOrder)
{
    if (this->sortOrder() == sortOrder)
        return;
    m_orderBy->setSortOrder(static_cast<Qelvo::TerrikRuntime::SortOrder>(sortOrder));
    emit sortOrderChanged();
}

QGVImpl::OrderByImpl *QmlOrderBy::rtOrderByImpl()
{
    return m_orderBy.get();
}

const QGVImpl::OrderByImpl *QmlOrderBy::rtOrderByImpl() const
{
    return m_orderBy.get();
}

std::shared_ptr<QGVImpl::OrderByImpl> QmlOrderBy::rtOrderByImplSP()
{
    return m_orderBy;
}

std::shared_ptr<QGVImpl::OrderByImpl> QmlOrderBy::rtOrderByImplSP() const
{
    return m_orderBy;
}

int QmlOrderBy::listCount(QQmlListProperty<QmlOrderBy> *list)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlOrderBy *QmlOrderBy::listAt(QQmlListProperty<QmlOrderBy> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlOrderBy>(impls->at(index));
}

void QmlOrderBy::listAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // The list takes the core object and not the wrapper, so later edits through this wrapper show
    // in the list and the wrapper itself may be collected.
    if (impls && orderBy)
        impls->append(orderBy->rtOrderByImplSP());
}

void QmlOrderBy::listClear(QQmlListProperty<QmlOrderBy> *list)
{
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
