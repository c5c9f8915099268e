#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

// A style of vector tiles, by URL and version. A value. JSON: {"url", "version"}; other members are kept
// (unknownJson) and written back.
class VectorTileStyleImpl : public ObjectImpl
{
    Q_OBJECT

public:
    VectorTileStyleImpl();
    VectorTileStyleImpl(const QUrl &url, const QString &version);
    ~VectorTileStyleImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<VectorTileStyleImpl> fromJson(const QString &json);
    static std::shared_ptr<VectorTileStyleImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QUrl url() const { return m_url; }
    QString version() const { return m_version; }

private:
    QUrl m_url;
    QString m_version;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::VectorTileStyleImpl>)
