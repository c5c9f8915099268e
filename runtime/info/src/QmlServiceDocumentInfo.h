/*
 * Declares a QML view over a shared ServiceDocumentInfoImpl. QML reads go from a Q_PROPERTY to the
 * getter named after READ and on to the impl, so a renamed getter needs its property line changed
 * too. Nothing is signalled: the properties are CONSTANT, and a binding will not refresh if the
 * impl changes.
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
class ServiceDocumentInfoImpl;
} // namespace QGVImpl

// The document properties of a map service ("ServiceDocumentInfo"), read-only.
class QmlServiceDocumentInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::AntialiasingMode antialiasingMode READ antialiasingMode CONSTANT)
    Q_PROPERTY(QString author READ author CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString comments READ comments CONSTANT)
    Q_PROPERTY(QStringList keywords READ keywords CONSTANT)
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(QmlEnums::TextAntialiasingMode textAntialiasingMode READ textAntialiasingMode CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    QmlServiceDocumentInfo(const std::shared_ptr<QGVImpl::ServiceDocumentInfoImpl> &impl, QObject *parent);
    ~QmlServiceDocumentInfo() override;

    // Gives out a shared handle typed as the impl's base class, so a holder can outlive this
    // wrapper without losing the impl.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ServiceDocumentInfoImpl *rtServiceDocumentInfoImpl() { return m_impl.get(); }
    // A const wrapper gives a const impl here, but rtServiceDocumentInfoImplSP() const gives a
    // mutable one.
    const QGVImpl::ServiceDocumentInfoImpl *rtServiceDocumentInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ServiceDocumentInfoImpl> rtServiceDocumentInfoImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::ServiceDocumentInfoImpl> rtServiceDocumentInfoImplSP() const { return m_impl; }

    QmlEnums::AntialiasingMode antialiasingMode() const;
    QString author() const;
    QString category() const;
    QString comments() const;
    QStringList keywords() const;
    QString subject() const;
    QmlEnums::TextAntialiasingMode textAntialiasingMode() const;
    QString title() const;

private:
    std::shared_ptr<QGVImpl::ServiceDocumentInfoImpl> m_impl;
};
