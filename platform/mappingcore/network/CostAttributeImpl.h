#pragma once

#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <QVariantMap>

namespace QGVImpl {

// A cost attribute of a network: the unit it measures in and its parameters.
class CostAttributeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    CostAttributeImpl(int unit, const QVariantMap &parameterValues)
        : m_attributeUnit(unit)
        , m_parameterValues(parameterValues)
    { }
    ~CostAttributeImpl() override = default;

    QGV_NETWORK_VALUE(int, attributeUnit, setAttributeUnit, 0)
    QGV_NETWORK_VALUE(QVariantMap, parameterValues, setParameterValues, {})
};

// A restriction attribute of a network and the name of the parameter that sets its use.
class RestrictionAttributeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RestrictionAttributeImpl(const QString &usageParameterName, const QVariantMap &parameterValues)
        : m_restrictionUsageParameterName(usageParameterName)
        , m_parameterValues(parameterValues)
    { }
    ~RestrictionAttributeImpl() override = default;

    QGV_NETWORK_VALUE(QString, restrictionUsageParameterName, setRestrictionUsageParameterName, {})
    QGV_NETWORK_VALUE(QVariantMap, parameterValues, setParameterValues, {})
};

} // namespace QGVImpl
