/*
 * Turns the portal's answers into checked JSON objects and converts single members to Qt and
 * enumeration values. An answer first goes through read, which reports transport, syntax and
 * portal errors in one form; the typed readers then take members from the object it returns. Those
 * readers don't fail: a missing or mistyped member gives an empty value or the fallback.
 * Enumeration texts are either compared one by one or matched against the member names Qt's
 * meta-object system knows, so renaming such a member changes which texts are understood.
 */
#include "PortalJson.h"

#include "ErrorImpl.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaEnum>

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

// The checks run from the outside in: HTTP status, transport, JSON syntax, then an error inside
// the JSON; the first that applies decides. Callers must test error and not the result, since a
// valid answer of {} is an empty object too. The error pointer must not be null.
QJsonObject PortalJson::read(const QByteArray &body, int httpStatus, const QString &transportError,
    bool networkFailure, std::shared_ptr<ErrorImpl> *error)
{
    error->reset();
    // Comes before the transport check so that a 404 keeps its code even when networkFailure is
    // set as well. The body is not parsed in this case.
    if (httpStatus >= 400) {
        auto failure = std::make_shared<ErrorImpl>(
            transportError, ExtendedErrorType::ExtendedErrorTypeNetworkError, QString());
        failure->setCode(httpStatus);
        *error = failure;
        return {};
    }
    if (networkFailure || !transportError.isEmpty()) {
        auto failure = std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork);
        failure->setMessage(transportError);
        *error = failure;
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    // A body such as [1] parses without an error but is no object, hence the second test and its
    // own reason text.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason
            = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an object");
        *error = std::make_shared<ErrorImpl>(QStringLiteral("Invalid JSON in the portal's answer: ") + reason,
            ExtendedErrorType::ExtendedErrorTypeNone, QString());
        return {};
    }
    const QJsonObject object = document.object();
    const QJsonValue portalError = object.value(QLatin1String("error"));
    // An answer with an HTTP status below 400 can still carry an error. Only an object counts:
    // {"error": null} passes as a normal answer.
    if (portalError.isObject()) {
        const QJsonObject fields = portalError.toObject();
        QStringList details;
        const QJsonValue detailValue = fields.value(QLatin1String("details"));
        if (detailValue.isString())
            details.append(detailValue.toString());
        // The details may be one string or an array of them. For a string, toArray() is empty and
        // the loop adds nothing.
        const QJsonArray detailList = detailValue.toArray();
        for (const QJsonValue &detail : detailList) {
            if (detail.isString())
                details.append(detail.toString());
        }
        QString message = text(fields, "message");
        if (message.isEmpty())
            message = QStringLiteral("The portal reported an error");
        auto failure = std::make_shared<ErrorImpl>(
            message, ExtendedErrorType::ExtendedErrorTypeNone, details.join(QLatin1Char('\n')));
        const qint64 code = integer(fields, "code", ErrorImpl::CodeUnknown);
        // The code is read as 64 bits and checked before narrowing; a value outside int becomes
        // CodeUnknown rather than a wrapped number.
        failure->setCode(code >= INT_MIN && code <= INT_MAX ? int(code) : int(ErrorImpl::CodeUnknown));
        *error = failure;
        return {};
    }
    return object;
}

QJsonObject PortalJson::object(const QString &text, bool *ok)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (ok)
        *ok = document.isObject();
    return document.object();
}

QString PortalJson::text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

bool PortalJson::boolean(const QJsonObject &object, const char *key, bool fallback)
{
    return object.value(QLatin1String(key)).toBool(fallback);
}

qint64 PortalJson::integer(const QJsonObject &object, const char *key, qint64 fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    // The variant keeps an integer beyond 2^53 exactly; toDouble() would round it.
    const QVariant exact = value.toVariant();
    if (exact.userType() == QMetaType::LongLong)
        return exact.toLongLong();
    const double number = value.toDouble();
    // Casting a double beyond the range of qint64 is undefined, so the bounds lie just inside it,
    // near 9.22e18. The negated test also turns NaN away.
    if (!(number >= -9.2e18 && number <= 9.2e18))
        return fallback;
    // The cast cuts off a fraction: 3.7 gives 3 and -3.7 gives -3.
    return static_cast<qint64>(number);
}

double PortalJson::number(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toDouble();
}

QStringList PortalJson::texts(const QJsonObject &object, const char *key)
{
    QStringList list;
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    for (const QJsonValue &value : array) {
        if (value.isString())
            list.append(value.toString());
    }
    return list;
}

QUrl PortalJson::url(const QJsonObject &object, const char *key)
{
    return QUrl(text(object, key));
}

QDateTime PortalJson::time(const QJsonObject &object, const char *key)
{
    // Without this test a missing member would read as 0 through integer() and become the first
    // moment of 1970.
    if (!object.value(QLatin1String(key)).isDouble())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(integer(object, key), Qt::UTC);
}

// Names are compared exactly, capitals included, so "Title" is kept when known holds "title".
QJsonObject PortalJson::unknown(const QJsonObject &object, const QStringList &known)
{
    QJsonObject rest;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!known.contains(it.key()))
            rest.insert(it.key(), it.value());
    }
    return rest;
}

PortalAccess PortalJson::access(const QString &text)
{
    if (text == QLatin1String("public"))
        return PortalAccess::PortalAccessPublic;
    if (text == QLatin1String("private"))
        return PortalAccess::PortalAccessPrivate;
    if (text == QLatin1String("org"))
        return PortalAccess::PortalAccessOrganization;
    if (text == QLatin1String("shared"))
        return PortalAccess::PortalAccessShared;
    return PortalAccess::PortalAccessUnknown;
}

// The reverse of access(); the unknown value gives an empty string, which access() reads as
// unknown again.
QString PortalJson::accessText(PortalAccess access)
{
    switch (access) {
    case PortalAccess::PortalAccessPublic:
        return QStringLiteral("public");
    case PortalAccess::PortalAccessPrivate:
        return QStringLiteral("private");
    case PortalAccess::PortalAccessOrganization:
        return QStringLiteral("org");
    case PortalAccess::PortalAccessShared:
        return QStringLiteral("shared");
    default:
        return QString();
    }
}

PortalUserRole PortalJson::userRole(const QString &text)
{
    if (text == QLatin1String("admin"))
        return PortalUserRole::PortalUserRoleAdmin;
    if (text == QLatin1String("publisher"))
        return PortalUserRole::PortalUserRolePublisher;
    if (text == QLatin1String("user"))
        return PortalUserRole::PortalUserRoleUser;
    return PortalUserRole::PortalUserRoleUnknown;
}

// No unknown value here: an empty or unfamiliar text gives metric.
UnitSystem PortalJson::units(const QString &text)
{
    return text == QLatin1String("imperial") ? UnitSystem::UnitSystemImperial : UnitSystem::UnitSystemMetric;
}

// Removes the blanks and looks up the prefixed member name, so "Web Map" and "WebMap" both find
// PortalItemTypeWebMap. Capitals must match: "web map" gives the unknown type.
PortalItemType PortalJson::itemType(const QString &words)
{
    QString name = words;
    name.remove(QLatin1Char(' '));
    if (name.isEmpty())
        return PortalItemType::PortalItemTypeUnknown;
    const QMetaEnum types = QMetaEnum::fromType<PortalItemType>();
    const QByteArray key = QByteArrayLiteral("PortalItemType") + name.toLatin1();
    bool ok = false;
    const int value = types.keyToValue(key.constData(), &ok);
    return ok ? static_cast<PortalItemType>(value) : PortalItemType::PortalItemTypeUnknown;
}

QString PortalJson::itemTypeText(PortalItemType type)
{
    const char *key = QMetaEnum::fromType<PortalItemType>().valueToKey(static_cast<int>(type));
    // A number without a member and the unknown type both give an empty text, which the item query
    // uses to skip a type.
    if (!key || type == PortalItemType::PortalItemTypeUnknown)
        return QString();
    const QString name = QString::fromLatin1(key).mid(int(qstrlen("PortalItemType")));
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        // Only a capital after a small letter starts a new word, so a run of capitals stays
        // together: "ABCode" is unchanged, "WebMap" becomes "Web Map". itemType() drops blanks, so
        // it finds the member again either way.
        if (i > 0 && name.at(i).isUpper() && name.at(i - 1).isLower())
            words.append(QLatin1Char(' '));
        words.append(name.at(i));
    }
    return words;
}

int PortalJson::member(const QMetaEnum &enumeration, const char *prefix, const QString &name, int unknown)
{
    // Only the spelling with a small first letter is accepted: "createItem" is looked up,
    // "CreateItem" is not. Testing for empty first keeps at(0) within bounds.
    if (name.isEmpty() || !name.at(0).isLower())
        return unknown;
    QString capital = name;
    capital[0] = capital.at(0).toUpper();
    const QByteArray key = QByteArray(prefix) + capital.toLatin1();
    bool ok = false;
    const int value = enumeration.keyToValue(key.constData(), &ok);
    return ok ? value : unknown;
}

} // namespace QGVImpl
