#pragma once

#include "EmailComposerInterface.h"

// Hands the e-mail to the Java side, which starts the mail app.
class EmailComposerAndroid : public EmailComposerInterface
{
    Q_OBJECT

public:
    explicit EmailComposerAndroid(QQuickItem *parent = nullptr);

    void show(const QVariantMap &map) override;

public slots:
    void onComposeError(QString errorMessage, ReasonType::Reason reason);
};
