#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class NetworkLocationImpl;
class SourceObjectPositionImpl;
} // namespace QGVImpl

// Where on a network source object a location lies ("SourceObjectPosition"). The id is a 64-bit integer:
// sourceObjectId reads and writes it as decimal text (text that does not parse sets 0), sourceObjectIdAsInt
// as a number for scripts, with an error when the number cannot hold the id exactly.
class QmlSourceObjectPosition : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(int sourceIndex READ sourceIndex WRITE setSourceIndex NOTIFY sourceIndexChanged)
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(
        QString sourceObjectId READ sourceObjectId WRITE setSourceObjectId NOTIFY sourceObjectIdChanged)
    Q_PROPERTY(double sourceObjectIdAsInt READ sourceObjectIdAsInt WRITE setSourceObjectIdAsInt NOTIFY
            sourceObjectIdAsIntChanged REVISION 3)

public:
    Q_INVOKABLE explicit QmlSourceObjectPosition(QObject *parent = nullptr);
    QmlSourceObjectPosition(const std::shared_ptr<QGVImpl::SourceObjectPositionImpl> &impl, QObject *parent);
    ~QmlSourceObjectPosition() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::SourceObjectPositionImpl *rtSourceObjectPositionImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SourceObjectPositionImpl> rtSourceObjectPositionImplSP() const { return m_impl; }

    int sourceIndex() const;
    void setSourceIndex(int value);
    double position() const;
    void setPosition(double value);
    QString sourceObjectId() const;
    void setSourceObjectId(const QString &value);
    double sourceObjectIdAsInt();
    void setSourceObjectIdAsInt(double value);

signals:
    void sourceIndexChanged();
    void positionChanged();
    void sourceObjectIdChanged();
    Q_REVISION(3) void sourceObjectIdAsIntChanged();

private:
    std::shared_ptr<QGVImpl::SourceObjectPositionImpl> m_impl;
};

// A position on the network ("NetworkLocation"): the source, the side and the source object position. A
// SourceObjectPosition declared inside becomes its position.
class QmlNetworkLocation : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "sourceObjectPosition")

    Q_PROPERTY(bool onRightSideOfSource READ onRightSideOfSource WRITE setOnRightSideOfSource NOTIFY
            onRightSideOfSourceChanged)
    Q_PROPERTY(QString sourceName READ sourceName WRITE setSourceName NOTIFY sourceNameChanged)
    Q_PROPERTY(QmlSourceObjectPosition *sourceObjectPosition READ sourceObjectPosition WRITE
            setSourceObjectPosition NOTIFY sourceObjectPositionChanged)

public:
    Q_INVOKABLE explicit QmlNetworkLocation(QObject *parent = nullptr);
    QmlNetworkLocation(const std::shared_ptr<QGVImpl::NetworkLocationImpl> &impl, QObject *parent);
    ~QmlNetworkLocation() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::NetworkLocationImpl *rtNetworkLocationImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::NetworkLocationImpl> rtNetworkLocationImplSP() const { return m_impl; }

    bool onRightSideOfSource() const;
    void setOnRightSideOfSource(bool value);
    QString sourceName() const;
    void setSourceName(const QString &value);
    // A new object on every read; null when none.
    QmlSourceObjectPosition *sourceObjectPosition() const;
    void setSourceObjectPosition(QmlSourceObjectPosition *position);

signals:
    void onRightSideOfSourceChanged();
    void sourceNameChanged();
    void sourceObjectPositionChanged();

private:
    std::shared_ptr<QGVImpl::NetworkLocationImpl> m_impl;
};
