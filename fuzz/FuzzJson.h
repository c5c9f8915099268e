/*
 * Compares two QVariant trees by walking them together in sameValue and stopping at the first
 * difference. The order of its tests matters: nulls are settled before numbers, and numbers before
 * the type-for-type cases, so pairs of mixed type reach the final QVariant comparison only when no
 * earlier rule fits them.
 */
#pragma once

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Whether two values read from JSON hold the same data: numbers by value whatever their type, text as
// its UTF-8 form (which is what a file can hold), lists and maps member by member.
namespace FuzzJson {

inline bool isNumber(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

inline bool isNothing(const QVariant &value)
{
    return !value.isValid() || value.userType() == QMetaType::Nullptr;
}

inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNothing(a) || isNothing(b))
        return isNothing(a) && isNothing(b);
    if (isNumber(a) && isNumber(b)) {
        // One double is enough to compare both as doubles, so integer 1 matches 1.0.
        if (a.userType() == QMetaType::Double || b.userType() == QMetaType::Double)
            return a.toDouble() == b.toDouble();
        return a.toLongLong() == b.toLongLong();
    }
    if (a.userType() == QMetaType::QVariantList && b.userType() == QMetaType::QVariantList) {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (int i = 0; i < left.size(); ++i) {
            if (!sameValue(left.at(i), right.at(i)))
                return false;
        }
        return true;
    }
    if (a.userType() == QMetaType::QVariantMap && b.userType() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        // QMap keeps its keys sorted, so insertion order plays no part. Equal key lists also
        // ensure that the lookup below finds a stored member, not a default.
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (!sameValue(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    if (a.userType() == QMetaType::QString && b.userType() == QMetaType::QString)
        return a.toString().toUtf8() == b.toString().toUtf8();
    return a == b;
}

} // namespace FuzzJson
