/*
 * Paints a colour, a picture and a line of text through a backing store. The setters store their
 * value and call render(), which returns early until the window is exposed; values set before
 * show() are therefore drawn by the first expose event.
 */
#include "SplashWindow.h"

#include "AppInfo.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

SplashWindow::SplashWindow(QWindow *parent)
    : QWindow(parent)
    , m_backingStore(this)
{
    setFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
}

void SplashWindow::setImage(const QImage &image)
{
    // A null image leaves the earlier picture and window size as they were.
    if (image.isNull())
        return;
    m_image = image;
    m_scaled = image;
    resize(image.size());
    render();
}

void SplashWindow::setBackgroundColor(const QColor &color)
{
    m_background = color;
    render();
}

void SplashWindow::setMessage(const QString &message, const QColor &color)
{
    m_message = message;
    m_messageColor = color;
    render();
}

void SplashWindow::exposeEvent(QExposeEvent *)
{
    render();
}

void SplashWindow::resizeEvent(QResizeEvent *event)
{
    m_backingStore.resize(event->size());
#ifndef UWP_TARGET_ARM
    // Scaling starts from m_image, not the last scaled copy, so repeated resizes don't add blur. A
    // 400x300 image in an 800x400 window becomes 800x600, and the lower 200 rows fall outside.
    if (!m_image.isNull() && (event->size().width() > m_image.width() || event->size().height() > m_image.height()))
        m_scaled = m_image.scaled(event->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
#endif
    render();
}

void SplashWindow::render()
{
    if (!isExposed())
        return;
    const QRect rect(QPoint(), size());
    m_backingStore.beginPaint(rect);
    QPainter painter(m_backingStore.paintDevice());
#ifdef UWP_TARGET_ARM
    painter.fillRect(rect, m_background);
#else
    painter.fillRect(rect, m_background);
    painter.drawImage(0, 0, m_scaled);
#endif
    const qreal scale = screen() ? screen()->logicalDotsPerInch() / APP_REFERENCE_DPI : 1.0;
    QFont font = painter.font();
    font.setPixelSize(int(14 * scale));
    painter.setFont(font);
    painter.setPen(m_messageColor);
#ifdef UWP_TARGET_ARM
    painter.drawText(rect, Qt::AlignCenter, m_message);
#else
    painter.drawText(rect, Qt::AlignTop | Qt::AlignLeft, m_message);
#endif
    // The painter has to let go of the paint device before endPaint(), and flush() then brings the
    // result to the screen.
    painter.end();
    m_backingStore.endPaint();
    m_backingStore.flush(rect);
}
