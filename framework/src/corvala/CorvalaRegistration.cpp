/*
 * Binds the framework's C++ classes to their QML names and builds the Corvala singleton on demand.
 * registerTypes() runs once for a URI and makes each class either creatable in QML or known by
 * name without being creatable. The singleton registration stores just a function pointer; the
 * engine calls corvalaProvider() later, when a script first uses Corvala. The order of the calls
 * matters wherever a name is registered twice.
 */
#include "CorvalaRegistration.h"

#include "App.h"
#include "AppDependency.h"
#include "AppFilter.h"
#include "AppInfo.h"
#include "AppInfoList.h"
#include "AppPackage.h"
#include "AppletsPlayer.h"
#include "AppletsPlayerSettings.h"
#include "BinaryData.h"
#include "Clipboard.h"
#include "Corvala.h"
#include "CorvalaError.h"
#include "CorvalaObject.h"
#include "CryptographicHash.h"
#include "Environment.h"
#include "ExifInfo.h"
#include "File.h"
#include "FileFolder.h"
#include "FileInfo.h"
#include "FrameworkLogging.h"
#include "ImageObject.h"
#include "ItemPackage.h"
#include "LocaleInfo.h"
#include "Logging.h"
#include "MessageAuthenticationCode.h"
#include "Network.h"
#include "NetworkProxy.h"
#include "NetworkRequest.h"
#include "NetworkRequestHeaders.h"
#include "PropertySet.h"
#include "Settings.h"
#include "SettingsBase.h"
#include "StandardPaths.h"
#include "StorageInfo.h"
#include "TypeRegistration.h"
#include "UrlInfo.h"
#include "ZipFileInfo.h"
#include "ZipReader.h"
#include "ZipWriter.h"

#include <QQmlEngine>
#include <qqml.h>

using namespace TypeRegistration;

void CorvalaRegistration::registerTypes(const char *uri)
{
    // One name for the singleton and its uncreatable twin (which makes its enums reachable): the later
    // registration wins, so the twin goes first and the singleton last.
    registerUncreatable<Corvala>(uri, "Corvala");
    registerUncreatable<CorvalaObject>(uri, "CorvalaObject");
    registerUncreatable<CorvalaError>(uri, "CorvalaError");
    // The QML name differs from the C++ class here and on the next line. Scripts depend on the
    // string, so renaming the class must leave it as it is.
    registerUncreatable<AppletsPlayer>(uri, "AppPlayer");
    registerUncreatable<AppletsPlayerSettings>(uri, "AppPlayerSettings");
    // Scripts don't construct this type or Logging; they get instances from the Corvala properties
    // environment and logging.
    registerUncreatable<Environment>(uri, "Environment");
    registerUncreatable<Logging>(uri, "Logging");
    registerCreatable<App>(uri, "App");
    registerCreatable<AppInfo>(uri, "AppInfo");
    registerCreatable<AppInfoList>(uri, "AppInfoList");
    registerUncreatable<AppFilter>(uri, "AppFilter");
    // Shares the name Settings with the creatable class registered further down. The later
    // registration wins, so this one has to stay ahead of it for Settings to remain creatable in
    // QML.
    registerUncreatable<SettingsBase>(uri, "Settings");
    registerUncreatable<Network>(uri, "Network");
    registerUncreatable<NetworkProxy>(uri, "NetworkProxy");
    registerCreatable<NetworkRequest>(uri, "NetworkRequest");
    registerCreatable<NetworkRequestHeaders>(uri, "NetworkRequestHeaders");
    // The base class DigestObject is not registered here. Its properties still reach QML, because
    // they are inherited through the meta-object.
    registerCreatable<CryptographicHash>(uri, "CryptographicHash");
    registerCreatable<MessageAuthenticationCode>(uri, "MessageAuthenticationCode");
    registerCreatable<AppPackage>(uri, "AppPackage");
    registerUncreatable<AppDependency>(uri, "AppDependency");
    registerCreatable<ItemPackage>(uri, "ItemPackage");
    registerCreatable<UrlInfo>(uri, "UrlInfo");
    registerCreatable<LocaleInfo>(uri, "LocaleInfo");
    registerCreatable<File>(uri, "File");
    registerCreatable<FileInfo>(uri, "FileInfo");
    registerCreatable<FileFolder>(uri, "FileFolder");
    registerCreatable<Settings>(uri, "Settings");
    registerCreatable<ExifInfo>(uri, "ExifInfo");
    registerCreatable<StorageInfo>(uri, "StorageInfo");
    registerCreatable<ZipReader>(uri, "ZipReader");
    registerCreatable<ZipWriter>(uri, "ZipWriter");
    registerCreatable<ZipFileInfo>(uri, "ZipFileInfo");
    registerUncreatable<StandardPaths>(uri, "StandardPaths");
    registerCreatable<ImageObject>(uri, "ImageObject");
    registerCreatable<PropertySet>(uri, "PropertySet");
    registerCreatable<BinaryData>(uri, "BinaryData");
    registerUncreatable<Clipboard>(uri, "Clipboard");

    // Keep last (see above).
    qmlRegisterSingletonType<Corvala>(uri, kMajor, kMinor, "Corvala", &CorvalaRegistration::corvalaProvider);
}

// Runs once for each engine that uses the singleton, so two engines get two separate Corvala
// objects with separate state.
QObject *CorvalaRegistration::corvalaProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qCDebug(FRAMEWORK_PLUGIN) << Q_FUNC_INFO;
    // The engine as parent ties the lifetimes together: the object goes when the engine is
    // destroyed.
    return new Corvala(engine);
}
