#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class ErrorImpl;

// The outcome for one item of an operation on several items.
class PortalResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    PortalResultImpl(const QString &itemId, bool success, const std::shared_ptr<ErrorImpl> &error);
    ~PortalResultImpl() override;

    QString itemId() const { return m_itemId; }
    bool success() const { return m_success; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }

private:
    QString m_itemId;
    bool m_success;
    std::shared_ptr<ErrorImpl> m_error;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalResultImpl>)
