#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ElevationSourceImpl;
} // namespace QGVImpl

class QmlError;

// Base of the sources of a surface's heights ("ElevationSource", not creatable): enabled and named at any
// time; the kinds refuse their sources once they load or while they load.
class QmlElevationSource : public QmlObject, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QmlEnums::ElevationSourceType elevationSourceType READ elevationSourceType CONSTANT)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)

public:
    QmlElevationSource(const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl, QObject *parent);
    ~QmlElevationSource() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    std::shared_ptr<QGVImpl::ElevationSourceImpl> rtElevationSourceImplSP() const { return m_impl; }

    bool enabled() const;
    void setEnabled(bool enabled);
    QString name() const;
    void setName(const QString &name);
    QmlEnums::ElevationSourceType elevationSourceType() const;
    QmlError *loadError() const;

signals:
    void enabledChanged();
    void nameChanged();
    void loadErrorChanged();
    void loadStatusChanged();

protected:
    // The refusal of a setter while the source is loaded or loading; true when it refused.
    bool refuseWhenLoaded(const char *function, const QString &message);

private:
    std::shared_ptr<QGVImpl::ElevationSourceImpl> m_impl;
};
