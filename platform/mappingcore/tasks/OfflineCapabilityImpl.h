#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class ErrorImpl;

// Whether one layer or table of a map can be taken offline, and why not when it cannot.
class OfflineCapabilityImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineCapabilityImpl(bool supportsOffline, const std::shared_ptr<ErrorImpl> &error)
        : m_supportsOffline(supportsOffline)
        , m_error(error)
    { }
    ~OfflineCapabilityImpl() override = default;

    bool supportsOffline() const { return m_supportsOffline; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }

private:
    bool m_supportsOffline;
    std::shared_ptr<ErrorImpl> m_error;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OfflineCapabilityImpl>)
