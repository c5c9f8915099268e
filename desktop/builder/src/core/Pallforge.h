#pragma once

#include "CorvalaObject.h"

#include <QColor>
#include <QStringList>
#include <QVariantMap>

class AppProcess;
class SharedData;
class SynchronousProcess;

// The QML singleton "Pallforge" of the desktop tools: processes, icons and launch images, the sign-in
// state shared between the tools and QR code symbols.
class Pallforge : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(SharedData *sharedData READ sharedData CONSTANT)

public:
    // Qt's values: they go straight to Qt's image scaling.
    enum AspectRatioMode {
        IgnoreAspectRatio = Qt::IgnoreAspectRatio,
        KeepAspectRatio = Qt::KeepAspectRatio,
        KeepAspectRatioByExpanding = Qt::KeepAspectRatioByExpanding,
    };
    Q_ENUM(AspectRatioMode)

    enum TransformationMode {
        FastTransformation = Qt::FastTransformation,
        SmoothTransformation = Qt::SmoothTransformation,
    };
    Q_ENUM(TransformationMode)

    explicit Pallforge(QObject *parent = nullptr);
    ~Pallforge() override;

    // Made on first read with the tools' segment, then kept.
    SharedData *sharedData();

    Q_INVOKABLE AppProcess *run(const QString &command, const QStringList &arguments = QStringList());
    Q_INVOKABLE SynchronousProcess *runSynchronous(const QString &command,
        const QStringList &arguments = QStringList(), const QString &standardInput = QString());
    // The process id, 0 when the program could not be started.
    Q_INVOKABLE quint64 runDetached(const QString &command, const QStringList &arguments = QStringList(),
        const QString &workingDirectory = QString());

    Q_INVOKABLE bool copyImage(const QString &sourcePath, const QString &targetPath, int width = 0,
        int height = 0, const QColor &fillColor = Qt::white, const QString &format = QString(),
        int quality = -1, AspectRatioMode aspectRatioMode = KeepAspectRatio,
        TransformationMode transformationMode = SmoothTransformation);
    Q_INVOKABLE bool createAppIcon(const QString &os, const QString &sourcePath, const QString &targetPath,
        const QVariantMap &options = QVariantMap());
    Q_INVOKABLE bool createLaunchImage(
        const QString &os, const QString &targetPath, const QVariantMap &options);

    // The QR code symbol of a text: {"size": modules per row (0 for none), "modules": the rows, each a list
    // of booleans, true for dark}.
    Q_INVOKABLE QVariantMap qrCode(const QString &text, const QString &level = QString()) const;

    static const QString sharedDataKey;
    // The key of the tools' shared sign-in state: sharedDataKey, unless the environment variable
    // PALLORA_SHARED_DATA_KEY names another, so that tools started by a test (or side by side for any
    // other reason) share a state of their own and never a user's.
    static QString sharedDataKeyInUse();
    static constexpr int sharedDataSize = 65536;
    static constexpr int sharedDataPollInterval = 1000;

private:
    SharedData *m_sharedData = nullptr;
};
