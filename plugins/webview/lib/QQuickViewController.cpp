#include "QQuickViewController.h"

#include "QNativeViewController.h"
#include "QQuickViewChangeListener.h"

#include <QQuickRenderControl>
#include <QQuickWindow>

QQuickViewController::QQuickViewController(QQuickItem *parent)
    : QQuickItem(parent)
    , m_changeListener(new QQuickViewChangeListener(this))
{
    connect(this, &QQuickItem::windowChanged, this, &QQuickViewController::onWindowChanged);
    connect(this, &QQuickItem::visibleChanged, this, &QQuickViewController::onVisibleChanged);
}

void QQuickViewController::setView(QNativeViewController *view)
{
    m_view = view;
    // An item made with a parent is in its window before anything could connect to windowChanged.
    if (window())
        onWindowChanged(window());
}

QQuickViewController::~QQuickViewController()
{
    // QQuickItem's destructor takes the item out of its window and emits windowChanged and
    // visibleChanged: no slot of this part of the object may run once it is gone.
    disconnect(this, nullptr, this, nullptr);
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    delete m_changeListener;
}

void QQuickViewController::componentComplete()
{
    QQuickItem::componentComplete();
    if (!m_view)
        return;
    m_view->init();
    m_view->setVisibility(QWindow::Windowed);
}

void QQuickViewController::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.width() > 0 && newGeometry.height() > 0)
        polish();
}

void QQuickViewController::onWindowChanged(QQuickWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;

    if (window) {
        connect(window, &QWindow::widthChanged, this, &QQuickViewController::scheduleUpdatePolish);
        connect(window, &QWindow::heightChanged, this, &QQuickViewController::scheduleUpdatePolish);
        connect(window, &QWindow::xChanged, this, &QQuickViewController::scheduleUpdatePolish);
        connect(window, &QWindow::yChanged, this, &QQuickViewController::scheduleUpdatePolish);
        connect(
            window, &QQuickWindow::sceneGraphInitialized, this, &QQuickViewController::scheduleUpdatePolish);
        connect(window, &QQuickWindow::sceneGraphInvalidated, this,
            &QQuickViewController::onSceneGraphInvalidated);
        // While visibleChanged is emitted the window still reports its old visibility: take the new one
        // from visibilityChanged. A hidden item keeps its view hidden when the window comes back.
        connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
            if (m_view)
                m_view->setVisibility(isVisible() ? visibility : QWindow::Hidden);
        });
    }

    if (!m_view)
        return;
    QWindow *renderWindow = window ? QQuickRenderControl::renderWindowFor(window) : nullptr;
    m_view->setParentView(renderWindow ? renderWindow : static_cast<QWindow *>(window));
}

void QQuickViewController::onVisibleChanged()
{
    if (m_view)
        m_view->setVisible(isVisible());
}

void QQuickViewController::scheduleUpdatePolish()
{
    polish();
}

void QQuickViewController::onSceneGraphInvalidated()
{
    if (m_view)
        m_view->setVisible(false);
}

void QQuickViewController::updatePolish()
{
    if (!m_view)
        return;

    QSize size { int(width()), int(height()) };
    if (size.width() < 0 || size.height() < 0)
        return;

    QQuickWindow *quickWindow = window();
    if (!quickWindow)
        return;

    QRect rect = mapRectToScene(QRectF(QPointF(0, 0), size)).toRect();
    // The view shows the part of the item its clipping parent lets through, corner included: a parent
    // that cuts the item on the left or at the top must not see the view outside itself.
    if (QQuickItem *clipper = parentItem(); clipper && clipper->clip()) {
        const QRect clipRect
            = clipper->mapRectToScene(QRectF(0, 0, int(clipper->width()), int(clipper->height()))).toRect();
        rect = rect.intersected(clipRect);
        size = rect.size();
    }

    QPoint offset;
    if (QWindow *renderWindow = QQuickRenderControl::renderWindowFor(quickWindow, &offset)) {
        const QPoint globalCorner = quickWindow->mapToGlobal(rect.topLeft());
        m_view->setGeometry(QRect(renderWindow->mapFromGlobal(globalCorner), size));
    } else {
        m_view->setGeometry(rect);
    }
    m_view->setVisible(isVisible());
}
