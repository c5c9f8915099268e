#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// The id and name of one layer or table of a service. idInfoType is numbered as the wrappers' IdInfoType:
// 0 a plain id description, 1 a map service layer's (MapServiceLayerIdInfoImpl), -1 of no known kind.
//
// JSON: "id" (64-bit), "name"; "idInfoType" only where it differs from the kind its list gives (1 in
// layer and sublayer lists, 0 in table lists). Other members are kept and written back.
class IdInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    IdInfoImpl(qint64 infoId = -1, const QString &name = QString(), int idInfoType = 0);
    ~IdInfoImpl() override;

    // A layer list's entry (kind 1 by default) or a table list's (kind 0); null unless an object.
    static std::shared_ptr<IdInfoImpl> fromJsonObject(const QJsonObject &object, int listKind);
    static std::shared_ptr<IdInfoImpl> fromJson(const QString &json);
    QString toJson() const;
    QJsonObject toJsonObject(int listKind) const;
    QJsonObject toJsonObject() const { return toJsonObject(m_idInfoType); }
    QJsonObject unknownJson() const { return m_unknownJson; }

    qint64 infoId() const { return m_infoId; }
    QString name() const { return m_name; }
    int idInfoType() const { return m_idInfoType; }

protected:
    // Takes the members of the kind's own; the base takes id and name.
    virtual void readJson(QJsonObject &object);
    virtual void writeJson(QJsonObject &object) const;

private:
    qint64 m_infoId;
    QString m_name;
    int m_idInfoType;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::IdInfoImpl>)
