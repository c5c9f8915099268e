/*
 * Declares a read-only QML view of the edit-tracking field names and the realm. The strings come
 * from one implementation object, whose ownership the wrapper shares with C++ code that asks for
 * it. The CONSTANT properties carry no change signal, so they do not cause a binding to be
 * evaluated again.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class EditFieldsInfoImpl;
} // namespace QGVImpl

// The fields that record who edited what and when ("EditFieldsInfo"), read-only.
class QmlEditFieldsInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString creationDateField READ creationDateField CONSTANT)
    Q_PROPERTY(QString creatorField READ creatorField CONSTANT)
    Q_PROPERTY(QString editDateField READ editDateField CONSTANT)
    Q_PROPERTY(QString editorField READ editorField CONSTANT)
    Q_PROPERTY(QString realm READ realm CONSTANT)

public:
    // impl must not be null, because the getters read through it directly.
    QmlEditFieldsInfo(const std::shared_ptr<QGVImpl::EditFieldsInfoImpl> &impl, QObject *parent);
    ~QmlEditFieldsInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer is borrowed: it stays valid only while this wrapper or another shared
    // pointer holds the object.
    QGVImpl::EditFieldsInfoImpl *rtEditFieldsInfoImpl() { return m_impl.get(); }
    const QGVImpl::EditFieldsInfoImpl *rtEditFieldsInfoImpl() const { return m_impl.get(); }
    // The shared form suits callers that may outlive the wrapper.
    std::shared_ptr<QGVImpl::EditFieldsInfoImpl> rtEditFieldsInfoImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::EditFieldsInfoImpl> rtEditFieldsInfoImplSP() const { return m_impl; }

    QString creationDateField() const;
    QString creatorField() const;
    QString editDateField() const;
    QString editorField() const;
    QString realm() const;

private:
    std::shared_ptr<QGVImpl::EditFieldsInfoImpl> m_impl;
};
