/*
 * Adds owner and title to the base search parameters and keeps both in the core object that the
 * base already holds. A change goes to the core, then out as its own signal, then to
 * criterionChanged, which decides whether queryChanged follows.
 */
#include "QmlPortalQueryParametersForGroups.h"

#include "PortalQueryParametersImpl.h"

QmlPortalQueryParametersForGroups::QmlPortalQueryParametersForGroups(QObject *parent)
    : QmlPortalQueryParametersForGroups(
        std::make_shared<QGVImpl::PortalQueryParametersForGroupsImpl>(), parent)
{
    // Runs after the delegated constructor, so only objects made this way leave the default of
    // None; those wrapping an existing core object stay silent about the query.
    setQueryFollows(QueryFollows::Criteria);
}

QmlPortalQueryParametersForGroups::QmlPortalQueryParametersForGroups(
    const std::shared_ptr<QGVImpl::PortalQueryParametersForGroupsImpl> &impl, QObject *parent)
    : QmlPortalQueryParameters(impl, parent)
{ }

QmlPortalQueryParametersForGroups::~QmlPortalQueryParametersForGroups() = default;

QGVImpl::PortalQueryParametersForGroupsImpl *QmlPortalQueryParametersForGroups::groups() const
{
    // The unchecked downcast holds because both constructors give the base a groups core object.
    // The base's own shared_ptr keeps the raw pointer valid after the temporary is gone.
    return static_cast<QGVImpl::PortalQueryParametersForGroupsImpl *>(rtPortalQueryParametersImplSP().get());
}

std::shared_ptr<QGVImpl::PortalQueryParametersForGroupsImpl>
QmlPortalQueryParametersForGroups::rtPortalQueryParametersForGroupsImplSP() const
{
    return std::static_pointer_cast<QGVImpl::PortalQueryParametersForGroupsImpl>(
        rtPortalQueryParametersImplSP());
}

QString QmlPortalQueryParametersForGroups::owner() const
{
    return groups()->owner();
}

void QmlPortalQueryParametersForGroups::setOwner(const QString &owner)
{
    if (groups()->owner() == owner)
        return;
    groups()->setOwner(owner);
    emit ownerChanged();
    criterionChanged();
}

QString QmlPortalQueryParametersForGroups::title() const
{
    return groups()->title();
}

void QmlPortalQueryParametersForGroups::setTitle(const QString &title)
{
    if (groups()->title() == title)
        return;
    groups()->setTitle(title);
    emit titleChanged();
    criterionChanged();
}
