#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

namespace QGVImpl {

// The margins of a view in DIPs (0 at start) that its visible area and fitting leave out, as where a panel
// covers the view. Negative and non-finite values count as 0. viewInsetsChanged on change only.
class ViewInsetsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ViewInsetsImpl();
    ~ViewInsetsImpl() override;

    double left() const { return m_left; }
    double right() const { return m_right; }
    double top() const { return m_top; }
    double bottom() const { return m_bottom; }
    bool empty() const { return m_left == 0 && m_right == 0 && m_top == 0 && m_bottom == 0; }

    void setLeft(double value) { set(m_left, value); }
    void setRight(double value) { set(m_right, value); }
    void setTop(double value) { set(m_top, value); }
    void setBottom(double value) { set(m_bottom, value); }

signals:
    void viewInsetsChanged();

private:
    void set(double &field, double value);

    double m_left = 0;
    double m_right = 0;
    double m_top = 0;
    double m_bottom = 0;
};

} // namespace QGVImpl
