#pragma once

#include <QBackingStore>
#include <QColor>
#include <QImage>
#include <QWindow>

// The store app's splash: a frameless window drawn through a backing store until the view is ready.
class SplashWindow : public QWindow
{
    Q_OBJECT

public:
    explicit SplashWindow(QWindow *parent = nullptr);

    void setImage(const QImage &image);
    void setBackgroundColor(const QColor &color);
    void setMessage(const QString &message, const QColor &color = Qt::black);

protected:
    void exposeEvent(QExposeEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    QBackingStore m_backingStore;
    QImage m_image;
    QImage m_scaled;
    QColor m_background = Qt::white;
    QString m_message;
    QColor m_messageColor = Qt::black;
};
