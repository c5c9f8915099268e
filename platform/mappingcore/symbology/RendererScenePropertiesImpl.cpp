/*
 * Converts a renderer's 3D settings, an extrusion mode and four expressions, to and from one JSON
 * object. Reading takes the known members out and keeps the rest; writing starts from that rest
 * and lays the current values over it. Comparison and cloning are built on this pair, so both
 * cover the unread members too. Setters signal a change, but fromJson fills the fields directly
 * and signals nothing.
 */
#include "RendererScenePropertiesImpl.h"

#include "JsonMembers.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtrusionMode;

namespace {

// The setter accepts 0 to 4; a new mode needs this raised or it is ignored.
constexpr int ExtrusionModeCount = 5;

const QString ExtrusionModeKey = QStringLiteral("extrusionMode");
const QString ExtrusionExpressionKey = QStringLiteral("extrusionExpression");
const QString HeadingExpressionKey = QStringLiteral("headingExpression");
const QString PitchExpressionKey = QStringLiteral("pitchExpression");
const QString RollExpressionKey = QStringLiteral("rollExpression");

} // namespace

RendererScenePropertiesImpl::RendererScenePropertiesImpl() = default;

RendererScenePropertiesImpl::~RendererScenePropertiesImpl() = default;

std::shared_ptr<RendererScenePropertiesImpl> RendererScenePropertiesImpl::fromJson(const QJsonValue &json)
{
    // A missing member arrives as an undefined value and ends here too, so a renderer without
    // settings gets null, not an object of defaults.
    if (!json.isObject())
        return nullptr;
    // This is a separate copy, so taking members out of it leaves the caller's value unchanged.
    QJsonObject object = json.toObject();
    auto properties = std::make_shared<RendererScenePropertiesImpl>();
    properties->m_extrusionMode = JsonMembers::takeEnum(
        object, ExtrusionModeKey, ExtrusionMode::ExtrusionModeNone, ExtrusionModeCount);
    properties->m_extrusionExpression = JsonMembers::takeString(object, ExtrusionExpressionKey);
    properties->m_headingExpression = JsonMembers::takeString(object, HeadingExpressionKey);
    properties->m_pitchExpression = JsonMembers::takeString(object, PitchExpressionKey);
    properties->m_rollExpression = JsonMembers::takeString(object, RollExpressionKey);
    // Has to follow the takes, when only unread members are left: {"extrusionMode": 2, "other": 1}
    // leaves {"other": 1}.
    properties->m_unknownJson = object;
    return properties;
}

QJsonObject RendererScenePropertiesImpl::toJsonObject() const
{
    // The unread members go in first, so a current value replaces anything kept under the same
    // key.
    QJsonObject json = m_unknownJson;
    JsonMembers::putEnum(json, ExtrusionModeKey, m_extrusionMode);
    json.insert(ExtrusionExpressionKey, m_extrusionExpression);
    json.insert(HeadingExpressionKey, m_headingExpression);
    json.insert(PitchExpressionKey, m_pitchExpression);
    json.insert(RollExpressionKey, m_rollExpression);
    return json;
}

bool RendererScenePropertiesImpl::operator==(const RendererScenePropertiesImpl &other) const
{
    // Two objects that differ only in a member this class does not read are unequal.
    return toJsonObject() == other.toJsonObject();
}

std::shared_ptr<RendererScenePropertiesImpl> RendererScenePropertiesImpl::clone() const
{
    // Never null, because toJsonObject always gives an object.
    return fromJson(toJsonObject());
}

void RendererScenePropertiesImpl::setExtrusionMode(ExtrusionMode extrusionMode)
{
    // A value outside the enumeration could not be written as JSON and read back.
    if (m_extrusionMode == extrusionMode || int(extrusionMode) < 0
        || int(extrusionMode) >= ExtrusionModeCount)
        return;
    // Stored before the signal, so a slot that calls extrusionMode() gets the new value.
    m_extrusionMode = extrusionMode;
    emit extrusionModeChanged();
}

void RendererScenePropertiesImpl::setExtrusionExpression(const QString &expression)
{
    // The text is compared as it stands and not parsed, so even an added space counts as a change.
    if (m_extrusionExpression == expression)
        return;
    m_extrusionExpression = expression;
    emit extrusionExpressionChanged();
}

void RendererScenePropertiesImpl::setHeadingExpression(const QString &expression)
{
    if (m_headingExpression == expression)
        return;
    m_headingExpression = expression;
    emit headingExpressionChanged();
}

void RendererScenePropertiesImpl::setPitchExpression(const QString &expression)
{
    if (m_pitchExpression == expression)
        return;
    m_pitchExpression = expression;
    emit pitchExpressionChanged();
}

void RendererScenePropertiesImpl::setRollExpression(const QString &expression)
{
    // A slot that sets the same text again ends here, so it cannot set off an endless chain of
    // signals.
    if (m_rollExpression == expression)
        return;
    m_rollExpression = expression;
    emit rollExpressionChanged();
}

} // namespace QGVImpl
