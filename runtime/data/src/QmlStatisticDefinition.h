#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class StatisticDefinitionImpl;
} // namespace QGVImpl

// One statistic of a statistics query ("StatisticDefinition").
class QmlStatisticDefinition : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString onFieldName READ onFieldName WRITE setOnFieldName NOTIFY onFieldNameChanged)
    Q_PROPERTY(QString outputAlias READ outputAlias WRITE setOutputAlias NOTIFY outputAliasChanged)
    Q_PROPERTY(QmlEnums::StatisticType statisticType READ statisticType WRITE setStatisticType NOTIFY
            statisticTypeChanged)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::StatisticDefinitionImpl>>;

    Q_INVOKABLE explicit QmlStatisticDefinition(QObject *parent = nullptr);
    QmlStatisticDefinition(
        const std::shared_ptr<QGVImpl::StatisticDefinitionImpl> &definition, QObject *parent);
    ~QmlStatisticDefinition() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString onFieldName() const;
    void setOnFieldName(const QString &onFieldName);
    QString outputAlias() const;
    void setOutputAlias(const QString &outputAlias);
    QmlEnums::StatisticType statisticType() const;
    void setStatisticType(QmlEnums::StatisticType statisticType);

    QGVImpl::StatisticDefinitionImpl *rtStatisticDefinitionImpl();
    const QGVImpl::StatisticDefinitionImpl *rtStatisticDefinitionImpl() const;
    std::shared_ptr<QGVImpl::StatisticDefinitionImpl> rtStatisticDefinitionImplSP();
    std::shared_ptr<QGVImpl::StatisticDefinitionImpl> rtStatisticDefinitionImplSP() const;

    // List functions for a list property whose data is an ImplList. At gives a new wrapper owned by
    // JavaScript on every call, null out of range or for a null element; append ignores null.
    static int listCount(QQmlListProperty<QmlStatisticDefinition> *list);
    static QmlStatisticDefinition *listAt(QQmlListProperty<QmlStatisticDefinition> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlStatisticDefinition> *list, QmlStatisticDefinition *definition);
    static void listClear(QQmlListProperty<QmlStatisticDefinition> *list);

signals:
    void onFieldNameChanged();
    void outputAliasChanged();
    void statisticTypeChanged();

private:
    std::shared_ptr<QGVImpl::StatisticDefinitionImpl> m_definition;
};
