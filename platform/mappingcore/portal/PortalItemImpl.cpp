/*
 * Loads a portal item, keeps its fields and runs its operations on the portal. An item starts from
 * JSON or from a URL or id; beginLoad finds the portal, waits for it to load, requests the item
 * and passes the answer to describe, which replaces the kept JSON and the fields derived from it.
 * Loads are numbered by m_attempt, so an ending that belongs to an older attempt is ignored.
 * Operations go through send, which needs both a portal and an id, and report by a completion
 * signal. Sharing also updates "access" in the kept JSON, where access() reads it.
 */
#include "PortalItemImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "PortalGroupImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalImpl.h"
#include "PortalItemCommentImpl.h"
#include "PortalItemCommentListImpl.h"
#include "PortalJson.h"
#include "PortalUserImpl.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSaveFile>
#include <QUrlQuery>

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

namespace {

// The keys that unknownJson hands to PortalJson::unknown as known. Extend the list when a getter
// or describe starts to read another key.
const QStringList portalItemKnownKeys = { QStringLiteral("id"), QStringLiteral("title"),
    QStringLiteral("snippet"), QStringLiteral("description"), QStringLiteral("tags"),
    QStringLiteral("typeKeywords"), QStringLiteral("created"), QStringLiteral("modified"),
    QStringLiteral("owner"), QStringLiteral("access"), QStringLiteral("avgRating"),
    QStringLiteral("numRatings"), QStringLiteral("accessInformation"), QStringLiteral("type"),
    QStringLiteral("size"), QStringLiteral("commentCount"), QStringLiteral("commentsEnabled"),
    QStringLiteral("culture"), QStringLiteral("folderId"), QStringLiteral("name"),
    QStringLiteral("serviceUrl"), QStringLiteral("typeName"), QStringLiteral("viewCount"),
    QStringLiteral("accessAndUseConstraintsHtml"), QStringLiteral("thumbnailUrl"),
    QStringLiteral("termsOfUse") };

// For failures found here rather than reported by the portal, hence no extended error type.
std::shared_ptr<ErrorImpl> portalItemFailure(const QString &message)
{
    return std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// Form fields are text, so flags are sent as these words.
QString portalItemBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The lists are created once and later refilled in place, so a pointer taken from a getter stays
// the item's list across fetches.
PortalItemImpl::PortalItemImpl()
    : m_comments(std::make_shared<PortalItemCommentListImpl>())
    , m_adminGroups(std::make_shared<PortalGroupListImpl>())
    , m_memberGroups(std::make_shared<PortalGroupListImpl>())
    , m_otherGroups(std::make_shared<PortalGroupListImpl>())
{ }

PortalItemImpl::~PortalItemImpl() = default;

ItemType PortalItemImpl::itemType() const
{
    return ItemType::ItemTypePortalItem;
}

std::shared_ptr<PortalItemImpl> PortalItemImpl::fromJsonObject(
    const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal)
{
    auto item = std::make_shared<PortalItemImpl>();
    // Held weakly: an item made from a portal's answer does not keep that portal alive, and
    // portal() gives null once it is gone.
    item->m_portal = portal;
    item->describe(json);
    // Set directly, without loadStatusChanged, as nobody can be connected to the new item yet. A
    // later load() then does nothing.
    item->m_loadStatus = LoadStatus::LoadStatusLoaded;
    return item;
}

std::shared_ptr<PortalItemImpl> PortalItemImpl::fromJson(
    const QString &json, const std::shared_ptr<PortalImpl> &portal)
{
    bool ok = false;
    const QJsonObject object = PortalJson::object(json, &ok);
    if (!ok)
        return nullptr;
    auto item = std::make_shared<PortalItemImpl>();
    // Held strongly, unlike in fromJsonObject, so the item keeps its portal alive. The status
    // stays not loaded, and load() will fetch the item anew.
    item->m_ownPortal = portal;
    item->describe(object);
    return item;
}

void PortalItemImpl::describe(const QJsonObject &json)
{
    // Replaced, not merged: a key absent from the new JSON is gone for the getters that read
    // m_json.
    m_json = json;
    ItemImpl::setItemId(PortalJson::text(json, "id"));
    setTitle(PortalJson::text(json, "title"));
    setSnippet(PortalJson::text(json, "snippet"));
    setDescription(PortalJson::text(json, "description"));
    setTags(PortalJson::texts(json, "tags"));
    setAccessInformation(PortalJson::text(json, "accessInformation"));
    setTermsOfUse(PortalJson::text(json, "termsOfUse"));
    setCreated(PortalJson::time(json, "created"));
    setModified(PortalJson::time(json, "modified"));
    const QUrl thumbnail = PortalJson::url(json, "thumbnailUrl");
    // Without a usable thumbnail in the JSON, the one already set stays.
    if (thumbnail.isValid() && !thumbnail.isEmpty())
        setThumbnailUrl(thumbnail);
    m_type = PortalJson::itemType(PortalJson::text(json, "type"));
    m_typeKeywords = PortalJson::texts(json, "typeKeywords");
}

std::shared_ptr<PortalImpl> PortalItemImpl::portal() const
{
    // The owned portal wins; the weak one counts only when there is none.
    return m_ownPortal ? m_ownPortal : m_portal.lock();
}

void PortalItemImpl::setPortal(const std::shared_ptr<PortalImpl> &portal)
{
    m_ownPortal = portal;
    // Dropping the weak portal too makes setPortal(nullptr) really leave the item without one.
    m_portal.reset();
}

QString PortalItemImpl::text(const char *key) const
{
    return PortalJson::text(m_json, key);
}

int PortalItemImpl::integer(const char *key) const
{
    // Clamped before the cast, so a count of 3000000000 gives 2147483647 instead of wrapping.
    return int(qBound<qint64>(INT_MIN, PortalJson::integer(m_json, key), INT_MAX));
}

PortalAccess PortalItemImpl::access() const
{
    return PortalJson::access(text("access"));
}

float PortalItemImpl::averageRating() const
{
    return float(PortalJson::number(m_json, "avgRating"));
}

bool PortalItemImpl::commentsEnabled() const
{
    // Passes true as the fallback, where PortalInfoImpl's flag of the same name uses false.
    return PortalJson::boolean(m_json, "commentsEnabled", true);
}

qint64 PortalItemImpl::size() const
{
    // Kept at 64 bits, unlike the counts: a size of 3221225472 bytes would not fit an int.
    return PortalJson::integer(m_json, "size");
}

QString PortalItemImpl::typeName() const
{
    const QString name = text("typeName");
    // Falls back to the "type" text, the same text that describe turns into m_type.
    return name.isEmpty() ? text("type") : name;
}

QString PortalItemImpl::toJson() const
{
    // Works on a copy, so that an id taken from the item URL appears in the text while m_json
    // stays as it was.
    QJsonObject json = m_json;
    if (!itemId().isEmpty())
        json.insert(QStringLiteral("id"), itemId());
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QJsonObject PortalItemImpl::unknownJson() const
{
    return PortalJson::unknown(m_json, portalItemKnownKeys);
}

// Loading ----------------------------------------------------------------------------------------------

void PortalItemImpl::setLoadStatus(LoadStatus status)
{
    // Keeps loadStatusChanged to real changes.
    if (m_loadStatus == status)
        return;
    m_loadStatus = status;
    emit loadStatusChanged(status);
}

void PortalItemImpl::load()
{
    // A failed load is not repeated here; that takes retryLoad, which also accepts the failed
    // state.
    if (m_loadStatus == LoadStatus::LoadStatusNotLoaded)
        beginLoad();
}

void PortalItemImpl::retryLoad()
{
    if (m_loadStatus == LoadStatus::LoadStatusNotLoaded || m_loadStatus == LoadStatus::LoadStatusFailedToLoad)
        beginLoad();
}

void PortalItemImpl::cancelLoad()
{
    if (m_loadStatus != LoadStatus::LoadStatusLoading)
        return;
    // Raising the number makes the running attempt stale. If load was attempt 1, this ends as
    // attempt 2, and a late ending of attempt 1 no longer matches in endLoad. The cancelled load
    // finishes as failed, with the cancel error.
    const int attempt = ++m_attempt;
    auto error = std::make_shared<ErrorImpl>(ErrorImpl::CodeCanceled);
    CoreScheduler::post(this, [this, attempt, error] { endLoad(attempt, error); });
}

void PortalItemImpl::endLoad(int attempt, const std::shared_ptr<ErrorImpl> &error)
{
    // Both checks are needed: the number rejects endings of older attempts, and the status rejects
    // a second ending of the same one. This gives one doneLoading per attempt.
    if (attempt != m_attempt || m_loadStatus != LoadStatus::LoadStatusLoading)
        return;
    // Stored before the signals, so a slot on either of them already reads the right loadError().
    m_loadError = error;
    setLoadStatus(error ? LoadStatus::LoadStatusFailedToLoad : LoadStatus::LoadStatusLoaded);
    emit doneLoading(error);
}

void PortalItemImpl::beginLoad()
{
    // Captured by value in the callbacks below, which lets endLoad tell this attempt from a later
    // one.
    const int attempt = ++m_attempt;
    m_loadError.reset();
    setLoadStatus(LoadStatus::LoadStatusLoading);
    QPointer<PortalItemImpl> self(this);
    // The ways out of this method go through here. Posting the end, even for a failure known at
    // once, lets load() return before doneLoading is emitted; the QPointer covers an item deleted
    // in the meantime.
    const auto end = [self, attempt](const std::shared_ptr<ErrorImpl> &error) {
        if (self)
            CoreScheduler::post(self, [self, attempt, error] { self->endLoad(attempt, error); });
    };
    // A failure waiting in the scheduler ends this attempt before a portal is looked for or
    // anything is sent.
    if (auto failure = CoreScheduler::takeNextLoadFailure()) {
        end(failure);
        return;
    }
    // An item URL names the portal and the id: https://host/path/home/item.html?id=<id>.
    if (!portal() && m_url.isValid() && !m_url.isEmpty()) {
        const QString id = QUrlQuery(m_url).queryItemValue(QStringLiteral("id"));
        const int home = m_url.path().indexOf(QLatin1String("/home/"));
        // An id that is already set wins over the one in the URL.
        if (!id.isEmpty() && itemId().isEmpty())
            ItemImpl::setItemId(id);
        if (home >= 0) {
            QUrl portalUrl = m_url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
            portalUrl.setPath(m_url.path().left(home));
            m_ownPortal = std::make_shared<PortalImpl>();
            m_ownPortal->setUrl(portalUrl);
        }
    }
    const auto portal = this->portal();
    // Checked only now, since the URL may just have supplied the portal, the id or both.
    if (!portal || itemId().isEmpty()) {
        end(portalItemFailure(
            QStringLiteral("A portal item needs a portal and an item id, or an item URL.")));
        return;
    }
    // The lambda holds the portal strongly, which keeps it alive until its own load has ended. An
    // error of the portal's load becomes the item's load error.
    portal->whenLoaded(this, [self, end, portal](const std::shared_ptr<ErrorImpl> &error) {
        if (!self)
            return;
        if (error) {
            end(error);
            return;
        }
        portal->post(self, QStringLiteral("/content/items/") + PortalImpl::segment(self->itemId()), {},
            [self, end](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
                if (!self)
                    return;
                // The fields are filled before the end is posted, so slots of doneLoading see the
                // new values. After an error the old fields stay.
                if (!error)
                    self->describe(answer);
                end(error);
            });
    });
}

// Operations -------------------------------------------------------------------------------------------

void PortalItemImpl::send(const QString &path, const QList<QPair<QString, QString>> &form, const Answer &done,
    const QList<ServiceRequest::FilePart> &files)
{
    // An empty id is passed on as a null portal, so one refusal covers both missing parts. Callers
    // can therefore build their path without checking the id first.
    PortalImpl::operation(this, itemId().isEmpty() ? nullptr : portal(),
        QStringLiteral("The portal item has no portal or no item id."), path, form, done, files);
}

QString PortalItemImpl::ownerPath() const
{
    QString owner = this->owner();
    // An item whose JSON names no owner is taken to belong to the portal's signed-in user, if
    // there is one.
    if (owner.isEmpty()) {
        const auto portal = this->portal();
        if (portal && portal->portalUser())
            owner = portal->portalUser()->username();
    }
    // Both values go in by a single arg() call, so a percent sign in the owner's segment cannot be
    // mistaken for the second marker. Owner "sam" and id "42" give /content/users/sam/items/42, to
    // which callers add the operation.
    return QStringLiteral("/content/users/%1/items/%2")
        .arg(PortalImpl::segment(owner), PortalImpl::segment(itemId()));
}

void PortalItemImpl::fetchComments()
{
    send(QStringLiteral("/content/items/%1/comments").arg(PortalImpl::segment(itemId())), {},
        [this](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            // The list is cleared only once a good answer is there; a failed fetch keeps the
            // earlier comments.
            if (!error) {
                m_comments->clear();
                const QJsonArray comments = answer.value(QLatin1String("comments")).toArray();
                for (const QJsonValue &comment : comments) {
                    // Entries that are no objects are skipped, so list positions can differ from
                    // those in the answer.
                    if (comment.isObject())
                        m_comments->append(std::make_shared<PortalItemCommentImpl>(comment.toObject()));
                }
            }
            emit fetchCommentsCompleted(!error);
        });
}

void PortalItemImpl::fetchGroups()
{
    send(QStringLiteral("/content/items/%1/groups").arg(PortalImpl::segment(itemId())), {},
        [this](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (!error) {
                const auto portal = this->portal();
                // Captures by reference, which is sound only because it runs within this block. A
                // key missing from the answer leaves its list empty.
                const auto fill
                    = [&answer, &portal](const std::shared_ptr<PortalGroupListImpl> &list, const char *key) {
                          list->clear();
                          const QJsonArray groups = answer.value(QLatin1String(key)).toArray();
                          for (const QJsonValue &group : groups) {
                              if (group.isObject())
                                  list->append(std::make_shared<PortalGroupImpl>(group.toObject(), portal));
                          }
                      };
                fill(m_adminGroups, "admin");
                fill(m_memberGroups, "member");
                fill(m_otherGroups, "other");
            }
            emit fetchGroupsCompleted(!error);
        });
}

void PortalItemImpl::addRating(float rating)
{
    // QString::number ignores the locale and writes six significant digits, so 3.7f is sent as
    // "3.7" despite its inexact value as a double.
    send(QStringLiteral("/content/items/%1/addRating").arg(PortalImpl::segment(itemId())),
        { { QStringLiteral("rating"), QString::number(double(rating)) } },
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit addRatingCompleted(!error);
        });
}

void PortalItemImpl::addComment(const QString &comment)
{
    // The comment is only sent, not appended to m_comments; call fetchComments to read it back.
    send(QStringLiteral("/content/items/%1/addComment").arg(PortalImpl::segment(itemId())),
        { { QStringLiteral("comment"), comment } },
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit addCommentCompleted(!error);
        });
}

void PortalItemImpl::updateDataWithJson(const QString &text)
{
    // The JSON text travels as an ordinary form field, with no file part.
    send(ownerPath() + QStringLiteral("/update"), { { QStringLiteral("text"), text } },
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit updateDataCompleted(!error, itemId());
        });
}

void PortalItemImpl::updateDataWithUrl(const QUrl &fromUrl, const QString &fileName)
{
    QList<QPair<QString, QString>> form;
    QList<ServiceRequest::FilePart> files;
    QString refusal;
    // Fills either the form or the file parts, depending on the source, or else gives the reason
    // for refusing it.
    if (!PortalImpl::dataSource(fromUrl, fileName, &form, &files, &refusal)) {
        QPointer<PortalItemImpl> self(this);
        // Posted, so that the caller gets the signals after this method has returned, the error
        // before the completion.
        CoreScheduler::post(this, [self, refusal] {
            emit self->errorOccurred(portalItemFailure(refusal));
            emit self->updateDataCompleted(false, self->itemId());
        });
        return;
    }
    send(
        ownerPath() + QStringLiteral("/update"), form,
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit updateDataCompleted(!error, itemId());
        },
        files);
}

void PortalItemImpl::fetchData(const QString &localPath)
{
    // An item of a portal is read through the portal (its token goes only there); one described without
    // a portal keeps the plain item's way.
    const auto portal = this->portal();
    if (!portal || itemId().isEmpty() || localPath.isEmpty()) {
        ItemImpl::fetchData(localPath);
        return;
    }
    QPointer<PortalItemImpl> self(this);
    // QSaveFile writes to a temporary file and replaces the target only on commit. It is shared
    // because the block and end callbacks both use it after this method has returned.
    auto target = std::make_shared<QSaveFile>(localPath);
    // Keeps the signal order in one place: errorOccurred first, then the completion.
    const auto end = [self](const std::shared_ptr<ErrorImpl> &error) {
        if (!self)
            return;
        if (error)
            emit self->errorOccurred(error);
        emit self->fetchDataCompleted(!error);
    };
    if (!target->open(QIODevice::WriteOnly)) {
        const auto error = std::make_shared<ErrorImpl>(
            QStringLiteral("Failed to write the item's data: %1").arg(localPath),
            ExtendedErrorType::ExtendedErrorTypeFileIOError, target->errorString());
        // The open fails before any request is made, so the end is posted rather than emitted from
        // within the call.
        CoreScheduler::post(this, [end, error] { end(error); });
        return;
    }
    portal->download(
        this, QStringLiteral("/content/items/%1/data").arg(PortalImpl::segment(itemId())),
        [target](const QByteArray &block) { return target->write(block) == block.size(); },
        [end, target, localPath](const std::shared_ptr<ErrorImpl> &error) {
            // A failed fetch leaves an existing file as it was.
            if (error) {
                target->cancelWriting();
                end(error);
                return;
            }
            // Only here does the target file change. commit() also fails if an earlier write did,
            // so success is not reported before it.
            if (!target->commit()) {
                end(std::make_shared<ErrorImpl>(
                    QStringLiteral("Failed to write the item's data: %1").arg(localPath),
                    ExtendedErrorType::ExtendedErrorTypeFileIOError, target->errorString()));
                return;
            }
            end(nullptr);
        });
}

void PortalItemImpl::shareWith(bool everyone, bool organization)
{
    send(ownerPath() + QStringLiteral("/share"),
        { { QStringLiteral("everyone"), portalItemBool(everyone) },
            { QStringLiteral("org"), portalItemBool(organization) } },
        [this, everyone, organization](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            if (!error) {
                // The answer is not read for the new access, so it is derived from the request.
                // Everyone outranks the organisation: true and true give "public", false and true
                // "org", false and false "private".
                m_json.insert(QStringLiteral("access"),
                    everyone           ? QStringLiteral("public")
                        : organization ? QStringLiteral("org")
                                       : QStringLiteral("private"));
            }
            emit shareWithCompleted(!error);
        });
}

void PortalItemImpl::shareWithGroups(const QStringList &groupIds)
{
    send(ownerPath() + QStringLiteral("/share"),
        { { QStringLiteral("groups"), groupIds.join(QLatin1Char(',')) } },
        [this, groupIds](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            // A request that fails counts as failed for all the groups. One that succeeds can
            // still be partial: ids "a,b" with "notSharedWith": ["b"] report false and the list
            // ["b"].
            const QStringList failed = error ? groupIds : PortalJson::texts(answer, "notSharedWith");
            emit shareWithGroupsCompleted(!error && failed.isEmpty(), failed);
        });
}

void PortalItemImpl::unshare()
{
    // Uses /share with both flags off, as shareWith(false, false) would, but ends with its own
    // signal. Groups are not named in the form; unshareGroups handles those.
    send(ownerPath() + QStringLiteral("/share"),
        { { QStringLiteral("everyone"), QStringLiteral("false") },
            { QStringLiteral("org"), QStringLiteral("false") } },
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            if (!error)
                m_json.insert(QStringLiteral("access"), QStringLiteral("private"));
            emit unshareCompleted(!error);
        });
}

void PortalItemImpl::unshareGroups(const QStringList &groupIds)
{
    send(ownerPath() + QStringLiteral("/unshare"),
        { { QStringLiteral("groups"), groupIds.join(QLatin1Char(',')) } },
        [this, groupIds](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            // Same rule as shareWithGroups, with the ids the portal kept shared under
            // "notUnsharedFrom".
            const QStringList failed = error ? groupIds : PortalJson::texts(answer, "notUnsharedFrom");
            emit unshareGroupsCompleted(!error && failed.isEmpty(), failed);
        });
}

void PortalItemImpl::updateItemProperties()
{
    // Without a portal to write to, the plain item's refusal.
    if (!portal() || itemId().isEmpty()) {
        ItemImpl::updateItemProperties();
        return;
    }
    // Sends the current values of these fields, changed or not, with lists joined by commas.
    QList<QPair<QString, QString>> form { { QStringLiteral("title"), title() },
        { QStringLiteral("snippet"), snippet() }, { QStringLiteral("description"), description() },
        { QStringLiteral("tags"), tags().join(QLatin1Char(',')) },
        { QStringLiteral("accessInformation"), accessInformation() },
        { QStringLiteral("typeKeywords"), m_typeKeywords.join(QLatin1Char(',')) } };
    send(ownerPath() + QStringLiteral("/update"), form,
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            // The error's message goes out with the signal; on success the text is empty.
            emit updateItemPropertiesCompleted(!error, error ? error->message() : QString());
        });
}

} // namespace QGVImpl
