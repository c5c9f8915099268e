#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <QUrl>

// The package checks of the core as a singleton ("MobileMapPackageUtility"): whether a package can be read
// in place, and unpacking it into a folder. Each operation runs one at a time, beside the other.
class QmlMobileMapPackageUtility : public QmlObject, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(bool isDirectReadSupportedResult READ isDirectReadSupportedResult NOTIFY
            isDirectReadSupportedResultChanged)
    Q_PROPERTY(QmlEnums::TaskStatus isDirectReadSupportedStatus READ isDirectReadSupportedStatus NOTIFY
            isDirectReadSupportedStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus unpackStatus READ unpackStatus NOTIFY unpackStatusChanged)

public:
    explicit QmlMobileMapPackageUtility(QObject *parent = nullptr);
    ~QmlMobileMapPackageUtility() override;

    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    QObject *qobject() override { return this; }

    bool isDirectReadSupportedResult() const { return m_isDirectReadSupportedResult; }
    QmlEnums::TaskStatus isDirectReadSupportedStatus() const { return m_isDirectReadSupportedStatus; }
    QmlEnums::TaskStatus unpackStatus() const { return m_unpackStatus; }

    Q_INVOKABLE QString isDirectReadSupported(const QUrl &mobileMapPackageFilePath);
    Q_INVOKABLE QString unpack(const QUrl &mobileMapPackageFilePath, const QUrl &outputDirectory);

signals:
    void isDirectReadSupportedResultChanged();
    void isDirectReadSupportedStatusChanged();
    void unpackStatusChanged();

private:
    bool m_isDirectReadSupportedResult = false;
    QmlEnums::TaskStatus m_isDirectReadSupportedStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QmlEnums::TaskStatus m_unpackStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // The running operations' tasks: an earlier, cancelled one's late end is ignored while a newer one runs.
    QUuid m_runningCheck;
    QUuid m_runningUnpack;
};
