#pragma once

#include "QmlEditResult.h"

namespace QGVImpl {
class FeatureEditResultImpl;
} // namespace QGVImpl

// The outcome of the edit of one feature with its attachments' outcomes ("FeatureEditResult").
class QmlFeatureEditResult : public QmlEditResult
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlEditResult> attachmentResults READ attachmentResults CONSTANT)

public:
    QmlFeatureEditResult(const std::shared_ptr<QGVImpl::FeatureEditResultImpl> &result, QObject *parent);
    ~QmlFeatureEditResult() override;

    QGVImpl::FeatureEditResultImpl *rtFeatureEditResultImpl() const;
    std::shared_ptr<QGVImpl::FeatureEditResultImpl> rtFeatureEditResultImplSP() const;

    QQmlListProperty<QmlEditResult> attachmentResults();

    // List properties over a QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>>: a new wrapper per read.
    static int listCount(QQmlListProperty<QmlFeatureEditResult> *list);
    static QmlFeatureEditResult *listAt(QQmlListProperty<QmlFeatureEditResult> *list, int index);
    static void listAppend(QQmlListProperty<QmlFeatureEditResult> *list, QmlFeatureEditResult *result);
    static void listClear(QQmlListProperty<QmlFeatureEditResult> *list);

private:
    QList<std::shared_ptr<QGVImpl::EditResultImpl>> m_attachmentResults;
};
