#include "KindJson.h"

#include <QJsonDocument>
#include <QVariantMap>

namespace QGVImpl {

namespace {

const QString TypeKey = QStringLiteral("type");

} // namespace

KindJson::~KindJson() = default;

bool KindJson::parseObject(const QString &json, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // Kept as it reads once written: Qt holds integers beyond 2^53 exactly but writes them as doubles,
    // and an object must equal what its own JSON reads back as.
    *object
        = QJsonDocument::fromJson(QJsonDocument(document.object()).toJson(QJsonDocument::Compact)).object();
    return true;
}

QString KindJson::typeOf(const QJsonObject &object)
{
    return object.value(TypeKey).toString();
}

void KindJson::readObject(QJsonObject object)
{
    object.remove(TypeKey);
    readMembers(object);
    m_unknownJson = object;
}

QJsonObject KindJson::toJsonObject() const
{
    QJsonObject json = m_unknownJson;
    writeMembers(json);
    const QString type = typeName();
    if (!type.isEmpty())
        json.insert(TypeKey, type);
    return json;
}

QString KindJson::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

bool KindJson::sameJson(const KindJson &other) const
{
    // As maps: QJsonObject keeps keys holding a NUL character in an order of its own, so two objects of
    // the same members may compare unequal.
    return other.toJsonObject().toVariantMap() == toJsonObject().toVariantMap();
}

QJsonObject KindJson::keepWhole(QJsonObject &json)
{
    QJsonObject kept;
    std::swap(kept, json);
    return kept;
}

void KindJson::writeKept(QJsonObject &json, const QJsonObject &kept)
{
    for (auto it = kept.begin(); it != kept.end(); ++it)
        json.insert(it.key(), it.value());
}

} // namespace QGVImpl
