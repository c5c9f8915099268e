#pragma once

#include "ObjectImpl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

// What a map service allows. JSON: a list of names ("Map", "Query", "Data", "Tilemap",
// "TilesOnly"; a text of names split at commas is read too); names it does not know are kept and written
// back.
class MapServiceCapabilitiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    MapServiceCapabilitiesImpl();
    ~MapServiceCapabilitiesImpl() override;

    // Null unless the text is a JSON array; as a member, a text of names is read too.
    static std::shared_ptr<MapServiceCapabilitiesImpl> fromJson(const QString &json);
    static std::shared_ptr<MapServiceCapabilitiesImpl> fromJsonValue(const QJsonValue &value);
    QString toJson() const;
    QJsonArray toJsonArray() const;
    QStringList unknownNames() const { return m_unknownNames; }

    bool supportsData() const { return m_supportsData; }
    void setSupportsData(bool value) { m_supportsData = value; }
    bool supportsMap() const { return m_supportsMap; }
    void setSupportsMap(bool value) { m_supportsMap = value; }
    bool supportsQuery() const { return m_supportsQuery; }
    void setSupportsQuery(bool value) { m_supportsQuery = value; }
    bool supportsTilemap() const { return m_supportsTilemap; }
    void setSupportsTilemap(bool value) { m_supportsTilemap = value; }
    bool supportsTilesOnly() const { return m_supportsTilesOnly; }
    void setSupportsTilesOnly(bool value) { m_supportsTilesOnly = value; }

private:
    bool m_supportsData = false;
    bool m_supportsMap = false;
    bool m_supportsQuery = false;
    bool m_supportsTilemap = false;
    bool m_supportsTilesOnly = false;
    QStringList m_unknownNames;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::MapServiceCapabilitiesImpl>)
