#pragma once

#include "ErrorImpl.h"
#include "LoadableImpl.h"
#include "QmlListModel.h"
#include "QmlObject.h"

#include <QList>
#include <QObject>
#include <QVector>

#include <memory>
#include <type_traits>
#include <utility>

// The frame over a core list (QGVImpl::List and the concrete list classes): the edits, the following of the
// list's own changes, and the load watch of loadable elements.
//
// Rows: the model keeps its own copy of the element pointers and answers every read from it. The copy changes
// only between the model's begin and end calls, so views are always told of a change before the rows they
// read change, whoever changed the list. The model's own edits announce their whole range around the core
// call; the list's signals then only update the copy (the core marks them with modifiedByApi()). Any other
// change (the core's own, or an edit through the list's interface by someone else) is announced row by row
// when the list signals it. The element signals (`…Added`, `…Removed`) follow the end of each change, once
// per element, and countChanged follows every change of count.
//
// Sequences (the portal models, signalAsSequence): the own edits signal in the order of a plain sequence
// instead: an added element after countChanged, each removed one inside its removal, a clear as a model
// reset followed by each former row's removal and countChanged from the last row.
//
// Moves: the core list signals a move as a removal and an addition. The frame filters them: a move through
// the model is announced as a move and passes on no element signal and starts no load watch.
//
// Frame: QmlListModel for models that keep the list's last error (and the load errors of its elements),
// QmlListModelBase for models that keep none.
template<typename ListImpl, typename Frame = QmlListModel>
class QmlCoreListModel : public Frame
{
    static_assert(std::is_base_of<QmlListModelBase, Frame>::value, "a list model frame");
    static constexpr bool keepsErrors = std::is_base_of<QmlListModel, Frame>::value;

public:
    using Element = typename ListImpl::Element;
    using ElementImpl = typename Element::element_type;

    std::shared_ptr<ListImpl> coreList() const { return m_list; }
    // For an owner whose core object was replaced: the same model shows the new object's list.
    void followCoreList(const std::shared_ptr<ListImpl> &list) { replaceList(list); }

protected:
    using ListSignal = void (ListImpl::*)(int);

    QmlCoreListModel(
        const std::shared_ptr<ListImpl> &list, ListSignal added, ListSignal removed, QObject *parent)
        : Frame(parent)
        , m_list(list)
        , m_addedSignal(added)
        , m_removedSignal(removed)
    {
        follow();
    }

    // The model's element signals, named after the element.
    virtual void emitAdded(int index) = 0;
    virtual void emitRemoved(int index) = 0;

    bool hasList() const override { return m_list != nullptr; }
    int rows() const override { return m_rows.size(); }
    Element elementAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : Element(); }

    // Own edits signal as a plain sequence; removeRows then signals its elements only when asked.
    void signalAsSequence(bool removeRowsSignalsElements)
    {
        m_sequence = true;
        m_removeRowsSignals = removeRowsSignalsElements;
    }

    // The element's registered wrapper (not created), else one the factory makes and registers (created).
    template<typename Wrapper, typename Factory>
    static Wrapper *oneToOneWrapper(
        const std::shared_ptr<ElementImpl> &element, Factory factory, bool &created)
    {
        created = false;
        if (!element)
            return nullptr;
        if (auto *existing = qobject_cast<Wrapper *>(QmlObject::liveOuter(element)))
            return existing;
        Wrapper *wrapper = factory(element);
        created = wrapper != nullptr;
        return wrapper;
    }

    // Watches every element added while not loaded: each end of its loading sets the model's error (empty on
    // success) and refreshes the rows the element holds then with these roles (none: all roles).
    void watchLoading(const QVector<int> &roles)
    {
        static_assert(std::is_base_of<QGVImpl::LoadableImpl, ElementImpl>::value, "elements must load");
        m_loadWatch = true;
        m_loadRoles = roles;
    }

    void appendElement(const Element &element)
    {
        if (!m_list || !element)
            return;
        const int n = m_rows.size();
        this->beginInsertRows(QModelIndex(), n, n);
        ownChange([&] { m_list->append(element); });
        this->endInsertRows();
        finishChange(n, n + 1);
    }

    // Many elements with one core call, announced as one range of rows; empty elements are left out.
    template<typename Elements>
    void appendElements(Elements elements)
    {
        elements.removeAll(Element());
        if (!m_list || elements.isEmpty())
            return;
        const int n = m_rows.size();
        this->beginInsertRows(QModelIndex(), n, n + elements.size() - 1);
        m_rows.reserve(n + elements.size());
        m_pending.reserve(elements.size());
        ownChange([&] { m_list->appendAll(elements); });
        this->endInsertRows();
        finishChange(n, n + elements.size());
    }

    void insertElement(int index, const Element &element)
    {
        const int n = m_rows.size();
        if (!m_list || !element || index < 0 || index > n)
            return;
        this->beginInsertRows(QModelIndex(), index, index);
        ownChange([&] { m_list->insert(index, element); });
        this->endInsertRows();
        finishChange(n, n + 1);
    }

    void removeElements(int index, int count) override
    {
        if (!this->isRange(index, count))
            return;
        const int n = m_rows.size();
        this->beginRemoveRows(QModelIndex(), index, index + count - 1);
        ownChange([&] {
            for (int i = 0; i < count; ++i)
                m_list->removeAt(index);
        });
        this->endRemoveRows();
        finishChange(n, n - count);
    }

    void moveElement(int from, int to)
    {
        const int n = m_rows.size();
        if (!m_list || from < 0 || from >= n || to < 0 || to >= n)
            return;
        const Element element = m_rows.at(from);
        const auto coreMove = [&] {
            m_change = Change::Move;
            m_list->move(from, to);
            m_change = Change::None;
            m_rows.move(from, to);
        };
        // Qt's destination is the row the element lands before, counted before the move.
        if (this->beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) {
            coreMove();
            this->endMoveRows();
        } else {
            // Qt refuses a move onto itself.
            this->beginResetModel();
            coreMove();
            this->endResetModel();
        }
        if (m_list->at(to) != element)
            resync();
    }

    void clearElements()
    {
        const int n = m_rows.size();
        if (!m_list || n < 1)
            return;
        if (m_sequence) {
            this->beginResetModel();
            quietly([&] { ownChange([&] { m_list->clear(); }); });
            this->endResetModel();
            for (int i = n - 1; i >= 0; --i) {
                emitRemoved(i);
                emit this->countChanged();
            }
            if (m_rows.size() != m_list->size())
                resync();
            return;
        }
        this->beginRemoveRows(QModelIndex(), 0, n - 1);
        ownChange([&] { m_list->clear(); });
        this->endRemoveRows();
        finishChange(n, 0);
    }

    bool containsElement(const Element &element) const
    {
        return m_list && element && m_list->contains(element);
    }

    // Replaces the list (or takes one) inside one model reset; the new list is followed as a constructed one.
    void replaceList(const std::shared_ptr<ListImpl> &list)
    {
        const int n = m_rows.size();
        this->beginResetModel();
        if (m_list)
            QObject::disconnect(m_list.get(), nullptr, this, nullptr);
        m_list = list;
        m_rows.clear();
        follow();
        this->endResetModel();
        if (m_rows.size() != n)
            emit this->countChanged();
    }

public:
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (!m_sequence || m_removeRowsSignals)
            return Frame::removeRows(row, count, parent);
        bool removed = false;
        quietly([&] { removed = Frame::removeRows(row, count, parent); });
        return removed;
    }

private:
    enum class Change { None, Own, Move };

    // The own edit signals no element.
    template<typename Edit>
    void quietly(Edit &&edit)
    {
        const bool quiet = std::exchange(m_quiet, true);
        edit();
        m_quiet = quiet;
    }

    void follow()
    {
        if (!m_list)
            return;
        m_rows = QVector<Element>::fromList(m_list->elements());
        // The list changes in its own thread (the model's), so both handlers run inside the core's change.
        QObject::connect(m_list.get(), m_addedSignal, this, [this](int index) { listAdded(index); });
        QObject::connect(
            m_list.get(), m_removedSignal, this, [this](int index) { listRemoved(index); },
            Qt::DirectConnection);
        if constexpr (keepsErrors)
            QObject::connect(
                m_list.get(), &QGVImpl::ObjectImpl::errorOccurred, this, &QmlListModel::setError);
    }

    template<typename Edit>
    void ownChange(Edit &&edit)
    {
        m_change = Change::Own;
        edit();
        m_change = Change::None;
    }

    bool isOwnChange() const { return m_change == Change::Own && m_list->modifiedByApi(); }

    void listAdded(int index)
    {
        if (m_change == Change::Move)
            return;
        Element element = m_list->at(index);
        if (element)
            watchLoad(element);
        if (isOwnChange()) {
            if (element && index <= m_rows.size())
                m_rows.insert(index, std::move(element));
            m_pending.append({ true, index });
            return;
        }
        if (!element || index > m_rows.size()) {
            resync();
            return;
        }
        this->beginInsertRows(QModelIndex(), index, index);
        m_rows.insert(index, element);
        this->endInsertRows();
        emitAdded(index);
        emit this->countChanged();
    }

    void listRemoved(int index)
    {
        if (m_change == Change::Move)
            return;
        if (isOwnChange()) {
            if (index >= 0 && index < m_rows.size())
                m_rows.removeAt(index);
            if (m_sequence) {
                if (!m_quiet)
                    emitRemoved(index);
            } else {
                m_pending.append({ false, index });
            }
            return;
        }
        if (index < 0 || index >= m_rows.size()) {
            resync();
            return;
        }
        this->beginRemoveRows(QModelIndex(), index, index);
        m_rows.removeAt(index);
        this->endRemoveRows();
        emitRemoved(index);
        emit this->countChanged();
    }

    // After the model's own change has been announced and ended: the element signals it collected, then
    // count (a sequence: count first).
    void finishChange(int previousCount, int expectedCount)
    {
        const QVector<Pending> pending = std::exchange(m_pending, {});
        const auto emitPending = [&] {
            for (const Pending &change : pending) {
                if (change.added)
                    emitAdded(change.index);
                else
                    emitRemoved(change.index);
            }
        };
        if (!m_sequence)
            emitPending();
        // Should the core refuse a change, or make another than asked, the views start again from the list.
        if (m_rows.size() != expectedCount || m_rows.size() != m_list->size()) {
            this->beginResetModel();
            m_rows = QVector<Element>::fromList(m_list->elements());
            this->endResetModel();
        }
        if (m_rows.size() != previousCount)
            emit this->countChanged();
        if (m_sequence)
            emitPending();
    }

    // The copy no longer follows the list: start again from it. Never inside a begin and end of the model's.
    void resync()
    {
        const int n = m_rows.size();
        this->beginResetModel();
        m_rows = QVector<Element>::fromList(m_list->elements());
        this->endResetModel();
        if (m_rows.size() != n)
            emit this->countChanged();
    }

    void watchLoad(const Element &element)
    {
        if constexpr (std::is_base_of<QGVImpl::LoadableImpl, ElementImpl>::value) {
            if (!m_loadWatch || element->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
                return;
            const ElementImpl *watched = element.get();
            QObject::connect(element.get(), &QGVImpl::LoadableImpl::doneLoading, this,
                [this, watched](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
                    if constexpr (keepsErrors)
                        this->setError(error);
                    else
                        Q_UNUSED(error)
                    // The rows the element holds now: earlier edits may have moved it, or taken it out.
                    for (int row = 0; row < m_rows.size(); ++row) {
                        if (m_rows.at(row).get() == watched)
                            emit this->dataChanged(this->index(row), this->index(row), m_loadRoles);
                    }
                });
        } else {
            Q_UNUSED(element)
        }
    }

    struct Pending
    {
        bool added;
        int index;
    };

    std::shared_ptr<ListImpl> m_list;
    ListSignal m_addedSignal;
    ListSignal m_removedSignal;
    // A vector: a list would allocate each row of a long list on its own.
    QVector<Element> m_rows;
    Change m_change = Change::None;
    QVector<Pending> m_pending;
    bool m_sequence = false;
    bool m_removeRowsSignals = true;
    bool m_quiet = false;
    bool m_loadWatch = false;
    QVector<int> m_loadRoles;
};
