#pragma once

#include <QJSValue>
#include <QList>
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

// Conversions between the loosely typed values QML passes and what the core library expects.
class QmlUtility
{
public:
    QmlUtility() = delete;

    // The implementation objects of the Wrapper elements of a script value, in order: a QML list property
    // (a list reference), a script array or anything that converts to a variant list. Other elements
    // (numbers, strings, null, nested arrays, objects of other classes) are left out; any other value, a
    // single object included, gives the empty list. The objects passed in stay as they are.
    template<typename Impl, typename Wrapper>
    static QList<std::shared_ptr<Impl>> toImplList(const QVariant &value)
    {
        QList<std::shared_ptr<Impl>> impls;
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
            if (!script.isArray() && !script.isVariant())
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
