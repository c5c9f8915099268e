/*
 * Declares the object that QML scripts see as Corvala, together with the plain C++ methods that
 * the host program calls on the same instance. CorvalaRegistration::corvalaProvider() constructs
 * it with the engine as parent. Scripts reach it in two ways: properties, whose bindings refresh
 * through the notify signals, and Q_INVOKABLE methods, which run once per call. Properties marked
 * CONSTANT have no signal, so a binding keeps the value it read first. The helper objects are held
 * as raw pointers that start out null.
 */
#pragma once

#include "Clipboard.h"
#include "Environment.h"
#include "File.h"
#include "FileFolder.h"
#include "FileInfo.h"
#include "LocaleInfo.h"
#include "Logging.h"
#include "Network.h"
#include "Settings.h"
#include "StandardPaths.h"
#include "UrlInfo.h"

#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// Pointers to these types are all this header uses, so declarations are enough. Using one by value
// or calling into it inline would need its full header.
class AppletsPlayer;
class BinaryData;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The module's entry point for QML: platform facts, paths, the engine's import paths and caches,
// factories for the framework's objects, display scaling, window capture, key events and type names.
// One per QML engine, a child of that engine.
class Corvala : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString userHomePath READ userHomePath WRITE setUserHomePath NOTIFY userHomePathChanged)
    // A new folder object at every read.
    Q_PROPERTY(FileFolder *userHomeFolder READ userHomeFolder NOTIFY userHomePathChanged)
    Q_PROPERTY(FileFolder *temporaryFolder READ temporaryFolder CONSTANT)
    Q_PROPERTY(StandardPaths *standardPaths READ standardPaths CONSTANT)
    Q_PROPERTY(QString offlineStoragePath READ offlineStoragePath WRITE setOfflineStoragePath NOTIFY
            offlineStoragePathChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString sslLibraryVersion READ sslLibraryVersion CONSTANT)
    Q_PROPERTY(QString sslLibraryBuildVersion READ sslLibraryBuildVersion CONSTANT)
    Q_PROPERTY(QString osName READ osName CONSTANT)
    Q_PROPERTY(QString osDisplayName READ osDisplayName CONSTANT)
    Q_PROPERTY(QString osVersion READ osVersion CONSTANT)
    Q_PROPERTY(QString kernelType READ kernelType CONSTANT)
    Q_PROPERTY(QString kernelVersion READ kernelVersion CONSTANT)
    Q_PROPERTY(QString qtVersion READ qtVersion CONSTANT)
    Q_PROPERTY(QString buildAbi READ buildAbi CONSTANT)
    Q_PROPERTY(QString buildCpuArchitecture READ buildCpuArchitecture CONSTANT)
    Q_PROPERTY(QString currentCpuArchitecture READ currentCpuArchitecture CONSTANT)
    Q_PROPERTY(QVariantMap systemInformation READ systemInformation CONSTANT)
    Q_PROPERTY(Settings *settings READ settings CONSTANT)
    Q_PROPERTY(Environment *environment READ environment CONSTANT)
    Q_PROPERTY(Logging *logging READ logging CONSTANT)
    // 0 or less: the primary screen's logical dots per inch over 72.
    Q_PROPERTY(double displayScaleFactor READ displayScaleFactor WRITE setDisplayScaleFactor NOTIFY
            displayScaleFactorChanged)
    Q_PROPERTY(Network *network READ network CONSTANT)
    // Deprecated in favour of the networking module; every read logs so.
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY onlineStateChanged)
    Q_PROPERTY(
        QStringList importPathList READ importPathList WRITE setImportPathList NOTIFY importPathListChanged)
    Q_PROPERTY(QStringList availableLocaleNames READ availableLocaleNames CONSTANT)
    Q_PROPERTY(Clipboard *clipboard READ clipboard CONSTANT)

public:
    // The numbers are part of the interface: checkCapability() takes a plain int, so a script may
    // pass Corvala.Camera or 2. Inserting a value in the middle would change what existing numbers
    // mean.
    enum Capability { Location = 0, Storage = 1, Camera = 2, Microphone = 3 };
    Q_ENUM(Capability)

    explicit Corvala(QObject *parent = nullptr);

    QString userHomePath();
    // The userHomeFolder property has no signal of its own and relies on userHomePathChanged, so
    // one emission refreshes the bindings of both the path and the folder.
    void setUserHomePath(const QString &path);
    FileFolder *userHomeFolder();
    FileFolder *temporaryFolder() const;
    StandardPaths *standardPaths();

    QString offlineStoragePath() const;
    void setOfflineStoragePath(const QString &path);

    // From here to systemInformation() the getters serve CONSTANT properties. A value that could
    // change while the program runs would not reach existing bindings without a notify signal.
    QString version() const;
    QString sslLibraryVersion() const;
    QString sslLibraryBuildVersion() const;
    QString osName() const;
    QString osDisplayName() const;
    QString osVersion() const;
    QString kernelType() const;
    QString kernelVersion() const;
    QString qtVersion() const;
    QString buildAbi() const;
    QString buildCpuArchitecture() const;
    QString currentCpuArchitecture() const;
    QVariantMap systemInformation() const;

    Settings *settings();
    Environment *environment();
    Logging *logging() const;

    // With no factor set, a screen of 144 logical dots per inch gives 144 / 72 = 2, and one of 72
    // gives 1. A stored factor above 0 takes the place of this.
    double displayScaleFactor() const;
    void setDisplayScaleFactor(double factor);

    // Returns the member as it stands and creates nothing. The property is CONSTANT, so m_network
    // has to be set before the first QML read, or a binding would hold on to null.
    Network *network() const { return m_network; }
    bool isOnline() const;

    QStringList importPathList() const;
    void setImportPathList(const QStringList &paths);

    QStringList availableLocaleNames();
    Clipboard *clipboard();

    // Both overloads are exported, and the QML engine picks one by the type of the argument: a
    // string goes to the first, a url value to the second. The file(), fileFolder() and fileInfo()
    // pairs work the same way.
    Q_INVOKABLE QString resolvedPath(const QString &path) const;
    Q_INVOKABLE QString resolvedPath(const QUrl &pathUrl) const;
    Q_INVOKABLE QUrl resolvedPathUrl(const QString &pathUrl) const;
    Q_INVOKABLE QString pathVariable(const QString &name) const;
    Q_INVOKABLE void setPathVariable(const QString &name, const QString &value);
    Q_INVOKABLE QUrl resolvedUrl(const QUrl &url) const;
    Q_INVOKABLE UrlInfo *urlInfo(const QUrl &url) const;

    // The default tint is an invalid QColor, which isValid() can tell apart from every real
    // colour, black and transparent included.
    Q_INVOKABLE QColor contrastColor(const QColor &color, const QColor &tintColor = QColor()) const;
    Q_INVOKABLE QColor alphaColor(const QColor &color, double alpha) const;

    Q_INVOKABLE QString createId() const;
    Q_INVOKABLE QString createUuidString(int format = 0) const;

    Q_INVOKABLE void clearComponentCache();
    Q_INVOKABLE void trimComponentCache();
    Q_INVOKABLE void addImportPath(const QString &path);
    Q_INVOKABLE void removeImportPath(const QString &path);
    Q_INVOKABLE void collectGarbage();

    // Taking QJSValue hands over the script value unconverted, so undefined, null and functions
    // stay distinguishable.
    Q_INVOKABLE QString typeOf(const QJSValue &value, bool displayName = false) const;
    Q_INVOKABLE bool instanceOf(const QJSValue &value, const QJSValue &type) const;

    // Scripts pass rectangles in floating point, while grabWindow() takes a whole-number QRect.
    // There is no implicit conversion, so the rounding has to be explicit.
    Q_INVOKABLE bool grabWindowToClipboard(const QRectF &rect = QRectF());
    Q_INVOKABLE bool grabWindowToFile(const QString &path, const QRectF &rect = QRectF());

    Q_INVOKABLE QVariantMap xmlToJson(const QString &xml, const QVariantMap &options = QVariantMap()) const;

    // When an invokable returns a QObject that has no parent, the script engine owns it and
    // collects it once unreferenced. Giving such an object a parent would keep it alive as long as
    // that parent.
    Q_INVOKABLE File *file(const QString &path) const;
    Q_INVOKABLE File *file(const QUrl &pathUrl) const;
    Q_INVOKABLE FileFolder *fileFolder(const QString &path) const;
    Q_INVOKABLE FileFolder *fileFolder(const QUrl &pathUrl) const;
    Q_INVOKABLE FileInfo *fileInfo(const QString &path) const;
    Q_INVOKABLE FileInfo *fileInfo(const QUrl &pathUrl) const;

    Q_INVOKABLE QString objectToString(QObject *object) const;
    // The default is an undefined QJSValue, so a call without an argument looks the same as one
    // that passes undefined.
    Q_INVOKABLE BinaryData *binaryData(const QJSValue &value = QJSValue()) const;
    Q_INVOKABLE LocaleInfo *localeInfo(const QJSValue &locale = QJSValue()) const;

    Q_INVOKABLE void sendKey(const QJSValue &key, QQuickItem *item = nullptr) const;
    Q_INVOKABLE void sendStandardKey(const QJSValue &key, QQuickItem *item = nullptr) const;

    // An int accepts numbers outside the enumeration, so a value such as 7 can arrive here and has
    // to be handled as well.
    Q_INVOKABLE bool checkCapability(int capability) const;
    Q_INVOKABLE bool isAppInstalled(const QString &appIdentifier) const;

    // For the host program; not reachable from QML.
    AppletsPlayer *player() const;
    QQuickWindow *window() const;
    QImage grabWindow(const QRect &rect) const;
    QQmlEngine *engine() const;

signals:
    void userHomePathChanged();
    void offlineStoragePathChanged();
    void displayScaleFactorChanged();
    // The argument carries the new state, so a handler can use it without reading isOnline, whose
    // reads are logged.
    void onlineStateChanged(bool online);
    void importPathListChanged();

private:
    // An ordinary member function and not a declared slot: connect it by function pointer, since
    // the string-based SLOT() form would not find it.
    void onLogicalDotsPerInchChanged(qreal dpi);
    QQuickItem *keyTarget(QQuickItem *item, const QJSValue &key) const;

    QString m_userHomePath;
    // Zero means that the factor comes from the screen, so this is the state until a positive
    // factor is set.
    double m_displayScaleFactor = 0;
    // The class declares no destructor, so nothing here deletes these pointers. An object stored
    // in one needs another owner, such as a QObject parent.
    Settings *m_settings = nullptr;
    Environment *m_environment = nullptr;
    Network *m_network = nullptr;
    StandardPaths *m_standardPaths = nullptr;
    Clipboard *m_clipboard = nullptr;
    QStringList m_availableLocaleNames;
};
