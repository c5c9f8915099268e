/*
 * Shows a suggestion's label and collection flag to QML from a shared implementation that may be
 * null, in which case the label is empty and the flag false.
 */
#include "QmlSuggestResult.h"

#include "SuggestResultImpl.h"

QmlSuggestResult::QmlSuggestResult(const std::shared_ptr<QGVImpl::SuggestResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{
    connectSignals();
}

QmlSuggestResult::~QmlSuggestResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSuggestResult::rtObjectImplSP() const
{
    return m_result;
}

QString QmlSuggestResult::label() const
{
    return m_result ? m_result->label() : QString();
}

bool QmlSuggestResult::isCollection() const
{
    return m_result && m_result->isCollection();
}
