/*
 * Declares a QML value object for what a popup medium shows, as properties with a getter, a setter
 * and a change signal each. The wrapper adds no state beyond a shared pointer to its
 * implementation, so destroying it loses nothing while a medium still holds that implementation.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PopupMediaValueImpl;
} // namespace QGVImpl

// What a popup medium shows: chart fields or image URLs ("PopupMediaValue"). Every value lives in the
// implementation object; two wrappers over one object always agree.
class QmlPopupMediaValue : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList fieldNames READ fieldNames WRITE setFieldNames NOTIFY fieldNamesChanged)
    Q_PROPERTY(QUrl linkUrl READ linkUrl WRITE setLinkUrl NOTIFY linkUrlChanged)
    Q_PROPERTY(QUrl sourceUrl READ sourceUrl WRITE setSourceUrl NOTIFY sourceUrlChanged)
    Q_PROPERTY(QString normalizeFieldName READ normalizeFieldName WRITE setNormalizeFieldName NOTIFY
            normalizeFieldNameChanged)
    Q_PROPERTY(QString tooltipFieldName READ tooltipFieldName WRITE setTooltipFieldName NOTIFY
            tooltipFieldNameChanged)

public:
    Q_INVOKABLE explicit QmlPopupMediaValue(QObject *parent = nullptr);
    // For an implementation that already exists: changes made through this wrapper go to the
    // shared object, so its other holders see them too.
    QmlPopupMediaValue(const std::shared_ptr<QGVImpl::PopupMediaValueImpl> &impl, QObject *parent);
    ~QmlPopupMediaValue() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PopupMediaValueImpl *rtPopupMediaValueImpl() { return m_impl.get(); }
    const QGVImpl::PopupMediaValueImpl *rtPopupMediaValueImpl() const { return m_impl.get(); }
    // QmlPopupMedia::setValue passes this pointer on, which ties the medium to the implementation
    // and not to the lifetime of the wrapper.
    std::shared_ptr<QGVImpl::PopupMediaValueImpl> rtPopupMediaValueImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PopupMediaValueImpl> rtPopupMediaValueImplSP() const { return m_impl; }

    QStringList fieldNames() const;
    void setFieldNames(const QStringList &fieldNames);
    QUrl linkUrl() const;
    void setLinkUrl(const QUrl &linkUrl);
    QUrl sourceUrl() const;
    void setSourceUrl(const QUrl &sourceUrl);
    QString normalizeFieldName() const;
    void setNormalizeFieldName(const QString &normalizeFieldName);
    QString tooltipFieldName() const;
    void setTooltipFieldName(const QString &tooltipFieldName);

signals:
    void fieldNamesChanged();
    void linkUrlChanged();
    void sourceUrlChanged();
    void normalizeFieldNameChanged();
    void tooltipFieldNameChanged();

private:
    // Set at construction and not replaced by any method, so a wrapper stays with one
    // implementation for life.
    std::shared_ptr<QGVImpl::PopupMediaValueImpl> m_impl;
};
