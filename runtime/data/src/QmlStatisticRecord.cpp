/*
 * Presents one core StatisticRecordImpl to QML and supplies the callbacks that expose an ImplList
 * as a QML list. The value getters forward to m_record, while the static functions work on the
 * list behind list->data, turning core records into wrappers on the way out and wrappers into core
 * records on the way in.
 */
#include "QmlStatisticRecord.h"

#include "QmlJavaScriptOwned.h"
#include "StatisticRecordImpl.h"

QmlStatisticRecord::QmlStatisticRecord(QObject *parent)
    : QmlStatisticRecord(std::make_shared<QGVImpl::StatisticRecordImpl>(), parent)
{ }

// A null record is replaced by a fresh core object, so m_record is never null and the getters
// dereference it unchecked.
QmlStatisticRecord::QmlStatisticRecord(
    const std::shared_ptr<QGVImpl::StatisticRecordImpl> &record, QObject *parent)
    : QmlObject(parent)
    , m_record(record ? record : std::make_shared<QGVImpl::StatisticRecordImpl>())
{
    connectSignals();
}

QmlStatisticRecord::~QmlStatisticRecord() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlStatisticRecord::rtObjectImplSP() const
{
    return m_record;
}

QVariantMap QmlStatisticRecord::group() const
{
    return m_record->group();
}

QVariantMap QmlStatisticRecord::statistics() const
{
    return m_record->statistics();
}

QGVImpl::StatisticRecordImpl *QmlStatisticRecord::rtStatisticRecordImpl()
{
    return m_record.get();
}

const QGVImpl::StatisticRecordImpl *QmlStatisticRecord::rtStatisticRecordImpl() const
{
    return m_record.get();
}

std::shared_ptr<QGVImpl::StatisticRecordImpl> QmlStatisticRecord::rtStatisticRecordImplSP()
{
    return m_record;
}

std::shared_ptr<QGVImpl::StatisticRecordImpl> QmlStatisticRecord::rtStatisticRecordImplSP() const
{
    return m_record;
}

int QmlStatisticRecord::listCount(QQmlListProperty<QmlStatisticRecord> *list)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    return impls ? impls->size() : 0;
}

QmlStatisticRecord *QmlStatisticRecord::listAt(QQmlListProperty<QmlStatisticRecord> *list, int index)
{
    const auto *impls = static_cast<const ImplList *>(list->data);
    // Valid indexes run from 0 to size - 1: with 2 records, index 2 and index -1 both give null
    // instead of reaching at().
    if (!impls || index < 0 || index >= impls->size())
        return nullptr;
    return javaScriptOwned<QmlStatisticRecord>(impls->at(index));
}

void QmlStatisticRecord::listAppend(QQmlListProperty<QmlStatisticRecord> *list, QmlStatisticRecord *record)
{
    auto *impls = static_cast<ImplList *>(list->data);
    // The list takes the wrapper's core record, not the wrapper, so the entry remains after the
    // wrapper is gone.
    if (impls && record)
        impls->append(record->rtStatisticRecordImplSP());
}

void QmlStatisticRecord::listClear(QQmlListProperty<QmlStatisticRecord> *list)
{
    if (auto *impls = static_cast<ImplList *>(list->data))
        impls->clear();
}
