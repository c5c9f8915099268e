#pragma once

#include "ClipboardInterface.h"

// Desktops have no share sheet: sharing puts the text or link on the system clipboard,
// from where the user pastes it into the app of their choice.
class ClipboardDesktop : public ClipboardInterface
{
    Q_OBJECT

public:
    explicit ClipboardDesktop(QObject *parent = nullptr);

    void shareText(const QString &text) override;
    void shareURL(const QUrl &url) override;
};
