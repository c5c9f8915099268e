#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <memory>
#include <utility>

namespace QGVImpl {

class TestHooks;

// The core's list of implementation objects. A template cannot carry signals, so each concrete list is a
// QObject class that derives from ObjectImpl and List<T> and turns elementAdded/elementRemoved into its own
// signals named after the element (bookmarkAdded(int), bookmarkRemoved(int)). Those are emitted while the
// change is made: an added element is already in the list, a removed one has already left it.
// modifiedByApi() is true while the change being signalled came through the edits below, false for
// changes the core makes on its own (coreInsert, coreRemoveAt). Indices outside the list are ignored.
// A list changes and signals only in its own thread: a core change asked from another thread is carried
// there, queued, so whoever watches the list in that thread sees every change happen in order.
template<typename T>
class List
{
    friend class TestHooks;

public:
    using Element = std::shared_ptr<T>;

    virtual ~List() = default;

    int size() const { return m_elements.size(); }
    bool isEmpty() const { return m_elements.isEmpty(); }
    Element at(int index) const { return isIndex(index) ? m_elements.at(index) : Element(); }
    bool contains(const Element &element) const { return element && m_elements.contains(element); }
    int indexOf(const Element &element) const { return element ? m_elements.indexOf(element) : -1; }
    QList<Element> elements() const { return m_elements; }
    bool modifiedByApi() const { return m_modifiedByApi; }

    void append(const Element &element) { insert(size(), element); }

    // Many elements in one call (any container of them), each signalled as it joins; empty ones are skipped.
    template<typename Elements>
    void appendAll(const Elements &elements)
    {
        ApiChange change(this);
        m_elements.reserve(m_elements.size() + int(elements.size()));
        for (const Element &element : elements)
            doInsert(m_elements.size(), element);
    }

    void insert(int index, const Element &element)
    {
        ApiChange change(this);
        doInsert(index, element);
    }

    void removeAt(int index)
    {
        ApiChange change(this);
        doRemoveAt(index);
    }

    // Afterwards the element from `from` is at `to`; signalled as a removal followed by an addition.
    void move(int from, int to)
    {
        if (from == to || !isIndex(from) || !isIndex(to))
            return;
        ApiChange change(this);
        const Element element = m_elements.at(from);
        doRemoveAt(from);
        doInsert(to, element);
    }

    void clear()
    {
        ApiChange change(this);
        while (!m_elements.isEmpty())
            doRemoveAt(m_elements.size() - 1);
    }

protected:
    virtual void elementAdded(int index) = 0;
    virtual void elementRemoved(int index) = 0;
    // For a list that keeps something per element: the element that joined at index, or left from there,
    // told just before elementAdded or elementRemoved.
    virtual void elementJoined(int index, const Element &element)
    {
        Q_UNUSED(index)
        Q_UNUSED(element)
    }
    virtual void elementLeft(int index, const Element &element)
    {
        Q_UNUSED(index)
        Q_UNUSED(element)
    }

    // Changes the core makes itself, for instance while it reads a document.
    void coreInsert(int index, const Element &element)
    {
        inOwnThread([this, index, element] { doInsert(index, element); });
    }
    void coreAppend(const Element &element)
    {
        inOwnThread([this, element] { doInsert(size(), element); });
    }
    void coreRemoveAt(int index)
    {
        inOwnThread([this, index] { doRemoveAt(index); });
    }

private:
    class ApiChange
    {
    public:
        explicit ApiChange(List *list)
            : m_list(list)
            , m_previous(list->m_modifiedByApi)
        {
            m_list->m_modifiedByApi = true;
        }
        ~ApiChange() { m_list->m_modifiedByApi = m_previous; }

    private:
        List *m_list;
        bool m_previous;
    };

    bool isIndex(int index) const { return index >= 0 && index < m_elements.size(); }

    // A change queued for a list that is destroyed before it runs is dropped with the list.
    template<typename Change>
    void inOwnThread(Change &&change)
    {
        QObject *self = dynamic_cast<QObject *>(this);
        if (!self || self->thread() == QThread::currentThread())
            change();
        else
            QMetaObject::invokeMethod(self, std::forward<Change>(change), Qt::QueuedConnection);
    }

    void doInsert(int index, const Element &element)
    {
        if (!element || index < 0 || index > m_elements.size())
            return;
        m_elements.insert(index, element);
        elementJoined(index, element);
        elementAdded(index);
    }

    void doRemoveAt(int index)
    {
        if (!isIndex(index))
            return;
        const Element element = m_elements.takeAt(index);
        elementLeft(index, element);
        elementRemoved(index);
    }

    QList<Element> m_elements;
    bool m_modifiedByApi = false;
};

} // namespace QGVImpl
