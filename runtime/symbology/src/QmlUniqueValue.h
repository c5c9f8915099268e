#pragma once

#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QVariantList>

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class UniqueValueImpl;
} // namespace QGVImpl

class QmlSymbol;

// One entry of a unique value renderer ("UniqueValue"): values, label, description and symbol. A symbol
// declared inside one is its symbol. Not one-to-one: wrappers of one entry share it.
class QmlUniqueValue : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "symbol")

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlSymbol *symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)

public:
    explicit QmlUniqueValue(QObject *parent = nullptr);
    QmlUniqueValue(const std::shared_ptr<QGVImpl::UniqueValueImpl> &impl, QObject *parent);
    ~QmlUniqueValue() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::UniqueValueImpl *rtUniqueValueImpl() const { return m_impl.get(); }
    QGVImpl::UniqueValueImpl *rtUniqueValueImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::UniqueValueImpl> rtUniqueValueImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::UniqueValueImpl> rtUniqueValueImplSP() { return m_impl; }

    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // JSON that gives no entry keeps the current one and emits nothing.
    void setJson(const QJsonValue &json) override;

    QString description() const;
    void setDescription(const QString &description);
    QString label() const;
    void setLabel(const QString &label);
    QmlSymbol *symbol() const;
    void setSymbol(QmlSymbol *symbol);
    QVariantList values() const;
    void setValues(const QVariantList &values);

    Q_INVOKABLE QmlUniqueValue *clone() const;
    Q_INVOKABLE bool equals(QmlUniqueValue *uniqueValue) const;

signals:
    void descriptionChanged();
    void labelChanged();
    void symbolChanged();
    void valuesChanged();

private:
    std::shared_ptr<QGVImpl::UniqueValueImpl> m_impl;
};
