/*
 * Reads and writes the 3D drawing settings held in a core object, and emits a signal when a setter
 * changes one. The string setters compare before writing, while the extrusion mode is compared
 * after writing. With a null core object the getters return an empty string or no extrusion, and
 * the setters do nothing.
 */
#include "QmlRendererSceneProperties.h"

#include "RendererScenePropertiesImpl.h"

using CoreExtrusionMode = Qelvo::TerrikRuntime::ExtrusionMode;

// Delegates with a fresh core object, so an instance created in QML has somewhere to store its
// values before any renderer takes it.
QmlRendererSceneProperties::QmlRendererSceneProperties(QObject *parent)
    : QmlRendererSceneProperties(std::make_shared<QGVImpl::RendererScenePropertiesImpl>(), parent)
{ }

QmlRendererSceneProperties::QmlRendererSceneProperties(
    const std::shared_ptr<QGVImpl::RendererScenePropertiesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRendererSceneProperties::~QmlRendererSceneProperties() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRendererSceneProperties::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::ExtrusionMode QmlRendererSceneProperties::extrusionMode() const
{
    // The cast carries the number over unchanged, so both enumerations must give the same mode the
    // same number.
    return m_impl ? static_cast<QmlEnums::ExtrusionMode>(m_impl->extrusionMode())
                  : QmlEnums::ExtrusionMode::ExtrusionModeNone;
}

void QmlRendererSceneProperties::setExtrusionMode(QmlEnums::ExtrusionMode extrusionMode)
{
    if (!m_impl)
        return;
    // The core keeps its value for one outside the enumeration.
    const auto previous = m_impl->extrusionMode();
    m_impl->setExtrusionMode(static_cast<CoreExtrusionMode>(extrusionMode));
    // Comparing with the earlier value covers both a repeated and a refused mode: in either case
    // the core reports what it did before, and no signal goes out.
    if (m_impl->extrusionMode() != previous)
        emit extrusionModeChanged();
}

QString QmlRendererSceneProperties::extrusionExpression() const
{
    return m_impl ? m_impl->extrusionExpression() : QString();
}

void QmlRendererSceneProperties::setExtrusionExpression(const QString &expression)
{
    // Stopping on an equal value keeps bindings that write back to each other from looping.
    // QString treats null and empty as equal, so clearing an already empty expression emits
    // nothing.
    if (!m_impl || m_impl->extrusionExpression() == expression)
        return;
    m_impl->setExtrusionExpression(expression);
    emit extrusionExpressionChanged();
}

QString QmlRendererSceneProperties::headingExpression() const
{
    return m_impl ? m_impl->headingExpression() : QString();
}

void QmlRendererSceneProperties::setHeadingExpression(const QString &expression)
{
    if (!m_impl || m_impl->headingExpression() == expression)
        return;
    m_impl->setHeadingExpression(expression);
    emit headingExpressionChanged();
}

QString QmlRendererSceneProperties::pitchExpression() const
{
    return m_impl ? m_impl->pitchExpression() : QString();
}

void QmlRendererSceneProperties::setPitchExpression(const QString &expression)
{
    if (!m_impl || m_impl->pitchExpression() == expression)
        return;
    m_impl->setPitchExpression(expression);
    emit pitchExpressionChanged();
}

QString QmlRendererSceneProperties::rollExpression() const
{
    return m_impl ? m_impl->rollExpression() : QString();
}

void QmlRendererSceneProperties::setRollExpression(const QString &expression)
{
    if (!m_impl || m_impl->rollExpression() == expression)
        return;
    m_impl->setRollExpression(expression);
    emit rollExpressionChanged();
}
