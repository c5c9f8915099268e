/*
 * Declares how QML sees the time settings of a layer. Plain values are returned by copy, and the
 * three object-valued properties return pointers to wrappers made in the .cpp file. The shared
 * impl is the only state, so no wrapper is kept from one read to the next. The properties are
 * constant and have no change signal.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class LayerTimeInfoImpl;
// The definitions are included in the .cpp file, where the getters wrap these types.
class TimeExtentImpl;
class TimeReferenceImpl;
class TimeValueImpl;
} // namespace QGVImpl

class QmlTimeExtent;
class QmlTimeReference;
class QmlTimeValue;

// The time settings of a layer or an image service ("LayerTimeInfo"), read-only. The interval has a text
// form only.
class QmlLayerTimeInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString endTimeField READ endTimeField CONSTANT)
    Q_PROPERTY(bool hasLiveData READ hasLiveData CONSTANT)
    Q_PROPERTY(QString startTimeField READ startTimeField CONSTANT)
    Q_PROPERTY(QString timeInterval READ timeInterval CONSTANT)
    Q_PROPERTY(QmlTimeReference *timeReference READ timeReference CONSTANT)
    Q_PROPERTY(QmlEnums::TimeUnit timeUnit READ timeUnit CONSTANT)
    Q_PROPERTY(QString trackIdField READ trackIdField CONSTANT)
    Q_PROPERTY(QmlTimeExtent *timeExtent READ timeExtent CONSTANT REVISION 3)
    Q_PROPERTY(QmlTimeValue *interval READ interval CONSTANT REVISION 3)

public:
    QmlLayerTimeInfo(const std::shared_ptr<QGVImpl::LayerTimeInfoImpl> &impl, QObject *parent);
    ~QmlLayerTimeInfo() override;

    // Defined in the .cpp file because the upcast needs the full LayerTimeInfoImpl type.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::LayerTimeInfoImpl *rtLayerTimeInfoImpl() { return m_impl.get(); }
    const QGVImpl::LayerTimeInfoImpl *rtLayerTimeInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::LayerTimeInfoImpl> rtLayerTimeInfoImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::LayerTimeInfoImpl> rtLayerTimeInfoImplSP() const { return m_impl; }

    QString endTimeField() const;
    bool hasLiveData() const;
    QString startTimeField() const;
    QString timeInterval() const;
    QmlTimeReference *timeReference() const;
    QmlEnums::TimeUnit timeUnit() const;
    QString trackIdField() const;
    // This property and interval carry REVISION 3, so QML types registered at a lower revision do
    // not see them.
    QmlTimeExtent *timeExtent() const;
    QmlTimeValue *interval() const;

private:
    std::shared_ptr<QGVImpl::LayerTimeInfoImpl> m_impl;
};
