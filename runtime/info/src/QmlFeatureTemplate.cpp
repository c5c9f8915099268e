/*
 * Hands a feature template's description, drawing tool, name and prototype attributes to QML,
 * reading each from the impl on demand.
 */
#include "QmlFeatureTemplate.h"

#include "FeatureTemplateImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"

QmlFeatureTemplate::QmlFeatureTemplate(
    const std::shared_ptr<QGVImpl::FeatureTemplateImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlFeatureTemplate::~QmlFeatureTemplate() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureTemplate::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlFeatureTemplate::description() const
{
    return m_impl->description();
}

QmlEnums::DrawingTool QmlFeatureTemplate::drawingTool() const
{
    // The enum crosses over by number, so a tool of value 2 in the impl becomes the
    // QmlEnums::DrawingTool of value 2; both enums have to keep the same numbering.
    return static_cast<QmlEnums::DrawingTool>(static_cast<int>(m_impl->drawingTool()));
}

QString QmlFeatureTemplate::name() const
{
    return m_impl->name();
}

QVariantMap QmlFeatureTemplate::prototypeAttributes() const
{
    return m_impl->prototypeAttributes();
}
