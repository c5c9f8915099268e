/*
 * Converts a vector tile style to and from JSON. The text methods wrap the object methods, so both
 * forms follow the same rules, and a style nested in another description needs no text step.
 */
#include "VectorTileStyleImpl.h"

#include <QJsonDocument>

namespace QGVImpl {

VectorTileStyleImpl::VectorTileStyleImpl() = default;

VectorTileStyleImpl::VectorTileStyleImpl(const QUrl &url, const QString &version)
    : m_url(url)
    , m_version(version)
{ }

VectorTileStyleImpl::~VectorTileStyleImpl() = default;

std::shared_ptr<VectorTileStyleImpl> VectorTileStyleImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    return document.isObject() ? fromJsonObject(document.object()) : nullptr;
}

std::shared_ptr<VectorTileStyleImpl> VectorTileStyleImpl::fromJsonObject(const QJsonObject &object)
{
    // A missing or non-string member is read as an empty string, and toJsonObject writes it back
    // as one.
    auto style = std::make_shared<VectorTileStyleImpl>(QUrl(object.value(QStringLiteral("url")).toString()),
        object.value(QStringLiteral("version")).toString());
    // The source is const, so it is copied whole and the two known members are removed from the
    // copy.
    style->m_unknownJson = object;
    style->m_unknownJson.remove(QStringLiteral("url"));
    style->m_unknownJson.remove(QStringLiteral("version"));
    return style;
}

QJsonObject VectorTileStyleImpl::toJsonObject() const
{
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("url"), m_url.toString());
    object.insert(QStringLiteral("version"), m_version);
    return object;
}

QString VectorTileStyleImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

} // namespace QGVImpl
