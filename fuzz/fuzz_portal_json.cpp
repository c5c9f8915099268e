// A portal's answer from outside: the first byte picks the HTTP status (below 128 a success), the rest
// is the body. What reads as an object goes through every reader of the portal area: the self answer,
// a user with groups and privileges, item and group pages with their next parameters, an item, a group,
// comments, folders and helper services.
#include "FuzzSupport.h"
#include "PortalFolderImpl.h"
#include "PortalGroupImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalHelperServicesImpl.h"
#include "PortalInfoImpl.h"
#include "PortalItemCommentImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemListImpl.h"
#include "PortalJson.h"
#include "PortalPrivilegeListImpl.h"
#include "PortalQueryParametersImpl.h"
#include "PortalQueryResultSetImpl.h"
#include "PortalUserImpl.h"

#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int status = data[0] < 128 ? 200 : 400 + data[0] % 200;
    const QByteArray body(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    std::shared_ptr<ErrorImpl> error;
    const QJsonObject answer = PortalJson::read(body, status, QString(), false, &error);
    if (status >= 400 && !error)
        std::abort();
    if (error)
        return 0;

    PortalInfoImpl info(answer, nullptr);
    info.helperServices()->geocodeServiceUrls();
    info.helperServices()->toJson();
    info.featuredGroupsQueries();
    info.homePageFeaturedContentCount();
    info.created();
    info.unknownJson();
    info.portalMode();

    auto user = std::make_shared<PortalUserImpl>();
    user->adopt(answer, nullptr);
    for (const auto &privilege : user->privileges()->elements())
        privilege->typeName();
    user->role();
    user->units();
    user->tags();

    auto items = std::make_shared<PortalQueryParametersForItemsImpl>();
    items->setLimit(2);
    PortalQueryResultSetForItemsImpl itemPage(answer, items, nullptr);
    if (itemPage.totalResults() < 0
        || (itemPage.nextQueryParameters() && itemPage.nextQueryParameters()->startIndex() < 1))
        std::abort();
    for (const auto &item : itemPage.itemResults()->elements()) {
        item->size();
        item->type();
        item->toJson();
        item->averageRating();
    }
    auto groups = std::make_shared<PortalQueryParametersForGroupsImpl>();
    PortalQueryResultSetForGroupsImpl groupPage(answer, groups, nullptr);
    if (groupPage.totalResults() < 0)
        std::abort();
    for (const auto &group : groupPage.groupResults()->elements()) {
        group->sortField();
        group->tags();
    }

    const auto item = PortalItemImpl::fromJsonObject(answer, nullptr);
    item->size();
    item->typeName();
    item->unknownJson();
    PortalGroupImpl group(answer, nullptr);
    group.access();
    group.created();
    PortalFolderImpl folder(answer);
    PortalItemCommentImpl comment(answer);
    PortalHelperServicesImpl helpers(answer);
    helpers.routeServiceUrl();
    return 0;
}
