/*
 * Gives QML an editable statistic definition whose values live in a shared implementation object.
 * Setters compare, store and then signal, so assigning an equal value emits nothing. The static
 * functions at the end let another object expose a list of implementations as a QML list,
 * converting between implementations and wrappers at its edge.
 */
#include "QmlStatisticDefinition.h"

#include "QmlJavaScriptOwned.h"
#include "StatisticDefinitionImpl.h"

QmlStatisticDefinition::QmlStatisticDefinition(QObject *parent)
    : QmlStatisticDefinition(std::make_shared<QGVImpl::StatisticDefinitionImpl>(), parent)
{ }

QmlStatisticDefinition::QmlStatisticDefinition(
    const std::shared_ptr<QGVImpl::StatisticDefinitionImpl> &definition, QObject *parent)
    : QmlObject(parent)
    , m_definition(definition ? definition : std::make_shared<QGVImpl::StatisticDefinitionImpl>())
{
    connectSignals();
}

QmlStatisticDefinition::~QmlStatisticDefinition() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlStatisticDefinition::rtObjectImplSP() const
{
    return m_definition;
}

QString QmlStatisticDefinition::onFieldName() const
{
    return m_definition->onFieldName();
}

void QmlStatisticDefinition::setOnFieldName(const QString &onFieldName)
{
    if (m_definition->onFieldName() == onFieldName)
        return;
    m_definition->setOnFieldName(onFieldName);
    emit onFieldNameChanged();
}

QString QmlStatisticDefinition::outputAlias() const
{
    return m_definition->outputAlias();
}

void QmlStatisticDefinition::setOutputAlias(const QString &outputAlias)
{
    if (m_definition->outputAlias() == outputAlias)
        return;
    m_definition->setOutputAlias(outputAlias);
    emit outputAliasChanged();
}

QmlEnums::StatisticType QmlStatisticDefinition::statisticType() const
{
    // Casts by number here and in the setter, so the two enums must keep equal values for matching
    // entries.
    return static_cast<QmlEnums::StatisticType>(m_definition->statisticType());
}

void QmlStatisticDefinition::setStatisticType(QmlEnums::StatisticType statisticType)
{
    if (this->statisticType() == statisticType)
        return;
    m_definition->setStatisticType(static_cast<Qelvo::TerrikRuntime::StatisticType>(statisticType));
    emit statisticTypeChanged();
}

QGVImpl::StatisticDefinitionImpl *QmlStatisticDefinition::rtStatisticDefinitionImpl()
{
    return m_definition.get();
}

const QGVImpl::StatisticDefinitionImpl *QmlStatisticDefinition::rtStatisticDefinitionImpl() const
{
    return m_definition.get();
}

std::shared_ptr<QGVImpl::StatisticDefinitionImpl> QmlStatisticDefinition::rtStatisticDefinitionImplSP()
{
    return m_definition;
}

std::shared_ptr<QGVImpl::StatisticDefinitionImpl> QmlStatisticDefinition::rtStatisticDefinitionImplSP() const
{
    return m_definition;
}

int QmlStatisticDefinition::listCount(QQmlListProperty<QmlStatisticDefinition> *list)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlStatisticDefinition *QmlStatisticDefinition::listAt(
    QQmlListProperty<QmlStatisticDefinition> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // With three elements, indexes 0 to 2 pass and 3 gives null.
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlStatisticDefinition>(impls->at(index));
}

void QmlStatisticDefinition::listAppend(
    QQmlListProperty<QmlStatisticDefinition> *list, QmlStatisticDefinition *definition)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // Stores the shared implementation, not the wrapper. Later edits through the wrapper show up
    // in the list, and the entry survives the wrapper's deletion.
    if (impls && definition)
        impls->append(definition->rtStatisticDefinitionImplSP());
}

void QmlStatisticDefinition::listClear(QQmlListProperty<QmlStatisticDefinition> *list)
{
    // Drops the list's references; wrappers handed out earlier keep their definitions alive.
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
