#include "QmlPopupDefinition.h"

#include "PopupDefinitionImpl.h"

QmlPopupDefinition::QmlPopupDefinition(QObject *parent)
    : QmlPopupDefinition(std::make_shared<QGVImpl::PopupDefinitionImpl>(), parent)
{ }

QmlPopupDefinition::QmlPopupDefinition(
    const std::shared_ptr<QGVImpl::PopupDefinitionImpl> &definition, QObject *parent)
    : QmlObject(parent)
    , m_definition(definition)
{
    connectSignals();
}

QmlPopupDefinition::~QmlPopupDefinition() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopupDefinition::rtObjectImplSP() const
{
    return m_definition;
}

QmlPopupSource::~QmlPopupSource() = default;
