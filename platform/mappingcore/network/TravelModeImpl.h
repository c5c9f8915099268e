#pragma once

#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <memory>

namespace QGVImpl {

// One value given to one parameter of one network attribute.
class AttributeParameterValueImpl : public ObjectImpl
{
    Q_OBJECT

public:
    AttributeParameterValueImpl() = default;
    ~AttributeParameterValueImpl() override = default;

    QGV_NETWORK_VALUE(QString, attributeName, setAttributeName, {})
    QGV_NETWORK_VALUE(QString, parameterName, setParameterName, {})
    QGV_NETWORK_VALUE(QVariant, parameterValue, setParameterValue, {})
};

// A way of travelling a network. A travel mode made by the app starts empty; the solver then takes the
// network's default travel mode's attributes for the names left empty.
class TravelModeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using ParameterValues = QList<std::shared_ptr<AttributeParameterValueImpl>>;

    TravelModeImpl() = default;
    ~TravelModeImpl() override = default;

    QGV_NETWORK_VALUE(ParameterValues, attributeParameterValues, setAttributeParameterValues, {})
    QGV_NETWORK_VALUE(QString, description, setDescription, {})
    QGV_NETWORK_VALUE(QString, distanceAttributeName, setDistanceAttributeName, {})
    QGV_NETWORK_VALUE(QString, impedanceAttributeName, setImpedanceAttributeName, {})
    QGV_NETWORK_VALUE(QString, name, setName, {})
    QGV_NETWORK_VALUE(double, outputGeometryPrecision, setOutputGeometryPrecision, 0)
    QGV_NETWORK_VALUE(QStringList, restrictionAttributeNames, setRestrictionAttributeNames, {})
    QGV_NETWORK_VALUE(QString, timeAttributeName, setTimeAttributeName, {})
    QGV_NETWORK_VALUE(QString, type, setType, {})
    QGV_NETWORK_VALUE(int, uTurnPolicy, setUTurnPolicy, 0)
    QGV_NETWORK_VALUE(bool, useHierarchy, setUseHierarchy, false)
};

} // namespace QGVImpl
