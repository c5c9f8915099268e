/*
 * Declares a thin QML wrapper that shares ownership of a ViewInsetsImpl and keeps no inset values
 * itself.
 */
#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ViewInsetsImpl;
} // namespace QGVImpl

// A view's insets in DIPs, read and written through the view's viewInsets; the core decides the signal.
class QmlViewInsets : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(double left READ left WRITE setLeft NOTIFY viewInsetsChanged)
    Q_PROPERTY(double right READ right WRITE setRight NOTIFY viewInsetsChanged)
    Q_PROPERTY(double top READ top WRITE setTop NOTIFY viewInsetsChanged)
    Q_PROPERTY(double bottom READ bottom WRITE setBottom NOTIFY viewInsetsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY viewInsetsChanged)

public:
    // The only constructor needs an implementation, so QML cannot create this type as an element.
    QmlViewInsets(const std::shared_ptr<QGVImpl::ViewInsetsImpl> &impl, QObject *parent);
    ~QmlViewInsets() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer is for use while the wrapper lives; take the shared pointer below to keep
    // the implementation longer.
    QGVImpl::ViewInsetsImpl *rtViewInsetsImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ViewInsetsImpl> rtViewInsetsImplSP() const { return m_impl; }

    double left() const;
    double right() const;
    double top() const;
    double bottom() const;
    bool empty() const;
    void setLeft(double value);
    void setRight(double value);
    void setTop(double value);
    void setBottom(double value);

signals:
    // Serves all five properties, so one inset changing makes bindings on the others, and on
    // empty, evaluate again.
    void viewInsetsChanged();

private:
    std::shared_ptr<QGVImpl::ViewInsetsImpl> m_impl;
};
