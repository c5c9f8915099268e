/*
 * Declares a read-only hub that leads QML to the groups of chart display settings. The properties
 * are constant because the sub-objects themselves are not replaced through this class; changes are
 * made on the objects they return.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class EncDisplaySettingsImpl;
} // namespace QGVImpl

// Forward declarations are enough for pointers here, but code that uses the returned objects has
// to include their own headers.
class QmlEncMarinerSettings;
class QmlEncTextGroupVisibilitySettings;
class QmlEncViewingGroupSettings;

// The chart display settings of the process ("EncDisplaySettings", not creatable). Each sub-object is the
// one wrapper of its core object while it lives.
class QmlEncDisplaySettings : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QmlEncMarinerSettings *marinerSettings READ marinerSettings CONSTANT)
    Q_PROPERTY(QmlEncTextGroupVisibilitySettings *textGroupVisibilitySettings READ textGroupVisibilitySettings
            CONSTANT)
    Q_PROPERTY(QmlEncViewingGroupSettings *viewingGroupSettings READ viewingGroupSettings CONSTANT)

public:
    QmlEncDisplaySettings(const std::shared_ptr<QGVImpl::EncDisplaySettingsImpl> &impl, QObject *parent);
    ~QmlEncDisplaySettings() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::EncDisplaySettingsImpl *rtEncDisplaySettingsImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::EncDisplaySettingsImpl> rtEncDisplaySettingsImplSP() const { return m_impl; }

    // Preferred over calling the constructor, which registers a further wrapper on the core object
    // without looking for an existing one.
    static QmlEncDisplaySettings *wrap(const std::shared_ptr<QGVImpl::EncDisplaySettingsImpl> &impl);

    QmlEncMarinerSettings *marinerSettings() const;
    QmlEncTextGroupVisibilitySettings *textGroupVisibilitySettings() const;
    QmlEncViewingGroupSettings *viewingGroupSettings() const;

private:
    std::shared_ptr<QGVImpl::EncDisplaySettingsImpl> m_impl;
};
