/*
 * Lets QML read, replace and list label definitions, each held as a shared core object. The
 * constructors and setJson hand their core object to adopt, which keeps wrapper and core pointing
 * at each other. The static list functions store core objects and look up a wrapper only when an
 * entry is read.
 */
#include "QmlLabelDefinition.h"

#include "LabelDefinitionImpl.h"
#include "QGVImplJsonUtility.h"

using DefinitionList = QList<std::shared_ptr<QGVImpl::LabelDefinitionImpl>>;

QmlLabelDefinition::QmlLabelDefinition(QObject *parent)
    : QmlLabelDefinition(std::make_shared<QGVImpl::LabelDefinitionImpl>(), parent)
{ }

QmlLabelDefinition::QmlLabelDefinition(
    const std::shared_ptr<QGVImpl::LabelDefinitionImpl> &impl, QObject *parent)
    : QmlObject(parent)
{
    adopt(impl);
}

QmlLabelDefinition::~QmlLabelDefinition() = default;

void QmlLabelDefinition::adopt(const std::shared_ptr<QGVImpl::LabelDefinitionImpl> &impl)
{
    // The previous object may stay in lists: it must not lead them back to this wrapper, which now
    // stands for another object.
    if (m_impl && m_impl->outer() == this)
        m_impl->setOuter(nullptr);
    // Adopting the object already held is harmless: its link is cleared above and set again below.
    m_impl = impl;
    if (m_impl)
        m_impl->setOuter(this);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlLabelDefinition::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlLabelDefinition::toJsonString() const
{
    return m_impl ? m_impl->toJson() : QString();
}

QJsonObject QmlLabelDefinition::unknownJsonObj() const
{
    return m_impl ? m_impl->unknownJson() : QJsonObject();
}

QJsonObject QmlLabelDefinition::unsupportedJsonObj() const
{
    return m_impl ? m_impl->unsupportedJson() : QJsonObject();
}

void QmlLabelDefinition::setJson(const QJsonValue &json)
{
    auto impl = QGVImpl::LabelDefinitionImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    // Keeps m_impl non-null after a failed parse; the wrapper then shows a default definition, not
    // its previous one.
    if (!impl)
        impl = std::make_shared<QGVImpl::LabelDefinitionImpl>();
    adopt(impl);
    // Sent after the swap, so handlers already read the new definition.
    emit objectChanged();
}

void QmlLabelDefinition::listAppend(
    QQmlListProperty<QmlLabelDefinition> *list, QmlLabelDefinition *definition)
{
    // The list receives the core object, not the wrapper; a null definition is dropped and the
    // count stays as it was.
    if (definition && definition->m_impl)
        static_cast<DefinitionList *>(list->data)->append(definition->m_impl);
}

int QmlLabelDefinition::listCount(QQmlListProperty<QmlLabelDefinition> *list)
{
    return static_cast<DefinitionList *>(list->data)->size();
}

QmlLabelDefinition *QmlLabelDefinition::listAt(QQmlListProperty<QmlLabelDefinition> *list, int index)
{
    const auto *definitions = static_cast<DefinitionList *>(list->data);
    // With three entries the valid indexes are 0 to 2, and index 3 gives null.
    if (index < 0 || index >= definitions->size())
        return nullptr;
    return wrapperFor<QmlLabelDefinition>(definitions->at(index));
}

void QmlLabelDefinition::listClear(QQmlListProperty<QmlLabelDefinition> *list)
{
    static_cast<DefinitionList *>(list->data)->clear();
}
