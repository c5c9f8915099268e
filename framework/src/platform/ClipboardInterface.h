#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QClipboard;

// What a platform offers for sharing text and links with other apps.
class ClipboardInterface : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardInterface(QObject *parent = nullptr);

    // The application's clipboard; null (with a critical log line) in a process without a GUI.
    static QClipboard *systemClipboard();

    virtual void shareText(const QString &text) = 0;
    virtual void shareURL(const QUrl &url) = 0;
};
