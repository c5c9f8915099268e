/*
 * Gives QML scripts one object through which they start programs, copy and resize pictures, write
 * app icons and launch images, and get QR code symbols as plain lists. The run and runSynchronous
 * calls hand a process object to the script engine, while runDetached returns just an id. Icons,
 * launch images and QR encoding are passed on to helper classes. What this object keeps between
 * calls is the shared data object, made on first use.
 */
#include "Pallforge.h"

#include "AppIconWriter.h"
#include "AppProcess.h"
#include "FileUtility.h"
#include "LaunchImageWriter.h"
#include "PallforgeLogging.h"
#include "QrCodeEncoder.h"
#include "SharedData.h"
#include "SynchronousProcess.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QVariantList>

const QString Pallforge::sharedDataKey = QStringLiteral(" Pallora");

Pallforge::Pallforge(QObject *parent)
    : CorvalaObject(parent)
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO;
}

Pallforge::~Pallforge()
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO;
}

QString Pallforge::sharedDataKeyInUse()
{
    // An unset variable and one set to nothing both read as empty, so either falls back to the
    // default key.
    const QString given = qEnvironmentVariable("PALLORA_SHARED_DATA_KEY");
    return given.isEmpty() ? sharedDataKey : given;
}

SharedData *Pallforge::sharedData()
{
    // The key is looked up when the object is made, so a later change of the environment variable
    // has no effect here. Later reads return the same pointer, as the constant property promises.
    if (!m_sharedData)
        m_sharedData = new SharedData(sharedDataKeyInUse(), sharedDataSize, sharedDataPollInterval, this);
    return m_sharedData;
}

AppProcess *Pallforge::run(const QString &command, const QStringList &arguments)
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << command << arguments;
    // No pointer to the process is kept here, so its lifetime rests with the script engine that
    // receives it.
    auto process = setJavaScriptOwnership(new AppProcess());
    process->start(command, arguments);
    return process;
}

SynchronousProcess *Pallforge::runSynchronous(
    const QString &command, const QStringList &arguments, const QString &standardInput)
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << command << arguments;
    auto process = setJavaScriptOwnership(new SynchronousProcess());
    process->setStandardInput(standardInput);
    process->start(command, arguments);
    return process;
}

quint64 Pallforge::runDetached(
    const QString &command, const QStringList &arguments, const QString &workingDirectory)
{
    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << command << arguments << workingDirectory;
    qint64 processId = 0;
    // Qt would run the program in the tool's own folder instead of a missing one.
    const bool folderMissing = !workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir();
    if (folderMissing || !QProcess::startDetached(command, arguments, workingDirectory, &processId)) {
        qCWarning(PALLFORGE_CORE).noquote()
            << Q_FUNC_INFO << "Error starting detached command:" << command
            << "arguments:" << QStringLiteral("(%1)").arg(arguments.join(QStringLiteral(", ")))
            << "workingDirectory:" << workingDirectory;
        return 0;
    }
    return static_cast<quint64>(processId);
}

bool Pallforge::copyImage(const QString &sourcePath, const QString &targetPath, int width, int height,
    const QColor &fillColor, const QString &format, int quality, AspectRatioMode aspectRatioMode,
    TransformationMode transformationMode)
{
    const QString source = FileUtility::resolvedPath(sourcePath, true);
    QImage image(source);
    if (image.isNull()) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error loading image" << source;
        return false;
    }

    // An image whose width or height already matches the request is copied at its own size.
    if (width > 0 && height > 0 && width != image.width() && height != image.height()) {
        // With KeepAspectRatio, a 400x200 picture asked for at 100x100 becomes 100x50 and lands at
        // (0, 25), with fillColor above and below. KeepAspectRatioByExpanding makes it 200x100 at
        // (-50, 0), so the canvas cuts 50 pixels off each side.
        const QImage scaled = image.scaled(width, height, static_cast<Qt::AspectRatioMode>(aspectRatioMode),
            static_cast<Qt::TransformationMode>(transformationMode));
        if (scaled.isNull()) {
            qCCritical(PALLFORGE_CORE)
                << Q_FUNC_INFO << "Error transforming image" << source << width << height;
            return false;
        }
        QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(fillColor);
        QPainter painter(&canvas);
        painter.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
        painter.end();
        image = canvas;
    }

    QString imageFormat = format;
    // A format given by the caller wins over the suffix. Otherwise photo.jpg and photo.JPEG give
    // JPEG, and every other suffix, or none, gives PNG.
    if (imageFormat.isEmpty()) {
        const QString suffix = QFileInfo(targetPath).suffix().toUpper();
        imageFormat = suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG")
            ? QStringLiteral("JPEG")
            : QStringLiteral("PNG");
    }

    if (!image.save(targetPath, imageFormat.toLatin1().constData(), quality)) {
        qCCritical(PALLFORGE_CORE) << Q_FUNC_INFO << "Error saving image" << targetPath << imageFormat;
        return false;
    }
    return true;
}

bool Pallforge::createAppIcon(
    const QString &os, const QString &sourcePath, const QString &targetPath, const QVariantMap &options)
{
    return AppIconWriter::createAppIcon(os, sourcePath, targetPath, options);
}

bool Pallforge::createLaunchImage(const QString &os, const QString &targetPath, const QVariantMap &options)
{
    return LaunchImageWriter::createLaunchImage(os, targetPath, options);
}

QVariantMap Pallforge::qrCode(const QString &text, const QString &level) const
{
    const QrCodeEncoder::Symbol symbol = QrCodeEncoder::encode(text, level);
    QVariantList rows;
    rows.reserve(symbol.size);
    for (int y = 0; y < symbol.size; ++y) {
        QVariantList row;
        row.reserve(symbol.size);
        // The modules lie row after row in one flat list: in a symbol of size 21, x = 3 and y = 2
        // read index 45.
        for (int x = 0; x < symbol.size; ++x)
            row.append(symbol.modules.at(y * symbol.size + x));
        // The wrapping keeps the row as one element; appending the bare list would join its
        // booleans onto the outer list.
        rows.append(QVariant(row));
    }
    return { { QStringLiteral("size"), symbol.size }, { QStringLiteral("modules"), rows } };
}
