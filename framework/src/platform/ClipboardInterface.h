#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// What a platform offers for sharing text and links with other apps.
class ClipboardInterface : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardInterface(QObject *parent = nullptr);

    virtual void shareText(const QString &text) = 0;
    virtual void shareURL(const QUrl &url) = 0;
};
