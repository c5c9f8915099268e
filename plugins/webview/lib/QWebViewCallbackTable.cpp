#include "QWebViewCallbackTable.h"

#include <QGlobalStatic>

#include <limits>

Q_GLOBAL_STATIC(QWebViewCallbackTable, callbackTable)

QWebViewCallbackTable::QWebViewCallbackTable(int counter)
    : m_counter(counter)
{ }

QWebViewCallbackTable &QWebViewCallbackTable::instance()
{
    return *callbackTable();
}

int QWebViewCallbackTable::insert(const QJSValue &callback)
{
    QMutexLocker locker(&m_mutex);
    int id = 0;
    // Counting past the largest int would overflow; the id sequence goes on as if it had wrapped.
    if (m_counter == std::numeric_limits<int>::max() || m_counter < 0) {
        id = 0;
        m_counter = 1;
    } else {
        id = ++m_counter;
    }
    m_callbacks.insert(id, callback);
    return id;
}

QJSValue QWebViewCallbackTable::take(int id)
{
    QMutexLocker locker(&m_mutex);
    return m_callbacks.take(id);
}
