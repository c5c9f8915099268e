/*
 * Loads a preplanned map area from its portal item and fetches the items of its packages.
 * loadContent waits for the item, readData downloads its data, and readAreaData parses them into
 * the area of interest and the package ids. contentItems then needs those ids, so it answers with
 * an error until the area is loaded. It asks the portal for one item at a time and reports the
 * list through contentItemsCompleted.
 */
#include "PreplannedMapAreaImpl.h"

#include "CoreScheduler.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeometryImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemListImpl.h"
#include "PortalItemLoading.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <cmath>

namespace QGVImpl {

namespace {

// A map-area item's data is small.
constexpr qint64 pmaMaxDataBytes = 4 * 1024 * 1024;

std::shared_ptr<ErrorImpl> pmaError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// The item's "extent": [[xmin, ymin], [xmax, ymax]] in longitudes and latitudes.
std::shared_ptr<GeometryImpl> pmaItemExtent(const std::shared_ptr<PortalItemImpl> &item)
{
    // Text that is no JSON, or has no such member, ends as an empty array here, and reading past
    // its end gives undefined values, so no separate checks are needed.
    const QJsonArray extent
        = QJsonDocument::fromJson(item->toJson().toUtf8()).object().value(QStringLiteral("extent")).toArray();
    const QJsonArray low = extent.at(0).toArray();
    const QJsonArray high = extent.at(1).toArray();
    // NAN stands in for a missing number, because the usual default of 0 would pass as a real
    // coordinate.
    const double values[4] = { low.at(0).toDouble(NAN), low.at(1).toDouble(NAN), high.at(0).toDouble(NAN),
        high.at(1).toDouble(NAN) };
    // One bad number drops the whole extent: [[-10, 40], [5]] has no ymax and gives null.
    for (double value : values) {
        if (!std::isfinite(value))
            return nullptr;
    }
    // The values are longitudes and latitudes, hence 4326. [[-10, 40], [5, 50]] becomes xmin -10,
    // ymin 40, xmax 5, ymax 50.
    return std::make_shared<EnvelopeImpl>(
        values[0], values[1], values[2], values[3], std::make_shared<SpatialReferenceImpl>(4326));
}

} // namespace

PreplannedMapAreaImpl::PreplannedMapAreaImpl() = default;
PreplannedMapAreaImpl::~PreplannedMapAreaImpl() = default;

// The package list is required, though it may be empty; the area is optional. On false *error is
// set and *packageIds is empty. The error texts begin with "its" because readData puts them behind
// the item's name.
bool PreplannedMapAreaImpl::readAreaData(const QByteArray &bytes,
    std::shared_ptr<GeometryImpl> *areaOfInterest, QStringList *packageIds, QString *error)
{
    packageIds->clear();
    areaOfInterest->reset();
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("its data is no JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    const QJsonValue packages = object.value(QStringLiteral("packages"));
    if (!packages.isArray() || packages.toArray().size() > MaximumPackages) {
        *error = QStringLiteral("its data names no list of packages");
        return false;
    }
    for (const QJsonValue &entry : packages.toArray()) {
        const QString id = entry.toString();
        // Refuses numbers and other types as well as empty ids and ids above 256 characters.
        if (!entry.isString() || id.isEmpty() || id.size() > 256) {
            *error = QStringLiteral("its data names a package without an item id");
            // Drops the ids read before the bad one, so a caller never sees part of a list.
            packageIds->clear();
            return false;
        }
        packageIds->append(id);
    }
    // A missing or null area is no error: the result stays null and readData turns to the item's
    // extent. An object that is no geometry does fail.
    const QJsonValue area = object.value(QStringLiteral("areaOfInterest"));
    if (area.isObject()) {
        *areaOfInterest = GeometryImpl::fromJson(
            QString::fromUtf8(QJsonDocument(area.toObject()).toJson(QJsonDocument::Compact)));
        if (!*areaOfInterest) {
            *error = QStringLiteral("its area of interest is no geometry");
            packageIds->clear();
            return false;
        }
    }
    return true;
}

void PreplannedMapAreaImpl::loadContent(const LoadDone &done)
{
    if (!m_portalItem) {
        done(pmaError(QStringLiteral("A preplanned map area needs a portal item")));
        return;
    }
    QPointer<PreplannedMapAreaImpl> self(this);
    // The item's load has to end first, and its error becomes the error of this area.
    PortalItemLoading::whenLoaded(this, m_portalItem, [self, done](const std::shared_ptr<ErrorImpl> &error) {
        if (!self)
            return;
        if (error)
            done(error);
        else
            self->readData(done);
    });
}

void PreplannedMapAreaImpl::readData(const LoadDone &done)
{
    const auto item = m_portalItem;
    const auto portal = item->portal();
    if (!portal || item->itemId().isEmpty()) {
        done(pmaError(QStringLiteral("The preplanned map area's item has no portal")));
        return;
    }
    auto bytes = std::make_shared<QByteArray>();
    QPointer<PreplannedMapAreaImpl> self(this);
    portal->download(
        this, QStringLiteral("/content/items/%1/data").arg(PortalImpl::segment(item->itemId())),
        [bytes](const QByteArray &block) {
            // Appended before the test, so exactly 4194304 bytes are accepted and the buffer can
            // exceed that by the last block.
            bytes->append(block);
            return bytes->size() <= pmaMaxDataBytes;
        },
        [self, bytes, done, item](const std::shared_ptr<ErrorImpl> &error) {
            if (!self)
                return;
            if (error) {
                done(error);
                return;
            }
            // Parsed into locals first: when the data are refused, the members keep what they had.
            std::shared_ptr<GeometryImpl> area;
            QStringList ids;
            QString why;
            if (!readAreaData(*bytes, &area, &ids, &why)) {
                done(pmaError(
                    QStringLiteral("The map area item %1 cannot be read: %2").arg(item->itemId(), why)));
                return;
            }
            // The area in the data comes before the item's extent. Both can be missing, so a
            // loaded area may have a null area of interest.
            self->m_areaOfInterest = area ? area : pmaItemExtent(item);
            self->m_packageIds = ids;
            done(nullptr);
        });
}

std::shared_ptr<TaskWatcherImpl> PreplannedMapAreaImpl::contentItems()
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // If the area is destroyed, the posted answer no longer finishes the watcher, so this
    // connection does.
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    const QUuid taskId = watcher->taskId();
    QPointer<PreplannedMapAreaImpl> self(this);
    const auto end = [self, watcher, taskId](const std::shared_ptr<PortalItemListImpl> &items,
                         const std::shared_ptr<ErrorImpl> &error) {
        if (!self)
            return;
        // Posted so that the watcher is returned before the signals, also when the error is known
        // at once.
        CoreScheduler::post(
            self,
            [self, watcher, taskId, items, error]() {
                // The area or the request may have ended since posting; a finished watcher gets no
                // signal unless deliverCancelled() asks for it.
                if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                    return;
                if (error)
                    emit self->errorOccurred(error);
                emit self->contentItemsCompleted(taskId, items);
                watcher->finish();
            },
            taskId);
    };
    const auto portal = m_portalItem ? m_portalItem->portal() : nullptr;
    if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded || !portal) {
        end(nullptr, pmaError(QStringLiteral("The preplanned map area is not loaded")));
        return watcher;
    }
    // One item after the other, in the area's order.
    auto items = std::make_shared<PortalItemListImpl>();
    // The function is held by pointer because each step must call the next one from a later reply.
    auto next = std::make_shared<std::function<void(int)>>();
    // A copy, so the ids and their order stay the same through the whole chain even if the area is
    // loaded again.
    const QStringList ids = m_packageIds;
    // Weak, because a function owning a pointer to itself would never be freed.
    std::weak_ptr<std::function<void(int)>> weakNext = next;
    *next = [self, portal, ids, items, end, watcher, weakNext](int index) {
        // Tested before each request, so cancelling stops the chain at the next step instead of
        // fetching the remaining items.
        if (!self || watcher->isDone())
            return;
        // Reached after the last id, or at once when there are no packages, which gives an empty
        // list and no error. With two ids the steps are 0, 1 and then 2, which ends here.
        if (index >= ids.size()) {
            end(items, nullptr);
            return;
        }
        // The request keeps the chain alive until its answer.
        const auto keep = weakNext.lock();
        portal->post(self, QStringLiteral("/content/items/") + PortalImpl::segment(ids.at(index)), {},
            [portal, items, end, keep, index](
                const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
                // One failed item fails the whole list: the items fetched so far are dropped and
                // null is reported.
                if (error) {
                    end(nullptr, error);
                    return;
                }
                items->append(PortalItemImpl::fromJsonObject(answer, portal));
                (*keep)(index + 1);
            });
    };
    (*next)(0);
    // The local pointer goes away here; from then on the request under way holds the chain.
    return watcher;
}

} // namespace QGVImpl
