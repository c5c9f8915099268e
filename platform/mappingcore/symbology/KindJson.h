#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace QGVImpl {

// The JSON form the core's symbols and renderers share: an object whose "type" member names the kind;
// members a kind does not read are kept as its unknown JSON and written back unchanged. Not a QObject:
// it sits beside the kinds' QObject base.
class KindJson
{
public:
    virtual ~KindJson();

    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    virtual QJsonObject unsupportedJson() const { return QJsonObject(); }

    // Reads JSON text as one of a family's kinds: null for anything but a JSON object; makeKind(typeName)
    // gives the kind for the "type" member or null, and an object no kind takes goes whole to
    // makeUnsupported(object).
    template<typename T, typename MakeKind, typename MakeUnsupported>
    static std::shared_ptr<T> read(const QString &json, MakeKind makeKind, MakeUnsupported makeUnsupported)
    {
        QJsonObject object;
        if (!parseObject(json, &object))
            return nullptr;
        std::shared_ptr<T> kind = makeKind(typeOf(object));
        if (!kind)
            return makeUnsupported(object);
        static_cast<KindJson *>(kind.get())->readObject(std::move(object));
        return kind;
    }

protected:
    // The kind's "type" name; empty for a kind that keeps its own.
    virtual QString typeName() const = 0;
    // Takes the kind's members out of the object; what is left becomes the unknown JSON.
    virtual void readMembers(QJsonObject &json) = 0;
    virtual void writeMembers(QJsonObject &json) const = 0;

    // Same content as the other's.
    bool sameJson(const KindJson &other) const;

    // For the unsupported kinds, which keep the whole object and write it back as it was.
    static QJsonObject keepWhole(QJsonObject &json);
    static void writeKept(QJsonObject &json, const QJsonObject &kept);

private:
    static bool parseObject(const QString &json, QJsonObject *object);
    static QString typeOf(const QJsonObject &object);
    void readObject(QJsonObject object);

    QJsonObject m_unknownJson;
};

} // namespace QGVImpl
