// Starts the build tool as its program does and, once its window is exposed, reports the chooser's
// panels from the window's item tree and whether a grab of the window shows them drawn. Ends with 0
// when both panels are there and drawn, with 1 when they are not within a minute.
#include "PallbuildStartup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

namespace {

QQuickItem *pallbuildTreeFind(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = pallbuildTreeFind(child, name))
            return found;
    }
    return nullptr;
}

// More than one colour inside the item's rectangle of the grab.
bool pallbuildTreeDrawn(const QImage &image, QQuickItem *item, qreal ratio)
{
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRect pixels = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect() & image.rect();
    if (pixels.isEmpty())
        return false;
    const QRgb first = image.pixel(pixels.topLeft());
    for (int y = pixels.top(); y <= pixels.bottom(); y += 2) {
        for (int x = pixels.left(); x <= pixels.right(); x += 2) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

void pallbuildTreeWatch()
{
    auto timer = new QTimer(QCoreApplication::instance());
    auto clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [timer, clock] {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *candidate : windows) {
            auto window = qobject_cast<QQuickWindow *>(candidate);
            if (!window || window->title() != QLatin1String("Pallora Make") || !window->isExposed())
                continue;
            QQuickItem *chooser
                = pallbuildTreeFind(window->contentItem(), QStringLiteral("chooseMethodView"));
            QQuickItem *cloud = pallbuildTreeFind(window->contentItem(), QStringLiteral("cloudPanel"));
            QQuickItem *local = pallbuildTreeFind(window->contentItem(), QStringLiteral("localPanel"));
            if (!chooser || !cloud || !local || !cloud->isVisible() || !local->isVisible()
                || cloud->width() <= 0 || local->width() <= 0)
                continue;
            const QImage image = window->grabWindow();
            const qreal ratio = window->effectiveDevicePixelRatio();
            if (!pallbuildTreeDrawn(image, cloud, ratio) || !pallbuildTreeDrawn(image, local, ratio))
                continue;
            QQuickItem *header = pallbuildTreeFind(window->contentItem(), QStringLiteral("appTitle"));
            QTextStream(stdout) << "header " << (header ? header->property("text").toString() : QString())
                                << "\n"
                                << "chooser " << chooser->isVisible() << "\n"
                                << "cloudPanel " << cloud->property("title").toString() << "\n"
                                << "localPanel " << local->property("title").toString() << "\n"
                                << "grab " << image.width() << "x" << image.height() << "\n";
            timer->stop();
            QCoreApplication::exit(0);
            return;
        }
        if (clock->elapsed() > 60000) {
            timer->stop();
            QCoreApplication::exit(1);
        }
    });
    // Started once the event loop runs, so the application object is complete.
    QMetaObject::invokeMethod(
        timer, [timer] { timer->start(); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(pallbuildTreeWatch)

int main(int argc, char *argv[])
{
    return PallbuildStartup::run(argc, argv);
}
