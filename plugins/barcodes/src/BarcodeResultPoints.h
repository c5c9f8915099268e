#pragma once

#include <QRect>
#include <QVariantList>

// Collects the points of one decode in frame coordinates: each luminance point moved by the clip
// rectangle's left and top.
class BarcodeResultPoints
{
public:
    explicit BarcodeResultPoints(const QRect &clipRect)
        : m_clipRect(clipRect)
    { }

    void add(int x, int y) { m_points.append(QPoint(x + m_clipRect.left(), y + m_clipRect.top())); }
    QVariantList points() const { return m_points; }

private:
    QRect m_clipRect;
    QVariantList m_points;
};
