#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// One server-side rendering rule of an image service: name, description and help. A new one has empty
// texts. JSON: {"name", "description", "help"}; other members are kept (unknownJson) and written back.
class RenderingRuleInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RenderingRuleInfoImpl();
    RenderingRuleInfoImpl(const QString &name, const QString &description, const QString &help);
    ~RenderingRuleInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<RenderingRuleInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<RenderingRuleInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString description() const { return m_description; }
    QString help() const { return m_help; }

private:
    QString m_name;
    QString m_description;
    QString m_help;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::RenderingRuleInfoImpl>)
