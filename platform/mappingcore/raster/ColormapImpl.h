#pragma once

#include "ObjectImpl.h"

#include <QColor>
#include <QList>

#include <memory>

namespace QGVImpl {

// A list of colours indexed by cell value, made once from its colours (a new list makes a new colormap).
// Invalid colours keep their places and draw transparent.
class ColormapImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit ColormapImpl(const QList<QColor> &colors);
    ~ColormapImpl() override;

    static std::shared_ptr<ColormapImpl> create(const QList<QColor> &colors);

    QList<QColor> colors() const { return m_colors; }

private:
    QList<QColor> m_colors;
};

} // namespace QGVImpl
