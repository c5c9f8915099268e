/*
 * Reads one labeling rule out of its impl for QML, with nothing cached between reads.
 */
#include "QmlLabelingInfo.h"

#include "LabelingInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"

QmlLabelingInfo::QmlLabelingInfo(const std::shared_ptr<QGVImpl::LabelingInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlLabelingInfo::~QmlLabelingInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlLabelingInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlLabelingInfo::labelExpression() const
{
    return m_impl->labelExpression();
}

QmlEnums::LabelingPlacement QmlLabelingInfo::labelPlacement() const
{
    // Converted by number, so placement 3 stays 3; QmlEnums::LabelingPlacement has to match the
    // impl's numbering.
    return static_cast<QmlEnums::LabelingPlacement>(static_cast<int>(m_impl->labelPlacement()));
}

double QmlLabelingInfo::maxScale() const
{
    return m_impl->maxScale();
}

double QmlLabelingInfo::minScale() const
{
    return m_impl->minScale();
}

QmlSymbol *QmlLabelingInfo::symbol() const
{
    // The factory makes the wrapper and javaScriptOwned leaves its deletion to the engine, so C++
    // callers should not store the pointer.
    return javaScriptOwned(QmlSymbolFactory::create(m_impl->symbol()));
}

bool QmlLabelingInfo::useCodedValues() const
{
    return m_impl->useCodedValues();
}

QString QmlLabelingInfo::where() const
{
    return m_impl->where();
}
