/*
 * Makes the portal classes known to QML under their public names and supplies the conversion from
 * a portal item wrapper to its core object. Types that script may construct go through creatable,
 * the rest through uncreatable. A type with later additions has one entry per revision under the
 * same name.
 */
#include "QmlPortalRegistration.h"

#include "PortalItemImpl.h"
#include "QmlPortal.h"
#include "QmlPortalFolder.h"
#include "QmlPortalFolderListModel.h"
#include "QmlPortalGroup.h"
#include "QmlPortalGroupListModel.h"
#include "QmlPortalHelperServices.h"
#include "QmlPortalInfo.h"
#include "QmlPortalItem.h"
#include "QmlPortalItemComment.h"
#include "QmlPortalItemCommentListModel.h"
#include "QmlPortalItemListModel.h"
#include "QmlPortalPrivilege.h"
#include "QmlPortalPrivilegeListModel.h"
#include "QmlPortalQueryParameters.h"
#include "QmlPortalQueryParametersForGroups.h"
#include "QmlPortalQueryParametersForItems.h"
#include "QmlPortalQueryResultSetForGroups.h"
#include "QmlPortalQueryResultSetForItems.h"
#include "QmlPortalResult.h"
#include "QmlPortalUser.h"
#include "QmlRegistration.h"
#include "QmlUtility.h"

#include <QList>
#include <QUrl>

// A full specialization is an ordinary function, so its definition belongs in one source file; in
// a header it would be defined repeatedly. The wrapper is dereferenced unchecked and must not be
// null.
template<>
std::shared_ptr<QGVImpl::PortalItemImpl> toTypeImplSP<QGVImpl::PortalItemImpl, QmlPortalItem>(
    QmlPortalItem *wrapper)
{
    return wrapper->rtPortalItemImplSP();
}

void QmlPortalRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;

    // QML reads the helper services' geocoding URLs as an array.
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");

    R::creatable<QmlPortal>(uri, 0, "Portal");
    // The template argument and the number after the uri rise together, here 1 and 1; keep them
    // equal when adding a revision.
    R::creatable<QmlPortal, 1>(uri, 1, "Portal");
    R::uncreatable<QmlPortalInfo>(uri, 0, "PortalInfo");
    R::uncreatable<QmlPortalHelperServices>(uri, 0, "PortalHelperServices");
    R::uncreatable<QmlPortalHelperServices, 1>(uri, 1, "PortalHelperServices");
    R::creatable<QmlPortalUser>(uri, 0, "PortalUser");
    R::creatable<QmlPortalUser, 1>(uri, 1, "PortalUser");
    R::uncreatable<QmlPortalPrivilege>(uri, 0, "PortalPrivilege");
    R::uncreatable<QmlPortalGroup>(uri, 0, "PortalGroup");
    R::uncreatable<QmlPortalFolder>(uri, 0, "PortalFolder");
    R::uncreatable<QmlPortalItemComment>(uri, 0, "PortalItemComment");
    R::creatable<QmlPortalItem>(uri, 0, "PortalItem");
    R::creatable<QmlPortalItem, 1>(uri, 1, "PortalItem");
    // The entries for this name go 0, 1, 3, with none at 2.
    R::creatable<QmlPortalItem, 3>(uri, 3, "PortalItem");
    // This base class has no default constructor; QML makes one of the two derived types below
    // instead.
    R::uncreatable<QmlPortalQueryParameters>(uri, 0, "PortalQueryParameters");
    // Script creation uses the default constructor, which also turns on queryChanged for the item
    // criteria.
    R::creatable<QmlPortalQueryParametersForItems>(uri, 0, "PortalQueryParametersForItems");
    R::creatable<QmlPortalQueryParametersForGroups>(uri, 0, "PortalQueryParametersForGroups");
    // Both result set classes have an invokable default constructor, yet they are registered as
    // uncreatable.
    R::uncreatable<QmlPortalQueryResultSetForItems>(uri, 0, "PortalQueryResultSetForItems");
    R::uncreatable<QmlPortalQueryResultSetForGroups>(uri, 0, "PortalQueryResultSetForGroups");
    // The only name here without an entry at 0.
    R::uncreatable<QmlPortalResult>(uri, 1, "PortalResult");
    R::uncreatable<QmlPortalItemListModel>(uri, 0, "PortalItemListModel");
    R::uncreatable<QmlPortalGroupListModel>(uri, 0, "PortalGroupListModel");
    R::uncreatable<QmlPortalFolderListModel>(uri, 0, "PortalFolderListModel");
    R::uncreatable<QmlPortalItemCommentListModel>(uri, 0, "PortalItemCommentListModel");
    R::uncreatable<QmlPortalPrivilegeListModel>(uri, 0, "PortalPrivilegeListModel");
}
