#pragma once

#include "CoreEnums.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class ErrorImpl;
struct PortalJsonAnswer;

// How the portal's JSON answers are read. This core speaks the portal's REST interface (JSON over HTTP and
// HTTPS), and these are the rules it picks:
// - An object's identifier is "id" (items, groups, folders, comments). Item members are id, title, snippet,
//   description, tags, typeKeywords, created and modified (milliseconds since the epoch), owner, access,
//   avgRating, numRatings and accessInformation; every other member is named after the getter it feeds
//   (portalName, fullName, commentCount, helperServices.routeServiceUrl).
// - Enumerations in text: access "public", "private", "org", "shared"; user role "admin", "publisher",
//   "user"; units "metric", "imperial". An item type is its enumeration member in words, a blank before
//   each capital that follows a small letter ("Web Map" is PortalItemTypeWebMap); a privilege's realm, role
//   and typeName, and a group's sortField, are the member's name with a small first letter.
// - Integers (sizes, times) are read exactly, also beyond 2^53.
// - A member of the wrong type reads as missing; an unknown text of an enumeration as its unknown value.
class PortalJson
{
public:
    PortalJson() = delete;

    // The answer's object, or the error it carries: an HTTP status of 400 or more gives that code as a
    // network error; {"error": {code, message, details}} gives that message and code with the details as
    // the additional message; anything but a JSON object gives "Invalid JSON in the portal's answer: ".
    static QJsonObject read(const QByteArray &body, int httpStatus, const QString &transportError,
        bool networkFailure, std::shared_ptr<ErrorImpl> *error);
    // The object of a JSON text; empty (and ok false) for anything but an object.
    static QJsonObject object(const QString &text, bool *ok = nullptr);

    static QString text(const QJsonObject &object, const char *key);
    static bool boolean(const QJsonObject &object, const char *key, bool fallback = false);
    static qint64 integer(const QJsonObject &object, const char *key, qint64 fallback = 0);
    static double number(const QJsonObject &object, const char *key);
    static QStringList texts(const QJsonObject &object, const char *key);
    static QUrl url(const QJsonObject &object, const char *key);
    // Milliseconds since the epoch, in UTC; invalid when missing.
    static QDateTime time(const QJsonObject &object, const char *key);
    // The members that are not in known.
    static QJsonObject unknown(const QJsonObject &object, const QStringList &known);

    static Qelvo::TerrikRuntime::PortalAccess access(const QString &text);
    static QString accessText(Qelvo::TerrikRuntime::PortalAccess access);
    static Qelvo::TerrikRuntime::PortalUserRole userRole(const QString &text);
    static Qelvo::TerrikRuntime::UnitSystem units(const QString &text);
    static Qelvo::TerrikRuntime::PortalItemType itemType(const QString &words);
    static QString itemTypeText(Qelvo::TerrikRuntime::PortalItemType type);
    // A member named prefix + name with a capital first letter, e.g. ("createItem", "PortalPrivilegeType").
    static int member(const QMetaEnum &enumeration, const char *prefix, const QString &name, int unknown);
};

} // namespace QGVImpl
