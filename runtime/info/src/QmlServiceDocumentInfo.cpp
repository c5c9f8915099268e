/*
 * Serves the QML properties of a service's document information by forwarding each read to the
 * shared impl, with the two antialiasing modes converted from the impl's enums to those of
 * QmlEnums.
 */
#include "QmlServiceDocumentInfo.h"

#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "ServiceDocumentInfoImpl.h"

// impl must not be null: no getter checks it.
QmlServiceDocumentInfo::QmlServiceDocumentInfo(
    const std::shared_ptr<QGVImpl::ServiceDocumentInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlServiceDocumentInfo::~QmlServiceDocumentInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceDocumentInfo::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::AntialiasingMode QmlServiceDocumentInfo::antialiasingMode() const
{
    // The cast goes by number, not by name, so the enumerators of both enums must keep equal
    // values; no range check catches an unknown one.
    return static_cast<QmlEnums::AntialiasingMode>(static_cast<int>(m_impl->antialiasingMode()));
}

QString QmlServiceDocumentInfo::author() const
{
    return m_impl->author();
}

QString QmlServiceDocumentInfo::category() const
{
    return m_impl->category();
}

QString QmlServiceDocumentInfo::comments() const
{
    return m_impl->comments();
}

QStringList QmlServiceDocumentInfo::keywords() const
{
    return m_impl->keywords();
}

QString QmlServiceDocumentInfo::subject() const
{
    return m_impl->subject();
}

QmlEnums::TextAntialiasingMode QmlServiceDocumentInfo::textAntialiasingMode() const
{
    return static_cast<QmlEnums::TextAntialiasingMode>(static_cast<int>(m_impl->textAntialiasingMode()));
}

QString QmlServiceDocumentInfo::title() const
{
    return m_impl->title();
}
