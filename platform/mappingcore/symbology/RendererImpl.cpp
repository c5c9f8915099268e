#include "RendererImpl.h"

#include "RendererJson.h"
#include "RendererScenePropertiesImpl.h"
#include "SimpleRendererImpl.h"

#include <QJsonDocument>

namespace QGVImpl {

using Qelvo::TerrikRuntime::RotationType;

namespace {

const QString TypeKey = QStringLiteral("type");
const QString RotationExpressionKey = QStringLiteral("rotationExpression");
const QString RotationTypeKey = QStringLiteral("rotationType");
const QString ScenePropertiesKey = QStringLiteral("sceneProperties");

constexpr int RotationTypeCount = 2;

// The kinds this core draws with, by their "type" name.
std::shared_ptr<RendererImpl> makeKind(const QString &typeName)
{
    if (typeName == SimpleRendererImpl::kindName())
        return std::make_shared<SimpleRendererImpl>();
    return nullptr;
}

} // namespace

RendererImpl::RendererImpl() = default;

RendererImpl::~RendererImpl() = default;

std::shared_ptr<RendererImpl> RendererImpl::fromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    QJsonObject object = document.object();
    std::shared_ptr<RendererImpl> renderer = makeKind(object.value(TypeKey).toString());
    if (!renderer)
        return std::make_shared<UnsupportedRendererImpl>(object);
    object.remove(TypeKey);
    renderer->readMembers(object);
    renderer->m_unknownJson = object;
    return renderer;
}

QJsonObject RendererImpl::toJsonObject() const
{
    QJsonObject json = m_unknownJson;
    writeMembers(json);
    const QString type = typeName();
    if (!type.isEmpty())
        json.insert(TypeKey, type);
    return json;
}

QString RendererImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

bool RendererImpl::operator==(const std::shared_ptr<RendererImpl> &other) const
{
    return other && other->rendererType() == rendererType() && other->toJsonObject() == toJsonObject();
}

std::shared_ptr<RendererImpl> RendererImpl::clone() const
{
    return fromJson(toJson());
}

std::shared_ptr<SymbolImpl> RendererImpl::symbol(const std::shared_ptr<FeatureImpl> &) const
{
    return nullptr;
}

void RendererImpl::setRotationExpression(const QString &expression)
{
    if (m_rotationExpression == expression)
        return;
    m_rotationExpression = expression;
    emit rotationExpressionChanged();
}

void RendererImpl::setRotationType(RotationType rotationType)
{
    // A value outside the enumeration could not be written as JSON and read back.
    if (m_rotationType == rotationType || int(rotationType) < 0 || int(rotationType) >= RotationTypeCount)
        return;
    m_rotationType = rotationType;
    emit rotationTypeChanged();
}

void RendererImpl::setSceneProperties(const std::shared_ptr<RendererScenePropertiesImpl> &sceneProperties)
{
    if (m_sceneProperties == sceneProperties)
        return;
    m_sceneProperties = sceneProperties;
    emit scenePropertiesChanged();
}

void RendererImpl::readMembers(QJsonObject &json)
{
    m_rotationExpression = RendererJson::takeString(json, RotationExpressionKey);
    m_rotationType = RendererJson::takeEnum(
        json, RotationTypeKey, RotationTypeCount, RotationType::RotationTypeArithmetic);
    m_sceneProperties = RendererScenePropertiesImpl::fromJson(json.take(ScenePropertiesKey));
}

void RendererImpl::writeMembers(QJsonObject &json) const
{
    json.insert(RotationExpressionKey, m_rotationExpression);
    RendererJson::putEnum(json, RotationTypeKey, m_rotationType);
    if (m_sceneProperties)
        json.insert(ScenePropertiesKey, m_sceneProperties->toJsonObject());
}

UnsupportedRendererImpl::UnsupportedRendererImpl() = default;

UnsupportedRendererImpl::UnsupportedRendererImpl(const QJsonObject &json)
    : m_json(json)
{ }

UnsupportedRendererImpl::~UnsupportedRendererImpl() = default;

QString UnsupportedRendererImpl::typeName() const
{
    // The kept object carries its own type member, if it had one.
    return QString();
}

void UnsupportedRendererImpl::readMembers(QJsonObject &json)
{
    m_json = json;
    json = QJsonObject();
}

void UnsupportedRendererImpl::writeMembers(QJsonObject &json) const
{
    for (auto it = m_json.begin(); it != m_json.end(); ++it)
        json.insert(it.key(), it.value());
}

} // namespace QGVImpl
