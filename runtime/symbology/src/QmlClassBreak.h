#pragma once

#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class ClassBreakImpl;
} // namespace QGVImpl

class QmlSymbol;

// One break of a class breaks renderer ("ClassBreak"): a value range and its symbol. A symbol declared
// inside one is its symbol. Not one-to-one: wrappers of one break share it.
class QmlClassBreak : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "symbol")

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue NOTIFY minValueChanged)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue NOTIFY maxValueChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlSymbol *symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)

public:
    explicit QmlClassBreak(QObject *parent = nullptr);
    QmlClassBreak(const std::shared_ptr<QGVImpl::ClassBreakImpl> &impl, QObject *parent);
    ~QmlClassBreak() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::ClassBreakImpl *rtClassBreakImpl() const { return m_impl.get(); }
    QGVImpl::ClassBreakImpl *rtClassBreakImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ClassBreakImpl> rtClassBreakImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::ClassBreakImpl> rtClassBreakImplSP() { return m_impl; }

    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // JSON that gives no break keeps the current one and emits nothing.
    void setJson(const QJsonValue &json) override;

    QString description() const;
    void setDescription(const QString &description);
    QString label() const;
    void setLabel(const QString &label);
    double minValue() const;
    void setMinValue(double value);
    double maxValue() const;
    void setMaxValue(double value);
    QmlSymbol *symbol() const;
    void setSymbol(QmlSymbol *symbol);

    Q_INVOKABLE QmlClassBreak *clone() const;
    Q_INVOKABLE bool equals(QmlClassBreak *classBreak) const;

signals:
    void descriptionChanged();
    void labelChanged();
    void minValueChanged();
    void maxValueChanged();
    void symbolChanged();

private:
    std::shared_ptr<QGVImpl::ClassBreakImpl> m_impl;
};
