#pragma once

#include "ObjectImpl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

// What a feature service or layer allows. JSON: a list of names, written as feature layers write them
// ("create", "delete", "editing", "query", "sync", "update"; any case and a text of names split at commas
// are read too); unknown names are kept.
class FeatureServiceCapabilitiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    FeatureServiceCapabilitiesImpl();
    ~FeatureServiceCapabilitiesImpl() override;

    // Null unless the text is a JSON array; as a member, a text of names is read too.
    static std::shared_ptr<FeatureServiceCapabilitiesImpl> fromJson(const QString &json);
    static std::shared_ptr<FeatureServiceCapabilitiesImpl> fromJsonValue(const QJsonValue &value);
    QString toJson() const;
    QJsonArray toJsonArray() const;
    QStringList unknownNames() const { return m_unknownNames; }

    bool supportsCreate() const { return m_supportsCreate; }
    void setSupportsCreate(bool value) { m_supportsCreate = value; }
    bool supportsDelete() const { return m_supportsDelete; }
    void setSupportsDelete(bool value) { m_supportsDelete = value; }
    bool supportsEditing() const { return m_supportsEditing; }
    void setSupportsEditing(bool value) { m_supportsEditing = value; }
    bool supportsQuery() const { return m_supportsQuery; }
    void setSupportsQuery(bool value) { m_supportsQuery = value; }
    bool supportsSync() const { return m_supportsSync; }
    void setSupportsSync(bool value) { m_supportsSync = value; }
    bool supportsUpdate() const { return m_supportsUpdate; }
    void setSupportsUpdate(bool value) { m_supportsUpdate = value; }

private:
    bool m_supportsCreate = false;
    bool m_supportsDelete = false;
    bool m_supportsEditing = false;
    bool m_supportsQuery = false;
    bool m_supportsSync = false;
    bool m_supportsUpdate = false;
    QStringList m_unknownNames;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureServiceCapabilitiesImpl>)
