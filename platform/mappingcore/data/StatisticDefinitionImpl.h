#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// One statistic of a statistics query: a field, what to compute over it and the name of the answer. A new
// one names no field and no alias and computes an average.
class StatisticDefinitionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    StatisticDefinitionImpl();
    StatisticDefinitionImpl(const QString &onFieldName, Qelvo::TerrikRuntime::StatisticType statisticType,
        const QString &outputAlias = QString());
    ~StatisticDefinitionImpl() override;

    QString onFieldName() const { return m_onFieldName; }
    void setOnFieldName(const QString &onFieldName);
    QString outputAlias() const { return m_outputAlias; }
    void setOutputAlias(const QString &outputAlias);
    Qelvo::TerrikRuntime::StatisticType statisticType() const { return m_statisticType; }
    void setStatisticType(Qelvo::TerrikRuntime::StatisticType statisticType);

    // The key of this statistic in a record: the alias, or "<type>_<field>" without one ("sum_pop").
    QString resultName() const;

signals:
    void onFieldNameChanged();
    void outputAliasChanged();
    void statisticTypeChanged();

private:
    QString m_onFieldName;
    QString m_outputAlias;
    Qelvo::TerrikRuntime::StatisticType m_statisticType
        = Qelvo::TerrikRuntime::StatisticType::StatisticTypeAverage;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::StatisticDefinitionImpl>)
