/*
 * Carries one error as a code, a message and details that QML can bind to, all three notified by a
 * single signal.
 */
#pragma once

#include <QObject>
#include <QString>

class CorvalaError : public QObject
{
    Q_OBJECT

    Q_PROPERTY(int code READ code NOTIFY objectChanged)
    Q_PROPERTY(QString message READ message NOTIFY objectChanged)
    Q_PROPERTY(QString details READ details NOTIFY objectChanged)

public:
    explicit CorvalaError(QObject *parent = nullptr);
    CorvalaError(int code, const QString &message, const QString &details, QObject *parent = nullptr);
    CorvalaError(const QString &message, const QString &details, QObject *parent = nullptr);

    int code() const { return m_code; }
    QString message() const { return m_message; }
    QString details() const { return m_details; }

    // Every change emits, also when the values are the same: listeners treat it as "an error was reported".
    void clear();
    // Copies the values and keeps no pointer to other; null clears the error.
    void setError(const CorvalaError *other);
    void setError(int code, const QString &message, const QString &details);

signals:
    void objectChanged();

private:
    // Also the code after clear() and for an error made from texts alone, so 0 by itself does not
    // prove that there is no error.
    int m_code = 0;
    QString m_message;
    QString m_details;
};
