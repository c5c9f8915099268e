#pragma once

#include "CreateModeOneToOne.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QJsonValue>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class LabelDefinitionImpl;
} // namespace QGVImpl

// How the features of a layer or the graphics of an overlay are labelled ("LabelDefinition"), given as
// JSON. One wrapper per core label definition. Writing json replaces the core object (unreadable JSON
// gives a default one); lists that already hold the previous object keep it.
class QmlLabelDefinition : public QmlObject, public QmlJsonSerializable, public CreateModeOneToOne
{
    Q_OBJECT

    // Written: objectChanged follows.
    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)

public:
    Q_INVOKABLE explicit QmlLabelDefinition(QObject *parent = nullptr);
    QmlLabelDefinition(const std::shared_ptr<QGVImpl::LabelDefinitionImpl> &impl, QObject *parent);
    ~QmlLabelDefinition() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;

    QGVImpl::LabelDefinitionImpl *rtLabelDefinitionImpl() { return m_impl.get(); }
    const QGVImpl::LabelDefinitionImpl *rtLabelDefinitionImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::LabelDefinitionImpl> rtLabelDefinitionImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::LabelDefinitionImpl> rtLabelDefinitionImplSP() const { return m_impl; }

    // A list of core label definitions (QList<std::shared_ptr<QGVImpl::LabelDefinitionImpl>>, the list
    // property's data) as QML sees it.
    static void listAppend(QQmlListProperty<QmlLabelDefinition> *list, QmlLabelDefinition *definition);
    static int listCount(QQmlListProperty<QmlLabelDefinition> *list);
    // The entry's registered wrapper, else a new one registered on it; null outside the list.
    static QmlLabelDefinition *listAt(QQmlListProperty<QmlLabelDefinition> *list, int index);
    static void listClear(QQmlListProperty<QmlLabelDefinition> *list);

private:
    void adopt(const std::shared_ptr<QGVImpl::LabelDefinitionImpl> &impl);

    std::shared_ptr<QGVImpl::LabelDefinitionImpl> m_impl;
};
