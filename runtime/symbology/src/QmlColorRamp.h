#pragma once

#include "CreateModeOneToOne.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ColorRampImpl;
class ObjectImpl;
} // namespace QGVImpl

// A colour ramp ("ColorRamp"): grey from black to white. `size` is the wrapper's own (256 at first); each
// accepted size makes a new core ramp (objectChanged); a negative size is ignored. The preset kinds below
// differ only in their colours.
class QmlColorRamp : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit QmlColorRamp(QObject *parent = nullptr);
    QmlColorRamp(const std::shared_ptr<QGVImpl::ColorRampImpl> &impl, QObject *parent);
    ~QmlColorRamp() override;

    virtual void setSize(int size);
    virtual const QGVImpl::ColorRampImpl *rtColorRampImpl() const { return m_impl.get(); }
    virtual QGVImpl::ColorRampImpl *rtColorRampImpl() { return m_impl.get(); }
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::ColorRampImpl> rtColorRampImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::ColorRampImpl> rtColorRampImplSP() { return m_impl; }

    int size() const { return m_size; }

signals:
    void sizeChanged();

protected:
    // Makes the ramp anew from the preset at the size (the kinds' setSize).
    void remake(int preset, int size);

private:
    void adopt(const std::shared_ptr<QGVImpl::ColorRampImpl> &impl);

    int m_size = 256;
    std::shared_ptr<QGVImpl::ColorRampImpl> m_impl;
};

// Elevation colours ("ColorRampElevation").
class QmlColorRampElevation : public QmlColorRamp
{
    Q_OBJECT

public:
    explicit QmlColorRampElevation(QObject *parent = nullptr);
    ~QmlColorRampElevation() override;
    void setSize(int size) override;
};

// Terrain colours for screens ("ColorRampDemScreen").
class QmlColorRampDemScreen : public QmlColorRamp
{
    Q_OBJECT

public:
    explicit QmlColorRampDemScreen(QObject *parent = nullptr);
    ~QmlColorRampDemScreen() override;
    void setSize(int size) override;
};

// Light terrain colours ("ColorRampDemLight").
class QmlColorRampDemLight : public QmlColorRamp
{
    Q_OBJECT

public:
    explicit QmlColorRampDemLight(QObject *parent = nullptr);
    ~QmlColorRampDemLight() override;
    void setSize(int size) override;
};
