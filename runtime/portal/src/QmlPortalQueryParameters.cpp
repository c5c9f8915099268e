/*
 * Passes search criteria and paging values between QML and a shared core object, which holds the
 * values while this class adds the change signals. The scalar setters compare with the core first,
 * write it next and signal last, so a handler reads the new value and a repeated write stays
 * silent. The bounding box also follows later changes of its envelope. Derived classes choose
 * through setQueryFollows which changes announce a new query as well.
 */
#include "QmlPortalQueryParameters.h"

#include "EnvelopeImpl.h"
#include "PortalQueryParametersImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"

QmlPortalQueryParameters::QmlPortalQueryParameters(
    const std::shared_ptr<QGVImpl::PortalQueryParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    QmlObject::connectSignals();
}

QmlPortalQueryParameters::~QmlPortalQueryParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalQueryParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnvelope *QmlPortalQueryParameters::boundingBox() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->boundingBox());
}

// There is no equality check, unlike in the other setters: each write signals, even null over
// null. A null envelope passes an empty pointer to the core.
void QmlPortalQueryParameters::setBoundingBox(QmlEnvelope *envelope)
{
    std::shared_ptr<QGVImpl::EnvelopeImpl> box;
    if (envelope) {
        // Becomes null when the envelope is destroyed, so the handler can test it before use.
        QPointer<QmlEnvelope> source(envelope);
        QmlPropertyConnection::keep(
            m_impl.get(), "boundingBox", connect(envelope, &QmlObject::objectChanged, this, [this, source] {
                if (!source)
                    return;
                // Asks the envelope for its core object at each change instead of reusing the one
                // from the assignment, so a replaced core object is picked up too.
                m_impl->setBoundingBox(source->rtEnvelopeImplSP());
                emit boundingBoxChanged();
            }));
        box = envelope->rtEnvelopeImplSP();
    }
    m_impl->setBoundingBox(box);
    emit boundingBoxChanged();
}

int QmlPortalQueryParameters::limit() const
{
    return m_impl->limit();
}

void QmlPortalQueryParameters::setLimit(int limit)
{
    if (m_impl->limit() == limit)
        return;
    m_impl->setLimit(limit);
    emit limitChanged();
}

QString QmlPortalQueryParameters::query() const
{
    return m_impl->query();
}

bool QmlPortalQueryParameters::searchPublic() const
{
    return m_impl->searchPublic();
}

void QmlPortalQueryParameters::setSearchPublic(bool searchPublic)
{
    if (m_impl->searchPublic() == searchPublic)
        return;
    m_impl->setSearchPublic(searchPublic);
    emit searchPublicChanged();
}

QString QmlPortalQueryParameters::searchString() const
{
    return m_impl->searchString();
}

void QmlPortalQueryParameters::setSearchString(const QString &searchString)
{
    if (m_impl->searchString() == searchString)
        return;
    m_impl->setSearchString(searchString);
    emit searchStringChanged();
    // Passing true keeps parameters in Criteria mode, such as group searches made by QML, from
    // announcing a new query for this change.
    criterionChanged(true);
}

QString QmlPortalQueryParameters::sortField() const
{
    return m_impl->sortField();
}

void QmlPortalQueryParameters::setSortField(const QString &sortField)
{
    if (m_impl->sortField() == sortField)
        return;
    m_impl->setSortField(sortField);
    emit sortFieldChanged();
}

QmlEnums::PortalQuerySortOrder QmlPortalQueryParameters::sortOrder() const
{
    return static_cast<QmlEnums::PortalQuerySortOrder>(m_impl->sortOrder());
}

void QmlPortalQueryParameters::setSortOrder(QmlEnums::PortalQuerySortOrder sortOrder)
{
    // Compares through the getter because the core has its own enum type; the casts in both
    // directions need matching numeric values.
    if (this->sortOrder() == sortOrder)
        return;
    m_impl->setSortOrder(static_cast<Qelvo::TerrikRuntime::PortalQuerySortOrder>(sortOrder));
    emit sortOrderChanged();
}

int QmlPortalQueryParameters::startIndex() const
{
    return m_impl->startIndex();
}

void QmlPortalQueryParameters::setStartIndex(int startIndex)
{
    if (m_impl->startIndex() == startIndex)
        return;
    m_impl->setStartIndex(startIndex);
    emit startIndexChanged();
}

// In Criteria mode an owner change (false) emits queryChanged but a search string change (true)
// does not. CriteriaAndSearchString emits for both, None for neither.
void QmlPortalQueryParameters::criterionChanged(bool searchString)
{
    if (m_queryFollows == QueryFollows::CriteriaAndSearchString
        || (m_queryFollows == QueryFollows::Criteria && !searchString))
        emit queryChanged();
}
