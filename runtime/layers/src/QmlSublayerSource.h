#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"
#include "SublayerSourceImpl.h"

#include <memory>

namespace QGVImpl {
class SublayerSourceImpl;
} // namespace QGVImpl

// Where the data of a map image sublayer comes from ("SublayerSource"): a plain value, a new wrapper at every
// hand-out. Most of its kinds' properties can be written only while QML creates the source.
class QmlSublayerSource : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::SublayerSourceType sublayerSourceType READ sublayerSourceType CONSTANT)

public:
    QmlSublayerSource(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent);
    ~QmlSublayerSource() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::SublayerSourceImpl *rtSublayerSourceImpl() const;
    virtual QGVImpl::SublayerSourceImpl *rtSublayerSourceImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    std::shared_ptr<QGVImpl::SublayerSourceImpl> rtSublayerSourceImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::SublayerSourceImpl> rtSublayerSourceImplSP() const { return m_impl; }

    QmlEnums::SublayerSourceType sublayerSourceType() const;

protected:
    template<typename Impl>
    Impl *kindImpl() const
    {
        return static_cast<Impl *>(m_impl.get());
    }

private:
    std::shared_ptr<QGVImpl::SublayerSourceImpl> m_impl;
};

// The only road from a core sublayer source to a wrapper: a new one of its kind, owned by the script engine.
class QmlSublayerSourceFactory
{
public:
    QmlSublayerSourceFactory() = delete;
    static QmlSublayerSource *create(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl);
};
