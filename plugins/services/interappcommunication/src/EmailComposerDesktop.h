#pragma once

#include "EmailComposerInterface.h"

// Hands the e-mail to the desktop's mail program through xdg-email; nothing is sent from here.
class EmailComposerDesktop : public EmailComposerInterface
{
    Q_OBJECT

public:
    explicit EmailComposerDesktop(QQuickItem *parent = nullptr);

    void show(const QVariantMap &map) override;
};
