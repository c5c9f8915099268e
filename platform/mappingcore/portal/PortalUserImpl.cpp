/*
 * Keeps a portal user as the last JSON object received and answers its simple getters from that
 * object, while groups and privileges are rebuilt as lists with each description. The description
 * comes from fromJson(), adopt() or a load. Content operations build a path and a form, pass them
 * to send() and turn the answer into a completion signal. They need a portal and a user name
 * first. The folder and item lists are filled by the content fetches alone, not by loading.
 */
#include "PortalUserImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "PortalFolderImpl.h"
#include "PortalFolderListImpl.h"
#include "PortalGroupImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemListImpl.h"
#include "PortalJson.h"
#include "PortalPrivilegeImpl.h"
#include "PortalPrivilegeListImpl.h"
#include "PortalResultImpl.h"

#include <QJsonDocument>
#include <QPointer>

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

namespace {

// For errors this class words itself; they have no extended type, so only the message tells them
// apart.
std::shared_ptr<ErrorImpl> portalUserFailure(const QString &message)
{
    return std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

} // namespace

// The four lists are created once and later only cleared and refilled, so a caller that holds one
// sees the new content after a load or fetch.
PortalUserImpl::PortalUserImpl()
    : m_folders(std::make_shared<PortalFolderListImpl>())
    , m_groups(std::make_shared<PortalGroupListImpl>())
    , m_items(std::make_shared<PortalItemListImpl>())
    , m_privileges(std::make_shared<PortalPrivilegeListImpl>())
{
    // Queued connections find argument types by name, so the spelling here has to match the signal
    // declarations.
    qRegisterMetaType<QList<std::shared_ptr<QGVImpl::PortalResultImpl>>>(
        "QList<std::shared_ptr<QGVImpl::PortalResultImpl>>");
    qRegisterMetaType<std::shared_ptr<QGVImpl::PortalFolderImpl>>(
        "std::shared_ptr<QGVImpl::PortalFolderImpl>");
}

PortalUserImpl::~PortalUserImpl() = default;

std::shared_ptr<PortalUserImpl> PortalUserImpl::fromJson(
    const QString &json, const std::shared_ptr<PortalImpl> &portal)
{
    bool ok = false;
    const QJsonObject object = PortalJson::object(json, &ok);
    if (!ok)
        return nullptr;
    auto user = std::make_shared<PortalUserImpl>();
    // Set before describe(), which passes portal() to every group it builds. This user holds its
    // portal strongly, unlike an adopted one.
    user->m_ownPortal = portal;
    user->describe(object);
    return user;
}

void PortalUserImpl::adopt(const QJsonObject &json, const std::shared_ptr<PortalImpl> &portal)
{
    m_portal = portal;
    // portal() prefers the strong pointer, so one left from before would hide the adopted portal
    // and could keep it alive in a cycle.
    m_ownPortal.reset();
    describe(json);
    // Set only here: fromJson() leaves it false, so such a user still asks the portal when loaded.
    m_described = true;
}

void PortalUserImpl::describe(const QJsonObject &json)
{
    // Replaces the whole object instead of merging: a field missing from the new JSON is gone from
    // the getters as well.
    m_json = json;
    const QString name = PortalJson::text(json, "username");
    // The name is the exception. An answer without one keeps the name set earlier, which the
    // request paths depend on.
    if (!name.isEmpty())
        m_username = name;
    const auto portal = this->portal();
    // Cleared even when the JSON has no "groups", so a second description neither doubles the list
    // nor leaves old groups in it.
    m_groups->clear();
    const QJsonArray groups = json.value(QLatin1String("groups")).toArray();
    for (const QJsonValue &group : groups) {
        if (group.isObject())
            m_groups->append(std::make_shared<PortalGroupImpl>(group.toObject(), portal));
    }
    m_privileges->clear();
    const QJsonArray privileges = json.value(QLatin1String("privileges")).toArray();
    for (const QJsonValue &privilege : privileges) {
        if (privilege.isObject())
            m_privileges->append(std::make_shared<PortalPrivilegeImpl>(privilege.toObject()));
    }
}

std::shared_ptr<PortalImpl> PortalUserImpl::portal() const
{
    // Null when neither was set, or when the adopted portal has since been destroyed; callers have
    // to check.
    return m_ownPortal ? m_ownPortal : m_portal.lock();
}

void PortalUserImpl::setPortal(const std::shared_ptr<PortalImpl> &portal)
{
    // From here on the user keeps the portal alive, and the weak link from adopt() is dropped.
    m_ownPortal = portal;
    m_portal.reset();
}

QString PortalUserImpl::text(const char *key) const
{
    // Read from m_json at each call, so the getters follow a new description without any cached
    // values to refresh.
    return PortalJson::text(m_json, key);
}

PortalAccess PortalUserImpl::access() const
{
    return PortalJson::access(text("access"));
}

QDateTime PortalUserImpl::created() const
{
    return PortalJson::time(m_json, "created");
}

QDateTime PortalUserImpl::modified() const
{
    return PortalJson::time(m_json, "modified");
}

PortalUserRole PortalUserImpl::role() const
{
    return PortalJson::userRole(text("role"));
}

QStringList PortalUserImpl::tags() const
{
    return PortalJson::texts(m_json, "tags");
}

UnitSystem PortalUserImpl::units() const
{
    return PortalJson::units(text("units"));
}

QString PortalUserImpl::toJson() const
{
    // Writes the stored object with its unknown fields; a name given through setUsername() is not
    // written into it.
    return QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact));
}

QJsonObject PortalUserImpl::unknownJson() const
{
    // Has to stay in step with the fields this class reads: a key missing from this list is
    // reported as unknown even if a getter uses it.
    static const QStringList known = { QStringLiteral("username"), QStringLiteral("fullName"),
        QStringLiteral("email"), QStringLiteral("userDescription"), QStringLiteral("access"),
        QStringLiteral("created"), QStringLiteral("modified"), QStringLiteral("favoritesGroupId"),
        QStringLiteral("organizationId"), QStringLiteral("phone"), QStringLiteral("role"),
        QStringLiteral("tags"), QStringLiteral("thumbnailUrl"), QStringLiteral("units"),
        QStringLiteral("groups"), QStringLiteral("privileges") };
    return PortalJson::unknown(m_json, known);
}

void PortalUserImpl::loadContent(const LoadDone &done)
{
    // After adopt() the description is already there, so done runs within this call and no request
    // is made.
    if (m_described) {
        done(nullptr);
        return;
    }
    const auto portal = this->portal();
    if (!portal || m_username.isEmpty()) {
        done(portalUserFailure(QStringLiteral("A portal user needs a portal and a user name.")));
        return;
    }
    // The user may be destroyed while the portal loads or the request runs. Both callbacks check
    // for that and then return without calling done.
    QPointer<PortalUserImpl> self(this);
    // The callback holds the portal strongly, because an adopted user has only a weak pointer and
    // the portal is needed again for the request.
    portal->whenLoaded(this, [self, portal, done](const std::shared_ptr<ErrorImpl> &error) {
        if (!self)
            return;
        // A portal that fails to load makes the user's load fail with the same error, before any
        // request for the user.
        if (error) {
            done(error);
            return;
        }
        // The name is read once the portal is loaded, so a setUsername() made in the meantime
        // takes effect.
        portal->post(self, QStringLiteral("/community/users/") + PortalImpl::segment(self->m_username), {},
            [self, done](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
                if (!self)
                    return;
                // A failed request leaves the earlier description and lists untouched.
                if (!error)
                    self->describe(answer);
                done(error);
            });
    });
}

QString PortalUserImpl::contentPath() const
{
    // Evaluated for each operation, so it follows the current user name.
    return QStringLiteral("/content/users/") + PortalImpl::segment(m_username);
}

void PortalUserImpl::send(const QString &path, const QList<QPair<QString, QString>> &form, const Answer &done,
    const QList<ServiceRequest::FilePart> &files)
{
    // An empty user name is passed on as a null portal, so both missing preconditions end in the
    // same error and message.
    PortalImpl::operation(this, m_username.isEmpty() ? nullptr : portal(),
        QStringLiteral("The portal user has no portal or no user name."), path, form, done, files);
}

// With withFolders false the folder list is left alone. After fetchContent() found folders A and
// B, fetching A replaces the items, while folders() still has A and B.
void PortalUserImpl::readContent(const QJsonObject &answer, bool withFolders)
{
    const auto portal = this->portal();
    if (withFolders) {
        m_folders->clear();
        const QJsonArray folders = answer.value(QLatin1String("folders")).toArray();
        for (const QJsonValue &folder : folders) {
            if (folder.isObject())
                m_folders->append(std::make_shared<PortalFolderImpl>(folder.toObject()));
        }
    }
    m_items->clear();
    const QJsonArray items = answer.value(QLatin1String("items")).toArray();
    for (const QJsonValue &item : items) {
        if (item.isObject())
            m_items->append(PortalItemImpl::fromJsonObject(item.toObject(), portal));
    }
}

void PortalUserImpl::fetchContent()
{
    send(contentPath(), {}, [this](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
        // The lists are refilled before the signal, so its handlers see the new content. After an
        // error they still hold the previous fetch.
        if (!error)
            readContent(answer, true);
        emit fetchContentCompleted(!error);
    });
}

void PortalUserImpl::fetchContentInFolder(const QString &folderId)
{
    // Ends with the same signal as fetchContent(), so a listener cannot tell from it which of the
    // two finished.
    send(contentPath() + QLatin1Char('/') + PortalImpl::segment(folderId), {},
        [this](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (!error)
                readContent(answer, false);
            emit fetchContentCompleted(!error);
        });
}

// The common end of all adds. The form is taken by value because the item's own fields are
// appended to what the caller put in, such as "text".
void PortalUserImpl::addItem(const std::shared_ptr<PortalItemImpl> &item, QList<QPair<QString, QString>> form,
    const std::shared_ptr<PortalFolderImpl> &folder, const QList<ServiceRequest::FilePart> &files,
    const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &done)
{
    if (!item) {
        QPointer<PortalUserImpl> self(this);
        // Nothing is sent without an item, so the failure is reported through the scheduler in the
        // usual order: errorOccurred, done, then the two completion signals.
        CoreScheduler::post(this, [self, done] {
            const auto error = portalUserFailure(QStringLiteral("No portal item to add."));
            emit self->errorOccurred(error);
            if (done)
                done(error);
            emit self->addPortalItemFinished(nullptr, false);
            emit self->addPortalItemCompleted(false);
        });
        return;
    }
    form.append({ QStringLiteral("title"), item->title() });
    form.append({ QStringLiteral("type"), PortalJson::itemTypeText(item->type()) });
    form.append({ QStringLiteral("snippet"), item->snippet() });
    form.append({ QStringLiteral("description"), item->description() });
    // Lists travel as one comma-separated value: tags "road" and "map" become "road,map".
    form.append({ QStringLiteral("tags"), item->tags().join(QLatin1Char(',')) });
    form.append({ QStringLiteral("typeKeywords"), item->typeKeywords().join(QLatin1Char(',')) });
    QString path = contentPath();
    // With folder id "f1" the path ends in /f1/addItem; without a folder, or with an empty id, it
    // ends in /addItem, the root.
    if (folder && !folder->folderId().isEmpty())
        path += QLatin1Char('/') + PortalImpl::segment(folder->folderId());
    // Fetched now and captured, so a new item gets the portal that was current at the add, even if
    // setPortal() is called before the answer.
    const auto portal = this->portal();
    send(
        path + QStringLiteral("/addItem"), form,
        [this, item, portal, done](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            if (!error) {
                // Starts from the item's own JSON so its other fields survive; only "id" and
                // "owner" are replaced, with the new id and this user's name.
                QJsonObject described = QJsonDocument::fromJson(item->toJson().toUtf8()).object();
                described.insert(QStringLiteral("id"), PortalJson::text(answer, "id"));
                described.insert(QStringLiteral("owner"), m_username);
                // Done before describe(); an item that already has a portal keeps it.
                if (!item->portal())
                    item->setPortal(portal);
                item->describe(described);
            }
            // The callback comes before the signals, and by then a stored item already has its id.
            if (done)
                done(error);
            emit addPortalItemFinished(item, !error);
            emit addPortalItemCompleted(!error);
        },
        files);
}

void PortalUserImpl::addPortalItemWithJson(const std::shared_ptr<PortalItemImpl> &item, const QString &json,
    const std::shared_ptr<PortalFolderImpl> &folder)
{
    addItem(item, { { QStringLiteral("text"), json } }, folder);
}

void PortalUserImpl::addPortalItemWithJson(QObject *context, const std::shared_ptr<PortalItemImpl> &item,
    const QString &json, const std::shared_ptr<PortalFolderImpl> &folder, const QByteArray &thumbnail,
    const std::function<void(const std::shared_ptr<ErrorImpl> &error)> &done)
{
    QList<ServiceRequest::FilePart> files;
    if (!thumbnail.isEmpty()) {
        // Portals take the thumbnail as a file of the add, named by its image kind.
        const bool png = thumbnail.startsWith("\x89PNG");
        // Only PNG is recognised, by its leading bytes; other images go out with a plain name and
        // no content type.
        files.append({ QStringLiteral("thumbnail"), QString(), thumbnail,
            png ? QStringLiteral("thumbnail.png") : QStringLiteral("thumbnail"),
            png ? QStringLiteral("image/png") : QString() });
    }
    // Guards the callback alone: if the context is gone, done is skipped, but the add goes on and
    // its signals are still emitted. Unlike in addItem(), done must be callable here.
    QPointer<QObject> guard(context);
    addItem(item, { { QStringLiteral("text"), json } }, folder, files,
        [guard, done](const std::shared_ptr<ErrorImpl> &error) {
            if (guard)
                done(error);
        });
}

void PortalUserImpl::addPortalItemWithUrl(const std::shared_ptr<PortalItemImpl> &item, const QUrl &fromUrl,
    const QString &fileName, const std::shared_ptr<PortalFolderImpl> &folder)
{
    QList<QPair<QString, QString>> form;
    QList<ServiceRequest::FilePart> files;
    QString refusal;
    // On success the form and files are filled for addItem(). On refusal no request is made, and
    // the reason is reported with the signals of a failed add, naming the item so its caller can
    // recognise it.
    if (!PortalImpl::dataSource(fromUrl, fileName, &form, &files, &refusal)) {
        QPointer<PortalUserImpl> self(this);
        CoreScheduler::post(this, [self, refusal, item] {
            emit self->errorOccurred(portalUserFailure(refusal));
            emit self->addPortalItemFinished(item, false);
            emit self->addPortalItemCompleted(false);
        });
        return;
    }
    addItem(item, form, folder, files);
}

void PortalUserImpl::deletePortalItem(const std::shared_ptr<PortalItemImpl> &item)
{
    const QString id = item ? item->itemId() : QString();
    send(contentPath() + QStringLiteral("/items/%1/delete").arg(PortalImpl::segment(id)), {},
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit deletePortalItemCompleted(!error);
        });
}

void PortalUserImpl::movePortalItem(
    const std::shared_ptr<PortalItemImpl> &item, const std::shared_ptr<PortalFolderImpl> &folder)
{
    const QString id = item ? item->itemId() : QString();
    // The root folder is "/".
    const QString target = folder && !folder->folderId().isEmpty() ? folder->folderId() : QStringLiteral("/");
    // The path names the item and the form names the target: moving item "a1" to the root posts
    // folder=/ to /items/a1/move.
    send(contentPath() + QStringLiteral("/items/%1/move").arg(PortalImpl::segment(id)),
        { { QStringLiteral("folder"), target } },
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit movePortalItemCompleted(!error);
        });
}

void PortalUserImpl::movePortalItems(
    const QList<std::shared_ptr<PortalItemImpl>> &items, const std::shared_ptr<PortalFolderImpl> &folder)
{
    // Null items are dropped here, so they get no entry in the results.
    QStringList ids;
    for (const auto &item : items) {
        if (item)
            ids.append(item->itemId());
    }
    const QString target = folder && !folder->folderId().isEmpty() ? folder->folderId() : QStringLiteral("/");
    send(contentPath() + QStringLiteral("/moveItems"),
        { { QStringLiteral("items"), ids.join(QLatin1Char(',')) }, { QStringLiteral("folder"), target } },
        [this, ids](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            QList<std::shared_ptr<PortalResultImpl>> results;
            // When the whole request fails, each id sent gets a failed result with the same error,
            // so the listener still learns about every item.
            if (error) {
                for (const QString &id : ids)
                    results.append(std::make_shared<PortalResultImpl>(id, false, error));
            } else {
                // Otherwise the results follow the portal's answer, not ids: their order and
                // number are those of the answer, and single items can fail while others move.
                const QJsonArray answers = answer.value(QLatin1String("results")).toArray();
                for (const QJsonValue &value : answers) {
                    const QJsonObject result = value.toObject();
                    const bool success = PortalJson::boolean(result, "success");
                    std::shared_ptr<ErrorImpl> itemError;
                    if (!success) {
                        // A missing "error" object gives an empty message, which is replaced by a
                        // general one so a failed result has a readable reason.
                        const QJsonObject reason = result.value(QLatin1String("error")).toObject();
                        itemError = portalUserFailure(PortalJson::text(reason, "message").isEmpty()
                                ? QStringLiteral("The item was not moved.")
                                : PortalJson::text(reason, "message"));
                    }
                    results.append(std::make_shared<PortalResultImpl>(
                        PortalJson::text(result, "itemId"), success, itemError));
                }
            }
            emit movePortalItemsCompleted(results);
        });
}

void PortalUserImpl::createFolder(const QString &title)
{
    send(contentPath() + QStringLiteral("/createFolder"), { { QStringLiteral("title"), title } },
        [this](const QJsonObject &answer, const std::shared_ptr<ErrorImpl> &error) {
            // Stays null after an error, so listeners must check success before using the folder.
            std::shared_ptr<PortalFolderImpl> folder;
            if (!error)
                folder = std::make_shared<PortalFolderImpl>(answer.value(QLatin1String("folder")).toObject());
            emit createFolderCompleted(!error, folder);
        });
}

void PortalUserImpl::deleteFolder(const std::shared_ptr<PortalFolderImpl> &folder)
{
    const QString id = folder ? folder->folderId() : QString();
    // The folder id stands directly below the user's path, as in /f1/delete, whereas items are
    // addressed under /items.
    send(contentPath() + QStringLiteral("/%1/delete").arg(PortalImpl::segment(id)), {},
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit deleteFolderCompleted(!error);
        });
}

// Favorites are the items shared with one particular group. Its id comes from the user's
// description, so the user has to be described before this call.
void PortalUserImpl::addToFavorites(const std::shared_ptr<PortalItemImpl> &item)
{
    const QString id = item ? item->itemId() : QString();
    send(contentPath() + QStringLiteral("/items/%1/share").arg(PortalImpl::segment(id)),
        { { QStringLiteral("groups"), favoritesGroupId() } },
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit addToFavoritesCompleted(!error);
        });
}

void PortalUserImpl::removeFromFavorites(const std::shared_ptr<PortalItemImpl> &item)
{
    const QString id = item ? item->itemId() : QString();
    // Mirrors addToFavorites(): only the sharing with the favorites group is named in the form.
    send(contentPath() + QStringLiteral("/items/%1/unshare").arg(PortalImpl::segment(id)),
        { { QStringLiteral("groups"), favoritesGroupId() } },
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit removeFromFavoritesCompleted(!error);
        });
}

void PortalUserImpl::fetchFavoritesStatus(const std::shared_ptr<PortalItemImpl> &item)
{
    const QString id = item ? item->itemId() : QString();
    // Asks under the item's own path, not contentPath(), though send() still requires a user name.
    send(QStringLiteral("/content/items/%1/groups").arg(PortalImpl::segment(id)), {},
        [this](const QJsonObject &, const std::shared_ptr<ErrorImpl> &error) {
            emit fetchFavoritesStatusCompleted(!error);
        });
}

} // namespace QGVImpl
