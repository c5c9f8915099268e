#pragma once

#include "ClipboardInterface.h"

// Shares through the app template's activity, which opens Android's share sheet.
class ClipboardAndroid : public ClipboardInterface
{
    Q_OBJECT

public:
    explicit ClipboardAndroid(QObject *parent = nullptr);

    void shareText(const QString &text) override;
    void shareURL(const QUrl &url) override;
};
