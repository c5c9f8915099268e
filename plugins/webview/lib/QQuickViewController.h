#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QWindow>

class QNativeViewController;
class QQuickViewChangeListener;
class QQuickWindow;

// A Qt Quick item that keeps a native view over its area: placed in the window, clipped by a clipping
// parent, shown and hidden with the item and its window. Moves of any ancestor reach it too.
class QQuickViewController : public QQuickItem
{
    Q_OBJECT

public:
    explicit QQuickViewController(QQuickItem *parent = nullptr);
    ~QQuickViewController() override;

    // The view is not owned. Set while the item is in a window already, it goes into that window.
    void setView(QNativeViewController *view);

public slots:
    void onWindowChanged(QQuickWindow *window);
    void onVisibleChanged();

protected:
    void componentComplete() override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private slots:
    void scheduleUpdatePolish();
    void onSceneGraphInvalidated();

private:
    friend class QQuickViewChangeListener;

    QNativeViewController *m_view = nullptr;
    QQuickViewChangeListener *m_changeListener = nullptr;
    // The window whose signals reach this item.
    QPointer<QQuickWindow> m_window;
};
