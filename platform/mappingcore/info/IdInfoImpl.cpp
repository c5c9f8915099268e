/*
 * Reads one entry of a service's layer or table list into the class that fits its kind, and writes
 * it back. fromJsonObject chooses the class, then the virtual readJson and writeJson let that
 * class handle its own members, while the base keeps the remainder in m_unknownJson.
 */
#include "IdInfoImpl.h"

#include "DescriptionJson.h"
#include "MapServiceLayerIdInfoImpl.h"

namespace QGVImpl {

IdInfoImpl::IdInfoImpl(qint64 infoId, const QString &name, int idInfoType)
    : m_infoId(infoId)
    , m_name(name)
    , m_idInfoType(idInfoType)
{ }

IdInfoImpl::~IdInfoImpl() = default;

std::shared_ptr<IdInfoImpl> IdInfoImpl::fromJsonObject(const QJsonObject &source, int listKind)
{
    QJsonObject object = source;
    // The entry's own kind comes first; the list's is only the default.
    const int kind = DescriptionJson::takeInt(object, QStringLiteral("idInfoType"), listKind);
    std::shared_ptr<IdInfoImpl> info;
    // The derived constructor passes 1 to the base, so m_idInfoType equals kind on both branches.
    if (kind == 1)
        info = std::make_shared<MapServiceLayerIdInfoImpl>();
    else
        info = std::make_shared<IdInfoImpl>(-1, QString(), kind);
    info->readJson(object);
    info->m_unknownJson = object;
    return info;
}

std::shared_ptr<IdInfoImpl> IdInfoImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Alone, an entry is of the kind it says, else a plain id description.
    return document.isObject() ? fromJsonObject(document.object(), 0) : nullptr;
}

QString IdInfoImpl::toJson() const
{
    // Measured against kind 0, an entry of kind 1 states its "idInfoType", which fromJson needs to
    // choose the same class again.
    return QString::fromUtf8(QJsonDocument(toJsonObject(0)).toJson(QJsonDocument::Compact));
}

QJsonObject IdInfoImpl::toJsonObject(int listKind) const
{
    QJsonObject object = m_unknownJson;
    writeJson(object);
    // In a layer list (1), an entry of kind 1 omits the member and one of kind 0 writes 0.
    if (m_idInfoType != listKind)
        object.insert(QStringLiteral("idInfoType"), m_idInfoType);
    return object;
}

void IdInfoImpl::readJson(QJsonObject &object)
{
    m_infoId = DescriptionJson::takeInt64(object, QStringLiteral("id"), -1);
    m_name = DescriptionJson::takeString(object, QStringLiteral("name"));
}

void IdInfoImpl::writeJson(QJsonObject &object) const
{
    object.insert(QStringLiteral("id"), DescriptionJson::int64Json(m_infoId));
    object.insert(QStringLiteral("name"), m_name);
}

} // namespace QGVImpl
