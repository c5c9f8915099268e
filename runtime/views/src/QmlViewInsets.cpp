/*
 * Forwards reads and writes of view insets to a shared ViewInsetsImpl and relays its one change
 * signal to QML.
 */
#include "QmlViewInsets.h"

#include "ViewInsetsImpl.h"

QmlViewInsets::QmlViewInsets(const std::shared_ptr<QGVImpl::ViewInsetsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // impl must not be null: it is dereferenced here and in the accessors without a check.
    connect(
        m_impl.get(), &QGVImpl::ViewInsetsImpl::viewInsetsChanged, this, &QmlViewInsets::viewInsetsChanged);
    connectSignals();
}

QmlViewInsets::~QmlViewInsets() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlViewInsets::rtObjectImplSP() const
{
    return m_impl;
}

double QmlViewInsets::left() const
{
    return m_impl->left();
}

double QmlViewInsets::right() const
{
    return m_impl->right();
}

double QmlViewInsets::top() const
{
    return m_impl->top();
}

double QmlViewInsets::bottom() const
{
    return m_impl->bottom();
}

bool QmlViewInsets::empty() const
{
    return m_impl->empty();
}

// The setters neither compare nor emit; QML hears of a new value only when the implementation
// sends viewInsetsChanged, relayed by the constructor's connection.
void QmlViewInsets::setLeft(double value)
{
    m_impl->setLeft(value);
}

void QmlViewInsets::setRight(double value)
{
    m_impl->setRight(value);
}

void QmlViewInsets::setTop(double value)
{
    m_impl->setTop(value);
}

void QmlViewInsets::setBottom(double value)
{
    m_impl->setBottom(value);
}
