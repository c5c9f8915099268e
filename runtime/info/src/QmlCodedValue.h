#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class CodedValueImpl;
} // namespace QGVImpl

// One allowed value of a coded value domain and its name ("CodedValue"), read-only.
class QmlCodedValue : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariant code READ code CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::CodedValueImpl>>;

    QmlCodedValue(const std::shared_ptr<QGVImpl::CodedValueImpl> &codedValue, QObject *parent);
    ~QmlCodedValue() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::CodedValueImpl> rtCodedValueImplSP() const { return m_codedValue; }

    QVariant code() const;
    QString name() const;

    // A read-only list over an ImplList: each element read is a new script-owned wrapper, null out of range.
    static int listCount(QQmlListProperty<QmlCodedValue> *list);
    static QmlCodedValue *listAt(QQmlListProperty<QmlCodedValue> *list, int index);

signals:
    // Declared for scripts; a coded value never changes.
    void codeChanged();
    void nameChanged();

private:
    std::shared_ptr<QGVImpl::CodedValueImpl> m_codedValue;
};
