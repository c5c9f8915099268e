#pragma once

#include "AbstractSocket.h"

#include <QTcpSocket>

class TcpSocket : public AbstractSocket
{
    Q_OBJECT

public:
    explicit TcpSocket(QObject *parent = nullptr);
    ~TcpSocket() override;

    QAbstractSocket *socket() override { return &m_socket; }
    const QAbstractSocket *socket() const override { return &m_socket; }

private:
    QTcpSocket m_socket;
};
