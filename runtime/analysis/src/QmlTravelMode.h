/*
 * Declares the QML faces of travel modes, their parameter values and two kinds of network
 * attribute, each a wrapper that holds its implementation object in a shared_ptr. Code below QML
 * reaches that object through rtObjectImplSP, or through a typed accessor where a class declares
 * one. Travel modes and parameter values can be made from QML and pair their scalar setters with
 * change signals, while the attribute classes need an implementation at construction and expose
 * constant properties. A travel mode also keeps a list of parameter value implementations and
 * declares the static callbacks that a QML list property needs.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
// Forward declarations are enough because this header handles these types through pointers alone;
// a source file that calls into one must include its full header.
class AttributeParameterValueImpl;
class CostAttributeImpl;
class RestrictionAttributeImpl;
class TravelModeImpl;
} // namespace QGVImpl

// One value given to one parameter of one network attribute ("AttributeParameterValue").
class QmlAttributeParameterValue : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString attributeName READ attributeName WRITE setAttributeName NOTIFY attributeNameChanged)
    Q_PROPERTY(QString parameterName READ parameterName WRITE setParameterName NOTIFY parameterNameChanged)
    Q_PROPERTY(
        QVariant parameterValue READ parameterValue WRITE setParameterValue NOTIFY parameterValueChanged)

public:
    // Q_INVOKABLE exposes the constructor to the meta-object system, so an instance can also be
    // made through QMetaObject::newInstance.
    Q_INVOKABLE explicit QmlAttributeParameterValue(QObject *parent = nullptr);
    // Wraps an implementation that exists already, so several holders can share one object; parent
    // is the usual QObject owner and has no say over the implementation's lifetime.
    QmlAttributeParameterValue(
        const std::shared_ptr<QGVImpl::AttributeParameterValueImpl> &impl, QObject *parent);
    ~QmlAttributeParameterValue() override;

    // Converting m_impl to its ObjectImpl base needs the complete implementation type, so this
    // body cannot be inline here, unlike the typed accessor below.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Returns a copy of the shared_ptr, so the caller keeps the implementation alive even if this
    // QML object is destroyed meanwhile.
    std::shared_ptr<QGVImpl::AttributeParameterValueImpl> rtAttributeParameterValueImplSP() const
    {
        return m_impl;
    }

    QString attributeName() const;
    void setAttributeName(const QString &value);
    QString parameterName() const;
    void setParameterName(const QString &value);
    // A QVariant lets one property carry text, numbers or booleans, so a reader has to check or
    // convert the type it gets.
    QVariant parameterValue() const;
    void setParameterValue(const QVariant &value);

signals:
    void attributeNameChanged();
    void parameterNameChanged();
    void parameterValueChanged();

private:
    std::shared_ptr<QGVImpl::AttributeParameterValueImpl> m_impl;
};

// A way of travelling a network ("TravelMode"). AttributeParameterValue objects declared inside join
// attributeParameterValues, in order.
class QmlTravelMode : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QQmlListProperty<QmlAttributeParameterValue> attributeParameterValues READ
            attributeParameterValues NOTIFY attributeParameterValuesChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString distanceAttributeName READ distanceAttributeName WRITE setDistanceAttributeName NOTIFY
            distanceAttributeNameChanged)
    Q_PROPERTY(QString impedanceAttributeName READ impedanceAttributeName WRITE setImpedanceAttributeName
            NOTIFY impedanceAttributeNameChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(double outputGeometryPrecision READ outputGeometryPrecision WRITE setOutputGeometryPrecision
            NOTIFY outputGeometryPrecisionChanged)
    Q_PROPERTY(QStringList restrictionAttributeNames READ restrictionAttributeNames WRITE
            setRestrictionAttributeNames NOTIFY restrictionAttributeNamesChanged)
    Q_PROPERTY(QString timeAttributeName READ timeAttributeName WRITE setTimeAttributeName NOTIFY
            timeAttributeNameChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(
        QmlEnums::UTurnPolicy uTurnPolicy READ uTurnPolicy WRITE setUTurnPolicy NOTIFY uTurnPolicyChanged)
    Q_PROPERTY(bool useHierarchy READ useHierarchy WRITE setUseHierarchy NOTIFY useHierarchyChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlTravelMode(QObject *parent = nullptr);
    QmlTravelMode(const std::shared_ptr<QGVImpl::TravelModeImpl> &impl, QObject *parent);
    ~QmlTravelMode() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer: it stays valid while this object or another shared_ptr holds the
    // implementation. Take rtTravelModeImplSP instead when the pointer has to outlive the call.
    QGVImpl::TravelModeImpl *rtTravelModeImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::TravelModeImpl> rtTravelModeImplSP() const { return m_impl; }

    // A QQmlListProperty is a small handle made of an owner and callbacks, not a container, so the
    // result must not be kept longer than this object.
    QQmlListProperty<QmlAttributeParameterValue> attributeParameterValues();
    QString description() const;
    void setDescription(const QString &value);
    QString distanceAttributeName() const;
    void setDistanceAttributeName(const QString &value);
    QString impedanceAttributeName() const;
    void setImpedanceAttributeName(const QString &value);
    QString name() const;
    void setName(const QString &value);
    double outputGeometryPrecision() const;
    void setOutputGeometryPrecision(double value);
    QStringList restrictionAttributeNames() const;
    void setRestrictionAttributeNames(const QStringList &value);
    QString timeAttributeName() const;
    void setTimeAttributeName(const QString &value);
    QString type() const;
    void setType(const QString &value);
    QmlEnums::UTurnPolicy uTurnPolicy() const;
    void setUTurnPolicy(QmlEnums::UTurnPolicy value);
    bool useHierarchy() const;
    void setUseHierarchy(bool value);
    // Named as the default property by Q_CLASSINFO, so children declared in QML without a property
    // name arrive here. The element type is QObject, which means the engine lets children of other
    // types through as well.
    QQmlListProperty<QObject> objects();

signals:
    void attributeParameterValuesChanged();
    void descriptionChanged();
    void distanceAttributeNameChanged();
    void impedanceAttributeNameChanged();
    void nameChanged();
    void outputGeometryPrecisionChanged();
    void restrictionAttributeNamesChanged();
    void timeAttributeNameChanged();
    void typeChanged();
    void uTurnPolicyChanged();
    void useHierarchyChanged();

private:
    // The callbacks are static because QQmlListProperty takes plain function pointers; the travel
    // mode is reachable through list->object, as there is no this.
    static void appendValue(
        QQmlListProperty<QmlAttributeParameterValue> *list, QmlAttributeParameterValue *value);
    // The int count and index have to match the callback signatures of the Qt release in use, or
    // building the QQmlListProperty from these functions does not compile.
    static int valueCount(QQmlListProperty<QmlAttributeParameterValue> *list);
    static QmlAttributeParameterValue *valueAt(QQmlListProperty<QmlAttributeParameterValue> *list, int index);
    static void clearValues(QQmlListProperty<QmlAttributeParameterValue> *list);
    // Receives any QObject, so a child has to be cast to QmlAttributeParameterValue before it can
    // join attributeParameterValues.
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);
    void fillValues();

    // Shared with whoever called rtTravelModeImplSP; a change made directly on the implementation
    // does not pass the setters above.
    std::shared_ptr<QGVImpl::TravelModeImpl> m_impl;
    // Holds implementations rather than QML wrappers, so an entry stays alive here after the
    // wrapper it came with is gone.
    QList<std::shared_ptr<QGVImpl::AttributeParameterValueImpl>> m_values;
};

// A cost attribute of a network ("CostAttribute"), made by the network descriptions only.
class QmlCostAttribute : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantMap parameterValues READ parameterValues CONSTANT)
    Q_PROPERTY(QmlEnums::AttributeUnit attributeUnit READ attributeUnit CONSTANT)

public:
    // There is no constructor that works without an implementation, so QML cannot instantiate this
    // type and has to be handed an object.
    QmlCostAttribute(const std::shared_ptr<QGVImpl::CostAttributeImpl> &impl, QObject *parent);
    ~QmlCostAttribute() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::CostAttributeImpl> rtCostAttributeImplSP() const { return m_impl; }

    // Declared CONSTANT, so a QML binding is not evaluated again: the value must not change once
    // the wrapper has been given to QML.
    QVariantMap parameterValues() const;
    QmlEnums::AttributeUnit attributeUnit() const;

private:
    std::shared_ptr<QGVImpl::CostAttributeImpl> m_impl;
};

// A restriction attribute of a network ("RestrictionAttribute"), made by the network descriptions only.
class QmlRestrictionAttribute : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantMap parameterValues READ parameterValues CONSTANT)
    Q_PROPERTY(QString restrictionUsageParameterName READ restrictionUsageParameterName CONSTANT)

public:
    QmlRestrictionAttribute(const std::shared_ptr<QGVImpl::RestrictionAttributeImpl> &impl, QObject *parent);
    ~QmlRestrictionAttribute() override;

    // The one way to the implementation from outside: no typed accessor exists here, so a caller
    // that needs a RestrictionAttributeImpl has to cast the result.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QVariantMap parameterValues() const;
    QString restrictionUsageParameterName() const;

private:
    std::shared_ptr<QGVImpl::RestrictionAttributeImpl> m_impl;
};
