#pragma once

#include <QRect>
#include <QWindow>

class QObject;

// The native side of a web view: a view that is not drawn by the Qt Quick scene and is placed over it.
class QNativeViewController
{
public:
    virtual ~QNativeViewController() = default;

    virtual void setParentView(QObject *view) = 0;
    virtual QObject *parentView() const = 0;
    virtual void setGeometry(const QRect &geometry) = 0;
    virtual void setVisibility(QWindow::Visibility visibility) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void init() { }
    virtual void setFocus(bool focus) { Q_UNUSED(focus) }
};
