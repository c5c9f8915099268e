/*
 * Passes the edit-tracking field names and the realm from the shared implementation object to QML,
 * asking for them anew on each call.
 */
#include "QmlEditFieldsInfo.h"

#include "EditFieldsInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"

QmlEditFieldsInfo::QmlEditFieldsInfo(
    const std::shared_ptr<QGVImpl::EditFieldsInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlEditFieldsInfo::~QmlEditFieldsInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEditFieldsInfo::rtObjectImplSP() const
{
    // Converts to the base pointer type with the same ownership count, so the returned pointer
    // keeps the object alive on its own.
    return m_impl;
}

QString QmlEditFieldsInfo::creationDateField() const
{
    return m_impl->creationDateField();
}

QString QmlEditFieldsInfo::creatorField() const
{
    return m_impl->creatorField();
}

QString QmlEditFieldsInfo::editDateField() const
{
    return m_impl->editDateField();
}

QString QmlEditFieldsInfo::editorField() const
{
    return m_impl->editorField();
}

QString QmlEditFieldsInfo::realm() const
{
    return m_impl->realm();
}
