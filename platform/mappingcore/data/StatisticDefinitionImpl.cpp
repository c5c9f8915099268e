/*
 * Holds the field, type and alias of one statistic and derives the name its answer goes by. Each
 * setter stores a differing value first and then signals, so a slot reads the new value and
 * setting the same value again ends there, without a signal loop.
 */
#include "StatisticDefinitionImpl.h"

#include <QMetaEnum>

namespace QGVImpl {

StatisticDefinitionImpl::StatisticDefinitionImpl() = default;

StatisticDefinitionImpl::StatisticDefinitionImpl(
    const QString &onFieldName, Qelvo::TerrikRuntime::StatisticType statisticType, const QString &outputAlias)
    : m_onFieldName(onFieldName)
    , m_outputAlias(outputAlias)
    , m_statisticType(statisticType)
{ }

StatisticDefinitionImpl::~StatisticDefinitionImpl() = default;

void StatisticDefinitionImpl::setOnFieldName(const QString &onFieldName)
{
    if (m_onFieldName == onFieldName)
        return;
    m_onFieldName = onFieldName;
    emit onFieldNameChanged();
}

void StatisticDefinitionImpl::setOutputAlias(const QString &outputAlias)
{
    if (m_outputAlias == outputAlias)
        return;
    m_outputAlias = outputAlias;
    emit outputAliasChanged();
}

void StatisticDefinitionImpl::setStatisticType(Qelvo::TerrikRuntime::StatisticType statisticType)
{
    if (m_statisticType == statisticType)
        return;
    m_statisticType = statisticType;
    emit statisticTypeChanged();
}

QString StatisticDefinitionImpl::resultName() const
{
    if (!m_outputAlias.isEmpty())
        return m_outputAlias;
    // Null for a number that is not in the enum; the number itself then stands in, so that 99 over
    // pop gives "99_pop".
    const char *key = QMetaEnum::fromType<Qelvo::TerrikRuntime::StatisticType>().valueToKey(
        static_cast<int>(m_statisticType));
    // Cuts the shared prefix off the key: StatisticTypeAverage over pop becomes "average_pop".
    const QString type = key ? QString::fromLatin1(key).mid(int(qstrlen("StatisticType"))).toLower()
                             : QString::number(static_cast<int>(m_statisticType));
    return type + QLatin1Char('_') + m_onFieldName;
}

} // namespace QGVImpl
