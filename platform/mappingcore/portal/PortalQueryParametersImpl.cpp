/*
 * Turns search settings into the form fields of a portal search. The base class's form() calls the
 * virtual query(), in which the item and group classes join their own criteria to the shared
 * search string, and then adds paging, sorting and the bounding box. Each page() makes a separate
 * object with the same settings and another start index, leaving the current one untouched.
 */
#include "PortalQueryParametersImpl.h"

#include "EnvelopeImpl.h"
#include "PortalJson.h"

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

PortalQueryParametersImpl::PortalQueryParametersImpl() = default;

PortalQueryParametersImpl::~PortalQueryParametersImpl() = default;

// Carries the shared settings over for page(); a setting added to this class must be added here
// too, or later pages lose it. The bounding box itself is not cloned: both objects point to the
// same envelope.
void PortalQueryParametersImpl::copyFrom(const PortalQueryParametersImpl &other)
{
    m_boundingBox = other.m_boundingBox;
    m_limit = other.m_limit;
    m_searchPublic = other.m_searchPublic;
    m_searchString = other.m_searchString;
    m_sortField = other.m_sortField;
    m_sortOrder = other.m_sortOrder;
    m_startIndex = other.m_startIndex;
}

QString PortalQueryParametersImpl::quoted(const QString &value)
{
    QString escaped = value;
    // Backslashes go first; otherwise those added before quotes would be doubled in turn. The
    // value a"b becomes "a\"b".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The search string goes in as written, without quoting, so query syntax in it keeps its meaning.
QStringList PortalQueryParametersImpl::criteria() const
{
    return m_searchString.isEmpty() ? QStringList() : QStringList { m_searchString };
}

ServiceRequest::Form PortalQueryParametersImpl::form(const QString &organizationId) const
{
    QString q = query();
    // An empty organizationId adds no criterion. With an empty query the orgid criterion stands
    // alone, with no leading AND.
    if (!m_searchPublic && !organizationId.isEmpty()) {
        const QString org = QStringLiteral("orgid:") + quoted(organizationId);
        q = q.isEmpty() ? org : q + QStringLiteral(" AND ") + org;
    }
    ServiceRequest::Form form;
    form.append(qMakePair(QStringLiteral("q"), q));
    form.append(qMakePair(QStringLiteral("start"), QString::number(m_startIndex)));
    form.append(qMakePair(QStringLiteral("num"), QString::number(m_limit)));
    if (!m_sortField.isEmpty())
        form.append(qMakePair(QStringLiteral("sortField"), m_sortField));
    form.append(qMakePair(QStringLiteral("sortOrder"),
        m_sortOrder == PortalQuerySortOrder::PortalQuerySortOrderDescending ? QStringLiteral("desc")
                                                                            : QStringLiteral("asc")));
    if (m_boundingBox && !m_boundingBox->isEmpty()) {
        // 17 significant digits let each double be read back as the same value.
        form.append(qMakePair(QStringLiteral("bbox"),
            QStringLiteral("%1,%2,%3,%4")
                .arg(m_boundingBox->xMin(), 0, 'g', 17)
                .arg(m_boundingBox->yMin(), 0, 'g', 17)
                .arg(m_boundingBox->xMax(), 0, 'g', 17)
                .arg(m_boundingBox->yMax(), 0, 'g', 17)));
    }
    return form;
}

PortalQueryParametersForItemsImpl::PortalQueryParametersForItemsImpl() = default;

PortalQueryParametersForItemsImpl::~PortalQueryParametersForItemsImpl() = default;

QString PortalQueryParametersForItemsImpl::query() const
{
    QStringList parts = criteria();
    if (!m_owner.isEmpty())
        parts.append(QStringLiteral("owner:") + quoted(m_owner));
    if (!m_groupId.isEmpty())
        parts.append(QStringLiteral("group:") + quoted(m_groupId));
    if (!m_itemId.isEmpty())
        parts.append(QStringLiteral("id:") + quoted(m_itemId));
    // The types are alternatives, so they are joined with OR, and the brackets keep them together
    // among the AND criteria: owner:"x" AND (type:"Web Map" OR type:"B"). Types without a text are
    // skipped; if none is left, the brackets are left out too.
    QStringList types;
    for (PortalItemType type : m_types) {
        const QString text = PortalJson::itemTypeText(type);
        if (!text.isEmpty())
            types.append(QStringLiteral("type:") + quoted(text));
    }
    if (!types.isEmpty())
        parts.append(QLatin1Char('(') + types.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    return parts.join(QStringLiteral(" AND "));
}

// Counting starts at 1 by default, so with a limit of 10 the second page is page(11). Fields of
// this class are copied here, as copyFrom() knows only the base class's.
std::shared_ptr<PortalQueryParametersForItemsImpl> PortalQueryParametersForItemsImpl::page(
    int startIndex) const
{
    auto next = std::make_shared<PortalQueryParametersForItemsImpl>();
    next->copyFrom(*this);
    next->m_groupId = m_groupId;
    next->m_itemId = m_itemId;
    next->m_owner = m_owner;
    next->m_types = m_types;
    next->setStartIndex(startIndex);
    return next;
}

PortalQueryParametersForGroupsImpl::PortalQueryParametersForGroupsImpl() = default;

PortalQueryParametersForGroupsImpl::~PortalQueryParametersForGroupsImpl() = default;

QString PortalQueryParametersForGroupsImpl::query() const
{
    QStringList parts = criteria();
    if (!m_owner.isEmpty())
        parts.append(QStringLiteral("owner:") + quoted(m_owner));
    if (!m_title.isEmpty())
        parts.append(QStringLiteral("title:") + quoted(m_title));
    return parts.join(QStringLiteral(" AND "));
}

// As for items, a criterion added to this class must also be copied here, or the following pages
// would search for something else.
std::shared_ptr<PortalQueryParametersForGroupsImpl> PortalQueryParametersForGroupsImpl::page(
    int startIndex) const
{
    auto next = std::make_shared<PortalQueryParametersForGroupsImpl>();
    next->copyFrom(*this);
    next->m_owner = m_owner;
    next->m_title = m_title;
    next->setStartIndex(startIndex);
    return next;
}

} // namespace QGVImpl
