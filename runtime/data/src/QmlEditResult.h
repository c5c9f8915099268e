#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class EditResultImpl;
} // namespace QGVImpl

class QmlError;

// The outcome of one edit ("EditResult"): read-only values; each list read makes a new wrapper.
class QmlEditResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool completedWithErrors READ completedWithErrors CONSTANT)
    Q_PROPERTY(QmlEnums::EditOperation editOperation READ editOperation CONSTANT)
    // The edit's own error, a new object at every read; null for a successful edit.
    Q_PROPERTY(QmlError *error READ editError CONSTANT)
    Q_PROPERTY(QString globalId READ globalId CONSTANT)
    Q_PROPERTY(QString objectId READ objectId CONSTANT)
    Q_PROPERTY(double objectIdAsInt READ objectIdAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QmlEnums::EditResultType editResultType READ editResultType CONSTANT)

public:
    QmlEditResult(const std::shared_ptr<QGVImpl::EditResultImpl> &result, QObject *parent);
    ~QmlEditResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::EditResultImpl *rtEditResultImpl() const;
    virtual QGVImpl::EditResultImpl *rtEditResultImpl();
    virtual const QGVImpl::EditResultImpl *rtObject() const;
    virtual QGVImpl::EditResultImpl *rtObject();
    std::shared_ptr<QGVImpl::EditResultImpl> rtEditResultImplSP() const { return m_result; }

    bool completedWithErrors() const;
    QmlEnums::EditOperation editOperation() const;
    QmlError *editError() const;
    QString globalId() const;
    QString objectId() const;
    double objectIdAsInt();
    QmlEnums::EditResultType editResultType() const;

    // List properties over a QList<std::shared_ptr<QGVImpl::EditResultImpl>>: elements through the factory.
    static int listCount(QQmlListProperty<QmlEditResult> *list);
    static QmlEditResult *listAt(QQmlListProperty<QmlEditResult> *list, int index);
    static void listAppend(QQmlListProperty<QmlEditResult> *list, QmlEditResult *result);
    static void listClear(QQmlListProperty<QmlEditResult> *list);

private:
    std::shared_ptr<QGVImpl::EditResultImpl> m_result;
};

class QmlEditResultFactory
{
public:
    QmlEditResultFactory() = delete;

    // The implementation's outer object when it has one; else a new wrapper of its result type, owned by
    // JavaScript and not registered; null for null and unknown types.
    static QmlEditResult *create(const std::shared_ptr<QGVImpl::EditResultImpl> &result);
};
