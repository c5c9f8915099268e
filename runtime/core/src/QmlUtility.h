#pragma once

#include <QJSValue>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QQmlListReference>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class GeometryImpl;
class PartImpl;
class PointImpl;
} // namespace QGVImpl

class QmlGeometry;
class QmlPart;
class QmlPoint;
class QQmlEngine;
class QQmlProperty;

// The implementation object of one wrapper, from the wrapper's own accessor, shared with the wrapper.
// Called only with a wrapper that is not null; one instance per element class of QmlUtility::toImplList.
template<typename Impl, typename Wrapper>
std::shared_ptr<Impl> toTypeImplSP(Wrapper *wrapper);

template<>
std::shared_ptr<QGVImpl::GeometryImpl> toTypeImplSP<QGVImpl::GeometryImpl, QmlGeometry>(QmlGeometry *wrapper);
template<>
std::shared_ptr<QGVImpl::PointImpl> toTypeImplSP<QGVImpl::PointImpl, QmlPoint>(QmlPoint *wrapper);
template<>
std::shared_ptr<QGVImpl::PartImpl> toTypeImplSP<QGVImpl::PartImpl, QmlPart>(QmlPart *wrapper);

// Conversions between the loosely typed values QML passes and what the core library expects, and the
// creation of mapping objects by type name.
class QmlUtility
{
public:
    QmlUtility() = delete;

    // The same keys, each value as a string variant.
    static QVariantMap stringMapToVariantMap(const QMap<QString, QString> &map);
    // The same keys, each value as QVariant::toString() gives it (empty for values without a text form).
    static QMap<QString, QString> variantMapToStringMap(const QVariantMap &map);

    // A new object of the mapping class "Qml" + typeName, made as QML makes one: begun, its writable
    // properties written from parameters (a map; anything else writes nothing) in ascending key order, then
    // completed. Keys that name no writable property are skipped silently. Owned by parent, or by
    // JavaScript without one. Null, with a debug message, for a name that is no creatable mapping class.
    static QObject *createObject(
        QQmlEngine *engine, const QString &typeName, const QVariant &parameters, QObject *parent);
    // Writes a script value the way the property takes it: JSON for a JSON property, the objects of a list
    // for a list property (in order, unusable elements as null entries), the value itself otherwise.
    static void writePropertyValue(QQmlProperty &property, const QVariant &value);

    // The implementation objects of the Wrapper elements of a script value, in order: a QML list property
    // (a list reference), a script array or anything that converts to a variant list. Other elements
    // (numbers, strings, null, nested arrays, objects of other classes) are left out; any other value, a
    // single object included, gives the empty list. The objects passed in stay as they are. Long lists are
    // better made as a QVector (Impls), which does not allocate each element on its own.
    template<typename Impl, typename Wrapper, typename Impls = QList<std::shared_ptr<Impl>>>
    static Impls toImplList(const QVariant &value)
    {
        Impls impls;
        const auto append = [&impls](QObject *object) {
            if (auto *wrapper = qobject_cast<Wrapper *>(object))
                impls.append(toTypeImplSP<Impl, Wrapper>(wrapper));
        };

        if (value.userType() == qMetaTypeId<QQmlListReference>()) {
            const QQmlListReference list = value.value<QQmlListReference>();
            if (list.isValid() && list.canCount() && list.canAt()) {
                for (int i = 0; i < list.count(); ++i)
                    append(list.at(i));
            }
            return impls;
        }

        QVariant listValue = value;
        if (value.userType() == qMetaTypeId<QJSValue>()) {
            const QJSValue script = value.value<QJSValue>();
            // Read in place: a variant list of a long array costs an allocation per element.
            if (script.isArray()) {
                const quint32 length = script.property(QStringLiteral("length")).toUInt();
                impls.reserve(int(qMin<quint32>(length, INT_MAX)));
                for (quint32 i = 0; i < length; ++i)
                    append(script.property(i).toQObject());
                return impls;
            }
            if (!script.isVariant())
                return impls;
            listValue = script.toVariant();
        }
        if (listValue.userType() == QMetaType::QString || !listValue.canConvert<QVariantList>())
            return impls;

        const int elementType = qMetaTypeId<Wrapper *>();
        const QVariantList entries = listValue.toList();
        for (const QVariant &entry : entries) {
            if (QMetaType::typeFlags(entry.userType()) & QMetaType::PointerToQObject)
                append(entry.value<QObject *>());
            else if (entry.userType() == elementType || entry.canConvert(elementType))
                append(entry.value<Wrapper *>());
        }
        return impls;
    }
};
