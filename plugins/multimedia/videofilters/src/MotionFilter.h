#pragma once

#include <QAbstractVideoFilter>
#include <QMutex>
#include <QVariantMap>

// Detects motion in a video stream: at most once per interval it compares the mean brightness of a
// grid of cells with the previous analysis and emits triggered() when a cell moved by more than 32.
// Its runnable works on the render thread; the properties and the info map are guarded by one mutex.
class MotionFilter : public QAbstractVideoFilter
{
    Q_OBJECT

    // Least milliseconds from the end of one analysis to the start of the next.
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    // The cell grid; each clamped to 1..256 when used.
    Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(int cols READ cols WRITE setCols NOTIFY colsChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QVariantMap info READ info WRITE setInfo NOTIFY infoChanged)

public:
    // What a runnable reads once per frame.
    struct Settings
    {
        int interval = 1000;
        int rows = 4;
        int cols = 4;
        bool running = true;
    };

    explicit MotionFilter(QObject *parent = nullptr);
    ~MotionFilter() override;

    QVideoFilterRunnable *createFilterRunnable() override;

    int interval() const;
    void setInterval(int interval);
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    bool running() const;
    void setRunning(bool running);
    QVariantMap info() const;
    void setInfo(const QVariantMap &info);

    // Stores one entry; infoChanged only when its value changed.
    void setInfoValue(const QString &key, const QVariant &value);
    // Stores several entries at once; one infoChanged when any of them changed.
    void setInfoValues(const QVariantMap &values);

    Settings settings() const;

    Q_INVOKABLE void restart();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void start();

signals:
    void triggered();
    void intervalChanged();
    void rowsChanged();
    void colsChanged();
    void runningChanged();
    void infoChanged();

private:
    template<typename T>
    bool store(T &field, const T &value);

    mutable QMutex m_mutex;
    Settings m_settings;
    QVariantMap m_info;
};
