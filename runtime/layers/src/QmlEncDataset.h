#pragma once

#include "CreateModeOneToOne.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class EncDatasetImpl;
} // namespace QGVImpl

class QmlEnvelope;

// One chart of a loaded exchange set ("EncDataset", not creatable). One wrapper per core dataset.
class QmlEncDataset : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(bool authorized READ authorized CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    // A new envelope on every read; null when the core has none.
    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString volumeName READ volumeName CONSTANT)

public:
    QmlEncDataset(const std::shared_ptr<QGVImpl::EncDatasetImpl> &impl, QObject *parent);
    ~QmlEncDataset() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::EncDatasetImpl *rtEncDatasetImpl() const { return m_impl.get(); }
    QGVImpl::EncDatasetImpl *rtEncDatasetImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::EncDatasetImpl> rtEncDatasetImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::EncDatasetImpl> rtEncDatasetImplSP() { return m_impl; }

    // The registered wrapper of impl, else a new one owned by JavaScript; null for null.
    static QmlEncDataset *wrap(const std::shared_ptr<QGVImpl::EncDatasetImpl> &impl);

    bool authorized() const;
    QString description() const;
    QmlEnvelope *extent() const;
    QString name() const;
    QString volumeName() const;

private:
    std::shared_ptr<QGVImpl::EncDatasetImpl> m_impl;
};
