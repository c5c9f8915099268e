/*
 * Couples a QML-visible record with shared ownership of its core object, so wrappers and lists can
 * hold the same record at once. The static functions have the signatures QQmlListProperty expects,
 * which lets other wrappers publish their own ImplList through them.
 */
#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
// A forward declaration is enough for the shared pointers here; code that calls into the core
// record, or converts it to ObjectImpl, needs StatisticRecordImpl.h.
class StatisticRecordImpl;
} // namespace QGVImpl

// One group of a statistics answer ("StatisticRecord"): the group-by values and the statistics.
class QmlStatisticRecord : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantMap group READ group CONSTANT)
    Q_PROPERTY(QVariantMap statistics READ statistics CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::StatisticRecordImpl>>;

    explicit QmlStatisticRecord(QObject *parent = nullptr);
    QmlStatisticRecord(const std::shared_ptr<QGVImpl::StatisticRecordImpl> &record, QObject *parent);
    ~QmlStatisticRecord() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QVariantMap group() const;
    QVariantMap statistics() const;

    QGVImpl::StatisticRecordImpl *rtStatisticRecordImpl();
    const QGVImpl::StatisticRecordImpl *rtStatisticRecordImpl() const;
    std::shared_ptr<QGVImpl::StatisticRecordImpl> rtStatisticRecordImplSP();
    // Const covers the wrapper only: the returned pointer still gives write access to the core
    // record.
    std::shared_ptr<QGVImpl::StatisticRecordImpl> rtStatisticRecordImplSP() const;

    // List functions over an ImplList, as QmlStatisticDefinition's.
    static int listCount(QQmlListProperty<QmlStatisticRecord> *list);
    static QmlStatisticRecord *listAt(QQmlListProperty<QmlStatisticRecord> *list, int index);
    static void listAppend(QQmlListProperty<QmlStatisticRecord> *list, QmlStatisticRecord *record);
    static void listClear(QQmlListProperty<QmlStatisticRecord> *list);

private:
    std::shared_ptr<QGVImpl::StatisticRecordImpl> m_record;
};
