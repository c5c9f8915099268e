/*
 * Loads a folder by checking that it can be read and then parsing its optional iteminfo.json into
 * a local item. loadContent sets or clears m_item before it calls done, so whoever is told of the
 * result already sees the matching item. itemFromInfo does the parsing alone and touches no cache
 * state.
 */
#include "ItemResourceCacheImpl.h"

#include "ErrorImpl.h"
#include "LocalItemImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace QGVImpl {

ItemResourceCacheImpl::ItemResourceCacheImpl() = default;

ItemResourceCacheImpl::ItemResourceCacheImpl(const QString &path)
    : m_path(path)
{ }

ItemResourceCacheImpl::~ItemResourceCacheImpl() = default;

std::shared_ptr<LocalItemImpl> ItemResourceCacheImpl::itemFromInfo(
    const QByteArray &json, const QString &path)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return nullptr;
    const QJsonObject info = document.object();
    auto item = std::make_shared<LocalItemImpl>();
    item->setPath(path);
    const QString id = info.value(QStringLiteral("id")).toString();
    // A missing, empty or non-string id leaves the item's own default in place, while the texts
    // below are set even when empty.
    if (!id.isEmpty())
        item->setItemId(id);
    item->setTitle(info.value(QStringLiteral("title")).toString());
    item->setSnippet(info.value(QStringLiteral("snippet")).toString());
    item->setDescription(info.value(QStringLiteral("description")).toString());
    QStringList tags;
    const QJsonArray tagArray = info.value(QStringLiteral("tags")).toArray();
    for (const QJsonValue &tag : tagArray) {
        // Entries that are not strings are skipped; toString would turn them into empty tags.
        if (tag.isString())
            tags.append(tag.toString());
    }
    item->setTags(tags);
    return item;
}

void ItemResourceCacheImpl::loadContent(const LoadDone &done)
{
    // Clears the item first, so a failed load does not leave one from an earlier load behind.
    const auto fail = [&done, this](const QString &reason) {
        m_item.reset();
        done(std::make_shared<ErrorImpl>(
            QStringLiteral("Failed to load the item resource cache %1: %2").arg(m_path, reason),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
    };
    if (m_path.isEmpty())
        return fail(QStringLiteral("no path"));
    const QFileInfo folder(m_path);
    if (!folder.isDir())
        return fail(QStringLiteral("no such folder"));
    if (!folder.isReadable() || !QDir(m_path).isReadable())
        return fail(QStringLiteral("the folder cannot be read"));
    QFile info(QDir(m_path).filePath(QStringLiteral("iteminfo.json")));
    if (info.exists()) {
        // Item descriptions are small; a larger file is no description.
        if (!info.open(QIODevice::ReadOnly) || info.size() > 1024 * 1024)
            return fail(QStringLiteral("iteminfo.json cannot be read"));
        m_item = itemFromInfo(info.readAll(), folder.absoluteFilePath());
        if (!m_item)
            return fail(QStringLiteral("iteminfo.json is no JSON object"));
    } else {
        // The file is optional: the load still succeeds, but without an item.
        m_item.reset();
    }
    done(nullptr);
}

} // namespace QGVImpl
