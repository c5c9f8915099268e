/*
 * Wraps a travel mode, its attribute parameter values, and the cost and restriction attributes for
 * QML, each over a shared implementation object. Setters compare, store and then signal. The
 * parameter values are the involved part: the travel mode keeps a list in m_values for QML to
 * count and index, while the implementation holds its own, and appending or clearing changes both
 * before signalling. Travel mode and parameter value create an implementation when given none; the
 * two attribute wrappers accept null and answer with empty values.
 */
#include "QmlTravelMode.h"

#include "CostAttributeImpl.h"
#include "QmlGeocodingSupport.h"
#include "TravelModeImpl.h"

#include <QQmlEngine>

QmlAttributeParameterValue::QmlAttributeParameterValue(QObject *parent)
    : QmlAttributeParameterValue(std::make_shared<QGVImpl::AttributeParameterValueImpl>(), parent)
{ }

// With null replaced by a new implementation, the getters and setters below need no check.
QmlAttributeParameterValue::QmlAttributeParameterValue(
    const std::shared_ptr<QGVImpl::AttributeParameterValueImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::AttributeParameterValueImpl>())
{ }

QmlAttributeParameterValue::~QmlAttributeParameterValue() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlAttributeParameterValue::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlAttributeParameterValue::attributeName() const
{
    return m_impl->attributeName();
}

void QmlAttributeParameterValue::setAttributeName(const QString &value)
{
    if (m_impl->attributeName() == value)
        return;
    m_impl->setAttributeName(value);
    emit attributeNameChanged();
}

QString QmlAttributeParameterValue::parameterName() const
{
    return m_impl->parameterName();
}

void QmlAttributeParameterValue::setParameterName(const QString &value)
{
    if (m_impl->parameterName() == value)
        return;
    m_impl->setParameterName(value);
    emit parameterNameChanged();
}

QVariant QmlAttributeParameterValue::parameterValue() const
{
    return m_impl->parameterValue();
}

void QmlAttributeParameterValue::setParameterValue(const QVariant &value)
{
    // QVariant equality converts between number types, so replacing 5.0 by the integer 5 counts as
    // no change and the stored double stays.
    if (m_impl->parameterValue() == value)
        return;
    m_impl->setParameterValue(value);
    emit parameterValueChanged();
}

QmlTravelMode::QmlTravelMode(QObject *parent)
    : QmlTravelMode(std::make_shared<QGVImpl::TravelModeImpl>(), parent)
{ }

// The implementation is shared, not copied, so the setters also change it for its other holders.
QmlTravelMode::QmlTravelMode(const std::shared_ptr<QGVImpl::TravelModeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::TravelModeImpl>())
{ }

QmlTravelMode::~QmlTravelMode() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTravelMode::rtObjectImplSP() const
{
    return m_impl;
}

// Called before the list is handed out or appended to. An empty list in the implementation leaves
// m_values empty, so the next call simply asks again.
void QmlTravelMode::fillValues()
{
    // Refilled only while empty: values reaching the implementation by another road after the first read
    // show once the list is cleared.
    if (m_values.isEmpty())
        m_values = m_impl->attributeParameterValues();
}

QQmlListProperty<QmlAttributeParameterValue> QmlTravelMode::attributeParameterValues()
{
    // Filled here because the count and index functions look only at m_values.
    fillValues();
    return QQmlListProperty<QmlAttributeParameterValue>(this, nullptr, &QmlTravelMode::appendValue,
        &QmlTravelMode::valueCount, &QmlTravelMode::valueAt, &QmlTravelMode::clearValues);
}

void QmlTravelMode::appendValue(
    QQmlListProperty<QmlAttributeParameterValue> *list, QmlAttributeParameterValue *value)
{
    auto *mode = qobject_cast<QmlTravelMode *>(list->object);
    if (!mode || !value)
        return;
    // Needed before the append. Say the implementation holds A and B and m_values is still empty:
    // filling first gives A, B, C, while appending C alone would leave a list of one that is no
    // longer empty and so is not refilled.
    mode->fillValues();
    mode->m_values.append(value->rtAttributeParameterValueImplSP());
    // Starts from the implementation's list, not from m_values, so a value X that reached it by
    // another road is kept: A, B, X becomes A, B, X, C although m_values shows A, B, C. The same
    // value appended twice is listed twice.
    auto values = mode->m_impl->attributeParameterValues();
    values.append(value->rtAttributeParameterValueImplSP());
    mode->m_impl->setAttributeParameterValues(values);
    emit mode->attributeParameterValuesChanged();
}

int QmlTravelMode::valueCount(QQmlListProperty<QmlAttributeParameterValue> *list)
{
    auto *mode = qobject_cast<QmlTravelMode *>(list->object);
    return mode ? mode->m_values.size() : 0;
}

QmlAttributeParameterValue *QmlTravelMode::valueAt(
    QQmlListProperty<QmlAttributeParameterValue> *list, int index)
{
    auto *mode = qobject_cast<QmlTravelMode *>(list->object);
    // With three values the indexes 0 to 2 pass; -1, 3 or an empty entry give null.
    if (!mode || index < 0 || index >= mode->m_values.size() || !mode->m_values.at(index))
        return nullptr;
    // A new wrapper on each call: two reads of one index give different objects over the same
    // implementation, and a change through either is a change to the stored value.
    auto *value = new QmlAttributeParameterValue(mode->m_values.at(index), nullptr);
    // The wrapper has no parent to delete it, so it is handed to the script engine's garbage
    // collector.
    QQmlEngine::setObjectOwnership(value, QQmlEngine::JavaScriptOwnership);
    return value;
}

void QmlTravelMode::clearValues(QQmlListProperty<QmlAttributeParameterValue> *list)
{
    auto *mode = qobject_cast<QmlTravelMode *>(list->object);
    if (!mode)
        return;
    // Both lists are emptied before the signal. With only m_values cleared, the next fill would
    // bring the old values back from the implementation.
    mode->m_values.clear();
    mode->m_impl->setAttributeParameterValues({});
    emit mode->attributeParameterValuesChanged();
}

QQmlListProperty<QObject> QmlTravelMode::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlTravelMode::appendObject, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTravelMode::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *mode = qobject_cast<QmlTravelMode *>(list->object);
    if (!mode || !child)
        return;
    if (auto *value = qobject_cast<QmlAttributeParameterValue *>(child)) {
        // A declared value takes the same road as one appended to the property. appendValue()
        // finds the mode through a list pointer, hence the local list.
        auto values = mode->attributeParameterValues();
        appendValue(&values, value);
    }
    // Runs for other types too, so a parameter value goes to both lists.
    QmlObject::objectAppend(list, child);
}

QString QmlTravelMode::description() const
{
    return m_impl->description();
}

void QmlTravelMode::setDescription(const QString &value)
{
    if (m_impl->description() == value)
        return;
    m_impl->setDescription(value);
    emit descriptionChanged();
}

QString QmlTravelMode::distanceAttributeName() const
{
    return m_impl->distanceAttributeName();
}

void QmlTravelMode::setDistanceAttributeName(const QString &value)
{
    if (m_impl->distanceAttributeName() == value)
        return;
    m_impl->setDistanceAttributeName(value);
    emit distanceAttributeNameChanged();
}

QString QmlTravelMode::impedanceAttributeName() const
{
    return m_impl->impedanceAttributeName();
}

void QmlTravelMode::setImpedanceAttributeName(const QString &value)
{
    if (m_impl->impedanceAttributeName() == value)
        return;
    m_impl->setImpedanceAttributeName(value);
    emit impedanceAttributeNameChanged();
}

QString QmlTravelMode::name() const
{
    return m_impl->name();
}

void QmlTravelMode::setName(const QString &value)
{
    if (m_impl->name() == value)
        return;
    m_impl->setName(value);
    emit nameChanged();
}

double QmlTravelMode::outputGeometryPrecision() const
{
    return m_impl->outputGeometryPrecision();
}

void QmlTravelMode::setOutputGeometryPrecision(double value)
{
    if (!QmlGeocodingSupport::differs(m_impl->outputGeometryPrecision(), value))
        return;
    m_impl->setOutputGeometryPrecision(value);
    emit outputGeometryPrecisionChanged();
}

QStringList QmlTravelMode::restrictionAttributeNames() const
{
    return m_impl->restrictionAttributeNames();
}

void QmlTravelMode::setRestrictionAttributeNames(const QStringList &value)
{
    // Order matters in this comparison: the same names in another order are stored and signalled.
    if (m_impl->restrictionAttributeNames() == value)
        return;
    m_impl->setRestrictionAttributeNames(value);
    emit restrictionAttributeNamesChanged();
}

QString QmlTravelMode::timeAttributeName() const
{
    return m_impl->timeAttributeName();
}

void QmlTravelMode::setTimeAttributeName(const QString &value)
{
    if (m_impl->timeAttributeName() == value)
        return;
    m_impl->setTimeAttributeName(value);
    emit timeAttributeNameChanged();
}

QString QmlTravelMode::type() const
{
    return m_impl->type();
}

void QmlTravelMode::setType(const QString &value)
{
    if (m_impl->type() == value)
        return;
    m_impl->setType(value);
    emit typeChanged();
}

QmlEnums::UTurnPolicy QmlTravelMode::uTurnPolicy() const
{
    // A cast without a check; the enumerators must have the numbers the implementation uses.
    return static_cast<QmlEnums::UTurnPolicy>(m_impl->uTurnPolicy());
}

void QmlTravelMode::setUTurnPolicy(QmlEnums::UTurnPolicy value)
{
    if (static_cast<int>(value) == m_impl->uTurnPolicy())
        return;
    m_impl->setUTurnPolicy(static_cast<int>(value));
    emit uTurnPolicyChanged();
}

bool QmlTravelMode::useHierarchy() const
{
    return m_impl->useHierarchy();
}

void QmlTravelMode::setUseHierarchy(bool value)
{
    if (m_impl->useHierarchy() == value)
        return;
    m_impl->setUseHierarchy(value);
    emit useHierarchyChanged();
}

// Unlike in a travel mode, a null implementation is kept as null here, so each getter tests for
// it.
QmlCostAttribute::QmlCostAttribute(const std::shared_ptr<QGVImpl::CostAttributeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlCostAttribute::~QmlCostAttribute() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlCostAttribute::rtObjectImplSP() const
{
    return m_impl;
}

QVariantMap QmlCostAttribute::parameterValues() const
{
    return m_impl ? m_impl->parameterValues() : QVariantMap();
}

QmlEnums::AttributeUnit QmlCostAttribute::attributeUnit() const
{
    // Without an implementation the unit is the one numbered 0.
    return static_cast<QmlEnums::AttributeUnit>(m_impl ? m_impl->attributeUnit() : 0);
}

// Follows the cost attribute: null is accepted, and then the map and the parameter name are empty.
QmlRestrictionAttribute::QmlRestrictionAttribute(
    const std::shared_ptr<QGVImpl::RestrictionAttributeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRestrictionAttribute::~QmlRestrictionAttribute() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRestrictionAttribute::rtObjectImplSP() const
{
    return m_impl;
}

QVariantMap QmlRestrictionAttribute::parameterValues() const
{
    return m_impl ? m_impl->parameterValues() : QVariantMap();
}

QString QmlRestrictionAttribute::restrictionUsageParameterName() const
{
    return m_impl ? m_impl->restrictionUsageParameterName() : QString();
}
