#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class SuggestResultImpl;
} // namespace QGVImpl

// One suggestion ("SuggestResult"), made by the suggestions model only; handed back to the locator task to
// geocode it.
class QmlSuggestResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(bool isCollection READ isCollection CONSTANT)

public:
    QmlSuggestResult(const std::shared_ptr<QGVImpl::SuggestResultImpl> &result, QObject *parent);
    ~QmlSuggestResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::SuggestResultImpl *rtSuggestResultImpl() const { return m_result.get(); }
    std::shared_ptr<QGVImpl::SuggestResultImpl> rtSuggestResultImplSP() const { return m_result; }

    QString label() const;
    bool isCollection() const;

private:
    std::shared_ptr<QGVImpl::SuggestResultImpl> m_result;
};
