/*
 * Forwards QML iteration to a core StatisticRecordIteratorImpl. Records reach QML in two ways:
 * next() asks the core iterator for one at a time, and statisticRecords() exposes a cached list by
 * index. reset() acts on the core iterator alone and leaves that cache as it is.
 */
#include "QmlStatisticRecordIterator.h"

#include "QmlJavaScriptOwned.h"
#include "StatisticRecordImpl.h"
#include "StatisticRecordIteratorImpl.h"

// iterator may be null and is stored as given; the methods then answer false, null or an empty
// list, and reset() does nothing.
QmlStatisticRecordIterator::QmlStatisticRecordIterator(
    const std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl> &iterator, QObject *parent)
    : QmlObject(parent)
    , m_iterator(iterator)
{
    connectSignals();
}

QmlStatisticRecordIterator::~QmlStatisticRecordIterator() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlStatisticRecordIterator::rtObjectImplSP() const
{
    return m_iterator;
}

bool QmlStatisticRecordIterator::hasNext() const
{
    return m_iterator && m_iterator->hasNext();
}

QQmlListProperty<QmlStatisticRecord> QmlStatisticRecordIterator::statisticRecords()
{
    // An empty cache is asked again: a filled one stays.
    if (m_records.isEmpty() && m_iterator)
        m_records = m_iterator->statisticRecords();
    // With just the count and at callbacks, QML gets a read-only list. Its data points at
    // m_records, so it is usable only while this object lives.
    return QQmlListProperty<QmlStatisticRecord>(
        this, &m_records, &QmlStatisticRecord::listCount, &QmlStatisticRecord::listAt);
}

QmlStatisticRecord *QmlStatisticRecordIterator::next()
{
    return m_iterator ? javaScriptOwned<QmlStatisticRecord>(m_iterator->next()) : nullptr;
}

void QmlStatisticRecordIterator::reset()
{
    if (m_iterator)
        m_iterator->reset();
}

QGVImpl::StatisticRecordIteratorImpl *QmlStatisticRecordIterator::rtStatisticRecordIteratorImpl()
{
    return m_iterator.get();
}

const QGVImpl::StatisticRecordIteratorImpl *QmlStatisticRecordIterator::rtStatisticRecordIteratorImpl() const
{
    return m_iterator.get();
}

std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl>
QmlStatisticRecordIterator::rtStatisticRecordIteratorImplSP()
{
    return m_iterator;
}

std::shared_ptr<QGVImpl::StatisticRecordIteratorImpl>
QmlStatisticRecordIterator::rtStatisticRecordIteratorImplSP() const
{
    return m_iterator;
}
