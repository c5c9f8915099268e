#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class FieldImpl;
} // namespace QGVImpl

class QmlDomain;

// One attribute column ("Field"). Its description is written only while QML creates it; a later write
// sets an error and changes nothing.
class QmlField : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString alias READ alias WRITE setAlias NOTIFY aliasChanged)
    // A new wrapper of the field's domain at every read; null without one.
    Q_PROPERTY(QmlDomain *domain READ domain CONSTANT)
    Q_PROPERTY(QmlEnums::FieldType fieldType READ fieldType WRITE setFieldType NOTIFY fieldTypeChanged)
    Q_PROPERTY(bool editable READ editable CONSTANT)
    Q_PROPERTY(bool nullable READ nullable CONSTANT)
    Q_PROPERTY(int length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    Q_INVOKABLE explicit QmlField(QObject *parent = nullptr);
    QmlField(const std::shared_ptr<QGVImpl::FieldImpl> &field, QObject *parent);
    ~QmlField() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::FieldImpl> rtFieldImplSP() const { return m_field; }

    QString alias() const;
    void setAlias(const QString &alias);
    QmlDomain *domain() const;
    QmlEnums::FieldType fieldType() const;
    void setFieldType(QmlEnums::FieldType fieldType);
    bool editable() const;
    bool nullable() const;
    int length() const;
    void setLength(int length);
    QString name() const;
    void setName(const QString &name);

    // A read-only list property over a QList<std::shared_ptr<QGVImpl::FieldImpl>>; each element read makes
    // a new field wrapper owned by JavaScript.
    static int listCount(QQmlListProperty<QmlField> *list);
    static QmlField *listAt(QQmlListProperty<QmlField> *list, int index);

signals:
    void aliasChanged();
    void nameChanged();
    void fieldTypeChanged();
    void lengthChanged();

private:
    bool writable(const char *property);

    std::shared_ptr<QGVImpl::FieldImpl> m_field;
};
