#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

// Adapts the QML object that stands for the user's portal: a mapping portal (class "QmlPortal" or a
// subclass) or an object whose class name begins with "Portal_" (the component of a "Portal.qml").
// Nothing is cached: every call reads the object's properties as they are at that moment.
class PortalObject : public QObject
{
    Q_OBJECT

public:
    // Used when there is no usable portal object.
    static const QString kDefaultUrl;

    explicit PortalObject(QObject *portal = nullptr, QObject *parent = nullptr);

    void setPortal(QObject *portal);
    QObject *portal() const { return m_portal; }
    bool isValid() const { return m_portal && m_valid; }
    bool isRuntimePortal() const { return m_portal && m_runtimePortal; }

    QString url() const;
    QString restUrl() const;
    // Empty for an object that is not a portal: its token would otherwise go to the default address.
    QString token() const;
    bool isSignedIn() const;
    QVariantMap defaultParams(const QString &format) const;

private:
    QPointer<QObject> m_portal;
    bool m_valid = false;
    bool m_runtimePortal = false;
};
