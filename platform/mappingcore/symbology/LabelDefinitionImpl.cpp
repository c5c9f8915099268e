#include "LabelDefinitionImpl.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace QGVImpl {

LabelDefinitionImpl::LabelDefinitionImpl() = default;

LabelDefinitionImpl::~LabelDefinitionImpl() = default;

std::shared_ptr<LabelDefinitionImpl> LabelDefinitionImpl::fromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    auto definition = std::make_shared<LabelDefinitionImpl>();
    definition->m_json = document.object();
    return definition;
}

QString LabelDefinitionImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact));
}

LabelDefinitionListImpl::LabelDefinitionListImpl() = default;

LabelDefinitionListImpl::~LabelDefinitionListImpl() = default;

} // namespace QGVImpl
