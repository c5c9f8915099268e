#pragma once

#include <QObject>

// Store apps get their links as protocol activations; this turns them into opened URLs.
class AppEventFilter : public QObject
{
    Q_OBJECT

public:
    explicit AppEventFilter(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
