#pragma once

#include <QHash>
#include <QJSValue>
#include <QMutex>

// The script functions waiting for script results, keyed by ids from one counter, so that a result
// reaches the function that asked for it whichever view ran the script. Shared by every web view of
// the process and locked for each insert and take.
class QWebViewCallbackTable
{
public:
    // `counter` is the last id handed out; 0 for a fresh table.
    explicit QWebViewCallbackTable(int counter = 0);
    QWebViewCallbackTable(const QWebViewCallbackTable &) = delete;
    QWebViewCallbackTable &operator=(const QWebViewCallbackTable &) = delete;

    // The process's table, made on first use.
    static QWebViewCallbackTable &instance();

    // Stores the function under a new id (1, 2, 3 ...; after the largest int, 0 once, then on from 2),
    // replacing any function still under that id.
    int insert(const QJSValue &callback);
    // The function under the id, removed from the table; undefined when there is none.
    QJSValue take(int id);

private:
    QMutex m_mutex;
    int m_counter = 0;
    QHash<int, QJSValue> m_callbacks;
};
