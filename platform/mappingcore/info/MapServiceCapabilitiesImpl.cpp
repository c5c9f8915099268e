/*
 * Translates between a list of capability names and one flag for each known name. Both readers end
 * in fromJsonValue, which sets the flags and collects the other names in m_unknownNames;
 * toJsonArray rebuilds the list from those two sources. A flag changed by a setter therefore shows
 * up in the next JSON written.
 */
#include "MapServiceCapabilitiesImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

MapServiceCapabilitiesImpl::MapServiceCapabilitiesImpl() = default;

MapServiceCapabilitiesImpl::~MapServiceCapabilitiesImpl() = default;

std::shared_ptr<MapServiceCapabilitiesImpl> MapServiceCapabilitiesImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (document.isArray())
        return fromJsonValue(document.array());
    return nullptr;
}

std::shared_ptr<MapServiceCapabilitiesImpl> MapServiceCapabilitiesImpl::fromJsonValue(const QJsonValue &value)
{
    // A missing member, a null, a number or an object gives no capabilities object, whereas an
    // empty array gives one with every flag false.
    if (!value.isArray() && !value.isString())
        return nullptr;
    // takeStringList reads a member of an object, so the bare value is wrapped under a key used
    // only here.
    QJsonObject holder { { QStringLiteral("names"), value } };
    const QStringList names = DescriptionJson::takeStringList(holder, QStringLiteral("names"));
    auto capabilities = std::make_shared<MapServiceCapabilitiesImpl>();
    for (const QString &name : names) {
        // Known names match in any letter case. Others keep their spelling and are stored once,
        // compared by exact case: ["map", "Foo", "Foo", "foo"] sets m_supportsMap and keeps "Foo"
        // and "foo".
        if (name.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsData = true;
        else if (name.compare(QLatin1String("Map"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsMap = true;
        else if (name.compare(QLatin1String("Query"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsQuery = true;
        else if (name.compare(QLatin1String("Tilemap"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsTilemap = true;
        else if (name.compare(QLatin1String("TilesOnly"), Qt::CaseInsensitive) == 0)
            capabilities->m_supportsTilesOnly = true;
        else if (!capabilities->m_unknownNames.contains(name))
            capabilities->m_unknownNames.append(name);
    }
    return capabilities;
}

QString MapServiceCapabilitiesImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonArray()).toJson(QJsonDocument::Compact));
}

QJsonArray MapServiceCapabilitiesImpl::toJsonArray() const
{
    QJsonArray names;
    // The order and spelling of known names are fixed here, not taken from the source: ["query",
    // "X", "map"] is written as ["Map", "Query", "X"].
    if (m_supportsData)
        names.append(QStringLiteral("Data"));
    if (m_supportsMap)
        names.append(QStringLiteral("Map"));
    if (m_supportsQuery)
        names.append(QStringLiteral("Query"));
    if (m_supportsTilemap)
        names.append(QStringLiteral("Tilemap"));
    if (m_supportsTilesOnly)
        names.append(QStringLiteral("TilesOnly"));
    for (const QString &name : m_unknownNames)
        names.append(name);
    return names;
}

} // namespace QGVImpl
