# Android: Qt's Android extras, the native bridge, and the package sources and resources.
QT += androidextras

SOURCES += $$PWD/QmlApplicationJNI.cpp
HEADERS += $$PWD/QmlApplicationJNI.h

ANDROID_PACKAGE_SOURCE_DIR = $$PWD

DISTFILES += \
    $$PWD/AndroidManifest.xml \
    $$PWD/build.gradle \
    $$PWD/gradle/wrapper/gradle-wrapper.properties \
    $$PWD/res/values/strings.xml \
    $$PWD/res/values/colors.xml \
    $$PWD/res/values/libs.xml \
    $$PWD/res/xml/file_provider_paths.xml \
    $$PWD/res/xml/network_security_config.xml \
    $$PWD/res/layout/fingerprint_dialog_container.xml \
    $$PWD/res/layout/fingerprint_dialog_content.xml \
    $$PWD/src/com/terrik/corvala/QmlApplicationActivity.java \
    $$PWD/src/com/terrik/corvala/PlatformPlugin.java \
    $$PWD/src/com/terrik/corvala/BeaconManagerService.java \
    $$PWD/src/com/terrik/corvala/SecureStorageCallback.java \
    $$PWD/src/com/terrik/corvala/NotificationReceiver.java \
    $$PWD/src/com/terrik/corvala/HapticFeedbackGenerator.java \
    $$PWD/src/com/terrik/corvala/FingerprintAuthenticationDialogFragment.java \
    $$PWD/src/com/terrik/corvala/FingerprintUiHelper.java \
    $$PWD/src/com/terrik/corvala/EmailComposerUtils.java \
    $$PWD/src/com/terrik/corvala/Provider.java \
    $$PWD/src/com/terrik/corvala/ForegroundService.java \
    $$PWD/src/com/terrik/corvala/Constants.java

# Empty when the app uses Bluetooth.
usesBluetoothModule = @usesBluetoothModule@
contains(ANDROID_TARGET_ARCH, arm64-v8a) {
    isEmpty(usesBluetoothModule) {
        ANDROID_EXTRA_LIBS += $$[QT_INSTALL_LIBS]/libQt5Bluetooth.so
    }
}
