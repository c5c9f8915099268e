// The mapping core's label definition JSON reader: text from outside (an app's JSON, a web map). It reads
// exactly the JSON objects, keeps them whole, and what it writes reads back as the same members. Numbers
// compare as JSON numbers (Qt writes them as doubles, so integers past 2^53 come back rounded), and
// members by name: Qt may order keys holding NUL characters differently once they are escaped, and may
// even keep two members of one such name, which the text then read merges into one.
#include "FuzzSupport.h"
#include "LabelDefinitionImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using Member = std::pair<QString, QJsonValue>;

QList<Member> members(const QJsonObject &object)
{
    QList<Member> result;
    for (auto it = object.begin(); it != object.end(); ++it)
        result.append({ it.key(), it.value() });
    std::sort(
        result.begin(), result.end(), [](const Member &a, const Member &b) { return a.first < b.first; });
    return result;
}

bool hasDuplicateNames(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(
            array.begin(), array.end(), [](const QJsonValue &v) { return hasDuplicateNames(v); });
    }
    if (!value.isObject())
        return false;
    const QList<Member> list = members(value.toObject());
    for (int i = 0; i < list.size(); ++i) {
        if ((i > 0 && list.at(i).first == list.at(i - 1).first) || hasDuplicateNames(list.at(i).second))
            return true;
    }
    return false;
}

QStringList uniqueNames(const QJsonObject &object)
{
    QStringList names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.append(it.key());
    names.sort();
    names.removeDuplicates();
    return names;
}

bool sameJson(const QJsonValue &a, const QJsonValue &b)
{
    if (a.type() != b.type())
        return false;
    if (a.isDouble())
        return a.toDouble() == b.toDouble();
    if (a.isArray()) {
        const QJsonArray left = a.toArray();
        const QJsonArray right = b.toArray();
        if (left.size() != right.size())
            return false;
        for (int i = 0; i < left.size(); ++i) {
            if (!sameJson(left.at(i), right.at(i)))
                return false;
        }
        return true;
    }
    if (a.isObject()) {
        const QList<Member> left = members(a.toObject());
        const QList<Member> right = members(b.toObject());
        if (left.size() != right.size())
            return false;
        for (int i = 0; i < left.size(); ++i) {
            if (left.at(i).first != right.at(i).first || !sameJson(left.at(i).second, right.at(i).second))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const auto definition = QGVImpl::LabelDefinitionImpl::fromJson(text);
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Exactly what parses as an object makes a label definition.
    FUZZ_CHECK(bool(definition) == (!document.isNull() && document.isObject()), text.left(200));
    if (!definition)
        return 0;
    FUZZ_CHECK(sameJson(definition->toJsonObject(), document.object()), text.left(200));
    (void)definition->unknownJson();
    (void)definition->unsupportedJson();

    const QString written = definition->toJson();
    const auto again = QGVImpl::LabelDefinitionImpl::fromJson(written);
    FUZZ_CHECK(again, written.left(200));
    if (hasDuplicateNames(definition->toJsonObject()))
        FUZZ_CHECK(
            uniqueNames(again->toJsonObject()) == uniqueNames(definition->toJsonObject()), written.left(200));
    else
        FUZZ_CHECK(sameJson(again->toJsonObject(), definition->toJsonObject()), written.left(200));
    return 0;
}
