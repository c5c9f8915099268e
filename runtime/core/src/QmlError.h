/*
 * Declares the QML face of a core error whose texts and extended type can be edited, while domain
 * and code have no setter and no change signal. The wrapper stores just a shared pointer to the
 * core object, which the accessors hand out raw or shared.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

// The mapping error handed to QML ("Error"). message, additionalMessage and extendedErrorType came
// with minor version 3.
class QmlError : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged REVISION 3)
    Q_PROPERTY(QString additionalMessage READ additionalMessage WRITE setAdditionalMessage NOTIFY
            additionalMessageChanged REVISION 3)
    Q_PROPERTY(QmlEnums::ErrorDomainType domain READ domain CONSTANT)
    Q_PROPERTY(QmlEnums::ExtendedErrorType extendedErrorType READ extendedErrorType WRITE setExtendedErrorType
            NOTIFY extendedErrorTypeChanged REVISION 3)
    Q_PROPERTY(int code READ code CONSTANT)

public:
    // QML's own errors carry the core's user-defined code.
    explicit QmlError(QObject *parent = nullptr);
    QmlError(const std::shared_ptr<QGVImpl::ErrorImpl> &error, QObject *parent);
    ~QmlError() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString message() const;
    void setMessage(const QString &message);
    QString additionalMessage() const;
    void setAdditionalMessage(const QString &additionalMessage);
    QmlEnums::ErrorDomainType domain() const;
    QmlEnums::ExtendedErrorType extendedErrorType() const;
    void setExtendedErrorType(QmlEnums::ExtendedErrorType extendedErrorType);
    int code() const;

    // Borrowed: the pointer is valid only while this wrapper or another holder keeps the core
    // error alive.
    QGVImpl::ErrorImpl *rtErrorImpl() { return m_error.get(); }
    const QGVImpl::ErrorImpl *rtErrorImpl() const { return m_error.get(); }
    // Shares ownership, so the error may outlive the wrapper.
    std::shared_ptr<QGVImpl::ErrorImpl> rtErrorImplSP() { return m_error; }
    std::shared_ptr<QGVImpl::ErrorImpl> rtErrorImplSP() const { return m_error; }

signals:
    Q_REVISION(3) void messageChanged();
    Q_REVISION(3) void additionalMessageChanged();
    Q_REVISION(3) void extendedErrorTypeChanged();

private:
    // Set by the constructors, never null and not replaced afterwards. The setters change the
    // object it points to, so other holders of that object see the new values.
    std::shared_ptr<QGVImpl::ErrorImpl> m_error;
};
