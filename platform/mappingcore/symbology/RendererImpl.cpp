/*
 * Builds a renderer from JSON text by its type name and holds the rotation and 3D members the
 * kinds share. fromJson passes the shared reader a factory for the known kinds and a fallback that
 * keeps an unknown object as it is. Cloning and comparison both rest on the JSON form, so a member
 * that a kind does not write is neither copied nor compared. Setters store and then signal, and
 * only on a change, while readMembers fills the fields without signals.
 */
#include "RendererImpl.h"

#include "ClassBreaksRendererImpl.h"
#include "DictionaryRendererImpl.h"
#include "FeatureImpl.h"
#include "GraphicImpl.h"
#include "HeatmapRendererImpl.h"
#include "JsonMembers.h"
#include "RendererScenePropertiesImpl.h"
#include "SimpleRendererImpl.h"
#include "UniqueValueRendererImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::RotationType;

namespace {

const QString RotationExpressionKey = QStringLiteral("rotationExpression");
const QString RotationTypeKey = QStringLiteral("rotationType");
const QString ScenePropertiesKey = QStringLiteral("sceneProperties");

// The setter accepts 0 and 1 and ignores 2, so a new rotation type needs this raised.
constexpr int RotationTypeCount = 2;

// The kinds this core draws with, by their "type" name.
std::shared_ptr<RendererImpl> makeKind(const QString &typeName)
{
    if (typeName == SimpleRendererImpl::kindName())
        return std::make_shared<SimpleRendererImpl>();
    if (typeName == UniqueValueRendererImpl::kindName())
        return std::make_shared<UniqueValueRendererImpl>();
    if (typeName == ClassBreaksRendererImpl::kindName())
        return std::make_shared<ClassBreaksRendererImpl>();
    if (typeName == HeatmapRendererImpl::kindName())
        return std::make_shared<HeatmapRendererImpl>();
    if (typeName == DictionaryRendererImpl::kindName())
        return std::make_shared<DictionaryRendererImpl>();
    // Null stands for an unknown name, for which fromJson supplies the unsupported renderer.
    return nullptr;
}

} // namespace

RendererImpl::RendererImpl() = default;

RendererImpl::~RendererImpl() = default;

std::shared_ptr<RendererImpl> RendererImpl::fromJson(const QString &json)
{
    return read<RendererImpl>(json, makeKind,
        [](const QJsonObject &object) { return std::make_shared<UnsupportedRendererImpl>(object); });
}

bool RendererImpl::operator==(const std::shared_ptr<RendererImpl> &other) const
{
    // The null test comes first because the other two dereference the pointer. Unsupported
    // renderers all report one type, so between two of them the JSON alone decides.
    return other && other->rendererType() == rendererType() && sameJson(*other);
}

std::shared_ptr<RendererImpl> RendererImpl::clone() const
{
    // The round trip through text builds new nested objects, so the copy shares none with this
    // renderer. Signal connections are not carried over.
    return fromJson(toJson());
}

std::shared_ptr<SymbolImpl> RendererImpl::symbol(const std::shared_ptr<FeatureImpl> &) const
{
    // A kind that does not override this, such as the unsupported renderer, has no symbol for any
    // feature.
    return nullptr;
}

std::shared_ptr<SymbolImpl> RendererImpl::symbolForGraphic(const std::shared_ptr<GraphicImpl> &graphic) const
{
    if (!graphic)
        return nullptr;
    // The kinds choose by attributes and geometry, which a graphic has as a feature of no table has.
    return symbol(std::make_shared<FeatureImpl>(nullptr, graphic->attributes(), graphic->geometry()));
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
    // Compares pointers, not content: another object with equal settings is still stored and
    // signalled, and a change made inside the held object is not signalled here.
    if (m_sceneProperties == sceneProperties)
        return;
    m_sceneProperties = sceneProperties;
    emit scenePropertiesChanged();
}

void RendererImpl::readMembers(QJsonObject &json)
{
    m_rotationExpression = JsonMembers::takeString(json, RotationExpressionKey);
    m_rotationType = JsonMembers::takeEnum(
        json, RotationTypeKey, RotationType::RotationTypeArithmetic, RotationTypeCount);
    // A missing or non-object member gives null, which writeMembers then leaves out.
    m_sceneProperties = RendererScenePropertiesImpl::fromJson(json.take(ScenePropertiesKey));
}

void RendererImpl::writeMembers(QJsonObject &json) const
{
    json.insert(RotationExpressionKey, m_rotationExpression);
    JsonMembers::putEnum(json, RotationTypeKey, m_rotationType);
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
    // The base's readMembers is not called, so rotation and scene members stay inside the kept
    // object and the base's fields keep their values.
    m_json = keepWhole(json);
}

void UnsupportedRendererImpl::writeMembers(QJsonObject &json) const
{
    // The base's writeMembers is not called either, so its default rotation values are not added
    // to JSON that never had them.
    writeKept(json, m_json);
}

} // namespace QGVImpl
