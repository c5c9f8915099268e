/*
 * Declares the QML face of one popup medium together with the callbacks for lists of them. A
 * medium is either made by QML with a fresh implementation or wrapped around an existing one, and
 * after that both kinds behave alike. Lists hold implementations, so a medium can stay in a list
 * after its wrapper is gone.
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
class PopupMediaImpl;
class PopupMediaValueImpl;
} // namespace QGVImpl

class QmlPopupMediaValue;

// An image or chart of a popup ("PopupMedia"); a value declared inside it is its value. Every value lives in
// the implementation object; two wrappers over one object always agree.
class QmlPopupMedia : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "value")

    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QmlEnums::PopupMediaType popupMediaType READ popupMediaType WRITE setPopupMediaType NOTIFY
            popupMediaTypeChanged)
    Q_PROPERTY(QmlPopupMediaValue *value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlPopupMedia(QObject *parent = nullptr);
    // Shares the given implementation instead of copying it; the getters use it without a check,
    // so it must not be null.
    QmlPopupMedia(const std::shared_ptr<QGVImpl::PopupMediaImpl> &impl, QObject *parent);
    ~QmlPopupMedia() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PopupMediaImpl *rtPopupMediaImpl() { return m_impl.get(); }
    const QGVImpl::PopupMediaImpl *rtPopupMediaImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PopupMediaImpl> rtPopupMediaImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PopupMediaImpl> rtPopupMediaImplSP() const { return m_impl; }

    QString caption() const;
    void setCaption(const QString &caption);
    QString title() const;
    void setTitle(const QString &title);
    QmlEnums::PopupMediaType popupMediaType() const;
    void setPopupMediaType(QmlEnums::PopupMediaType popupMediaType);
    QmlPopupMediaValue *value() const;
    void setValue(QmlPopupMediaValue *value);

    // A script list over a QList of the implementation objects.
    static int listCount(QQmlListProperty<QmlPopupMedia> *list);
    static QmlPopupMedia *listAt(QQmlListProperty<QmlPopupMedia> *list, int index);
    // Adds the item's implementation, not the item itself; reading the entry back through listAt
    // gives a wrapper over the same implementation.
    static void listAppend(QQmlListProperty<QmlPopupMedia> *list, QmlPopupMedia *item);
    // Empties the list and emits no signal, so an owner that has to announce the change needs its
    // own clear callback.
    static void listClear(QQmlListProperty<QmlPopupMedia> *list);

signals:
    void captionChanged();
    void titleChanged();
    void popupMediaTypeChanged();
    void valueChanged();

private:
    std::shared_ptr<QGVImpl::PopupMediaImpl> m_impl;
};
