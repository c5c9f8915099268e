#pragma once

#include "NetworkRequest.h"

#include <QVariantMap>

class CorvalaError;

// A request to a portal's REST interface: a finished JSON reply becomes completed(map), a portal error
// object, a failed status or a network error becomes error(CorvalaError).
class PortalRequest : public NetworkRequest
{
    Q_OBJECT

public:
    explicit PortalRequest(QObject *parent = nullptr);

signals:
    void completed(const QVariantMap &response);
    void completed();
    void error(CorvalaError *error);

private slots:
    void onReadyStateChanged();
};
