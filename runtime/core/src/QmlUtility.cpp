/*
 * Converts values between their script and core forms and builds mapping objects from a type name.
 * createObject passes each parameter to writePropertyValue, and both unwrap script values with
 * plainVariant first, so that later type tests see ordinary variants. The toTypeImplSP
 * specializations serve toImplList in the header, which calls them for each matching element.
 * Nothing here keeps state between calls.
 */
#include "QmlUtility.h"

#include "QmlGeometry.h"
#include "QmlObject.h"
#include "QmlPart.h"
#include "QmlPoint.h"
#include "Utility.h"

#include <QJsonValue>
#include <QQmlEngine>
#include <QQmlProperty>

// The general template is only declared, so a new element class for toImplList needs a
// specialization like these or the program does not link.
template<>
std::shared_ptr<QGVImpl::GeometryImpl> toTypeImplSP<QGVImpl::GeometryImpl, QmlGeometry>(QmlGeometry *wrapper)
{
    return wrapper->rtGeometryImplSP();
}

template<>
std::shared_ptr<QGVImpl::PointImpl> toTypeImplSP<QGVImpl::PointImpl, QmlPoint>(QmlPoint *wrapper)
{
    return wrapper->rtPointImplSP();
}

template<>
std::shared_ptr<QGVImpl::PartImpl> toTypeImplSP<QGVImpl::PartImpl, QmlPart>(QmlPart *wrapper)
{
    return wrapper->rtPartImplSP();
}

QVariantMap QmlUtility::stringMapToVariantMap(const QMap<QString, QString> &map)
{
    QVariantMap variants;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        variants.insert(it.key(), it.value());
    return variants;
}

QMap<QString, QString> QmlUtility::variantMapToStringMap(const QVariantMap &map)
{
    QMap<QString, QString> strings;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        strings.insert(it.key(), it.value().toString());
    return strings;
}

namespace {

// Script values reach C++ as QJSValue in some paths and as plain variants in others.
QVariant plainVariant(const QVariant &value)
{
    // toVariant() turns a script array into a variant list and a script object into a variant map,
    // the two forms tested for below.
    if (value.userType() == qMetaTypeId<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace

QObject *QmlUtility::createObject(
    QQmlEngine *engine, const QString &typeName, const QVariant &parameters, QObject *parent)
{
    if (!engine) {
        qCCritical(CATEGORY_UTILITY).noquote() << Q_FUNC_INFO << "Null QML engine";
        return nullptr;
    }

    // The lookup uses the name of the pointer meta-type: "Point" becomes "QmlPoint*". It finds a
    // class only after that pointer type has been registered.
    const QByteArray pointerType
        = QStringLiteral("%1%2%3").arg(QLatin1String("Qml"), typeName, QLatin1String("*")).toUtf8();
    const int typeId = QMetaType::type(pointerType.constData());
    const QMetaObject *metaObject
        = typeId != QMetaType::UnknownType ? QMetaType::metaObjectForType(typeId) : nullptr;
    // The base class is checked before anything is constructed. newInstance() gives null for a
    // class without an invokable default constructor, which ends in the same debug message as an
    // unknown name.
    QObject *created = metaObject && metaObject->inherits(&QmlObject::staticMetaObject)
        ? metaObject->newInstance()
        : nullptr;
    auto *object = qobject_cast<QmlObject *>(created);
    if (!object) {
        delete created;
        qCDebug(CATEGORY_UTILITY) << "Could not create type:" << typeName;
        return nullptr;
    }

    object->classBegin();
    const QVariant values = plainVariant(parameters);
    const QVariantMap map = values.userType() == QMetaType::QVariantMap ? values.toMap() : QVariantMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QQmlProperty property(object, it.key(), engine);
        if (property.isValid() && property.isWritable())
            writePropertyValue(property, it.value());
    }
    // Ownership is settled before completion: a parent deletes the object, otherwise the script's
    // garbage collector may.
    if (parent)
        object->setParent(parent);
    else
        QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    object->componentComplete();
    return object;
}

void QmlUtility::writePropertyValue(QQmlProperty &property, const QVariant &value)
{
    const QVariant plain = plainVariant(value);
    // A script object { a: 1 } arrives here as a variant map and is written as a JSON object.
    if (property.propertyType() == QMetaType::QJsonValue) {
        property.write(QVariant::fromValue(QJsonValue::fromVariant(plain)));
        return;
    }
    if (property.propertyTypeCategory() == QQmlProperty::List
        && plain.userType() == QMetaType::QVariantList) {
        qRegisterMetaType<QList<QObject *>>("QList<QObject*>");
        QList<QObject *> objects;
        const QVariantList entries = plain.toList();
        for (const QVariant &entry : entries) {
            // The variant may hold a pointer to any class derived from QObject, so the pointer is
            // read from its storage instead of by exact type.
            if (QMetaType::typeFlags(entry.userType()) & QMetaType::PointerToQObject)
                objects.append(*static_cast<QObject *const *>(entry.constData()));
            else if (entry.canConvert<QObject *>())
                objects.append(entry.value<QObject *>());
            else
                objects.append(nullptr);
        }
        property.write(QVariant::fromValue(objects));
        return;
    }
    property.write(plain);
}
