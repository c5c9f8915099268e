/*
 * Declares the QML element for one popup field, with a constructor for scripts and one for
 * wrapping an existing field. Other wrappers exchange fields through the shared implementation
 * pointer, and the static list functions let an owner publish its own list of fields to QML.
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
class PopupFieldFormatImpl;
class PopupFieldImpl;
} // namespace QGVImpl

class QmlPopupFieldFormat;

// One field a popup shows ("PopupField"); a format declared inside it is its format. Every value lives in the
// implementation object; two wrappers over one object always agree.
class QmlPopupField : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "format")

    Q_PROPERTY(QString fieldName READ fieldName WRITE setFieldName NOTIFY fieldNameChanged)
    Q_PROPERTY(QmlPopupFieldFormat *format READ format WRITE setFormat NOTIFY formatChanged)
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY editableChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QmlEnums::PopupStringFieldOption stringFieldOption READ stringFieldOption WRITE
            setStringFieldOption NOTIFY stringFieldOptionChanged)
    Q_PROPERTY(QString tooltip READ tooltip WRITE setTooltip NOTIFY tooltipChanged)

public:
    // Q_INVOKABLE makes this constructor callable through the meta-object; it starts a new field
    // with default values.
    Q_INVOKABLE explicit QmlPopupField(QObject *parent = nullptr);
    // Shares the given implementation object instead of copying it, so edits here reach its other
    // holders.
    QmlPopupField(const std::shared_ptr<QGVImpl::PopupFieldImpl> &impl, QObject *parent);
    ~QmlPopupField() override;

    // Gives the base class the field under its general type; the conversion needs the full
    // PopupFieldImpl type, so it is done in the source file.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Non-owning; use the shared pointer variants to keep the field beyond this wrapper's life.
    QGVImpl::PopupFieldImpl *rtPopupFieldImpl() { return m_impl.get(); }
    const QGVImpl::PopupFieldImpl *rtPopupFieldImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PopupFieldImpl> rtPopupFieldImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PopupFieldImpl> rtPopupFieldImplSP() const { return m_impl; }

    QString fieldName() const;
    void setFieldName(const QString &fieldName);
    QmlPopupFieldFormat *format() const;
    // Null is accepted and removes the format. The field keeps the format's implementation object,
    // not the wrapper passed in.
    void setFormat(QmlPopupFieldFormat *format);
    bool editable() const;
    void setEditable(bool editable);
    bool visible() const;
    void setVisible(bool visible);
    QString label() const;
    void setLabel(const QString &label);
    QmlEnums::PopupStringFieldOption stringFieldOption() const;
    void setStringFieldOption(QmlEnums::PopupStringFieldOption stringFieldOption);
    QString tooltip() const;
    void setTooltip(const QString &tooltip);

    // A script list over a QList of the implementation objects.
    static int listCount(QQmlListProperty<QmlPopupField> *list);
    // Returns null for an index outside the list, so callers must check the result.
    static QmlPopupField *listAt(QQmlListProperty<QmlPopupField> *list, int index);
    // The callbacks know nothing of the list's owner; an owner that must react to a change needs
    // its own append and clear functions.
    static void listAppend(QQmlListProperty<QmlPopupField> *list, QmlPopupField *item);
    static void listClear(QQmlListProperty<QmlPopupField> *list);

signals:
    void fieldNameChanged();
    void formatChanged();
    void editableChanged();
    void visibleChanged();
    void labelChanged();
    void stringFieldOptionChanged();
    void tooltipChanged();

private:
    // The getters and setters dereference this without a check, so the wrapping constructor must
    // be given a non-null object.
    std::shared_ptr<QGVImpl::PopupFieldImpl> m_impl;
};
