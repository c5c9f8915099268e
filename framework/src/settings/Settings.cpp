/*
 * Reads and writes a settings file with blank and default values treated as absent, and keeps QML
 * properties in step with it. Once QML has built the object, componentComplete() first connects
 * the notify signals and then loads stored values into the properties; from then on
 * onPropertyChanged() saves each notified change through setValue(). Access asks for the storage
 * permission first. A JSON format, registered once per process, supplies the functions QSettings
 * calls to read and write such files.
 */
#include "Settings.h"

#include "ColorUtility.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"
#include "PermissionUtility.h"
#include "SettingsPermission.h"
#include "SettingsSections.h"

#include <QDebug>
#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>

namespace {

// A damaged store would otherwise be replaced by the next write; it is moved aside so nothing is lost.
void keepDamagedFile(QIODevice &device)
{
    // The cast gives null for a device that is not a QFile; without a file name there is nothing
    // to move, so only a warning is logged.
    const auto file = qobject_cast<QFile *>(&device);
    const QString fileName = file ? file->fileName() : QString();
    if (fileName.isEmpty()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Damaged JSON settings ignored";
        return;
    }

    const QString backup = FileUtility::keepDamagedFile(fileName);
    if (!backup.isEmpty())
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Damaged JSON settings file" << fileName << "kept as"
                                  << backup;
    else
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Damaged JSON settings file" << fileName
                                  << "could not be kept";
}

} // namespace

Settings::Settings(QObject *parent)
    : QSettings(parent)
{
    SettingsSections::parseAll(*this);
}

Settings::Settings(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
    SettingsSections::parseAll(*this);
}

Settings::Settings(Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(scope, organization, application, parent)
{
    SettingsSections::parseAll(*this);
}

Settings::Settings(
    Format format, Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(format, scope, organization, application, parent)
{
    SettingsSections::parseAll(*this);
}

Settings::Settings(const QString &fileName, Format format, QObject *parent)
    : QSettings(fileName, format, parent)
{
    // Custom formats such as JSON skip this request; their later reads and writes still ask in
    // value(), setValue(), remove() and contains().
    if (format == NativeFormat || format == IniFormat)
        SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE);
    SettingsSections::parseAll(*this);
}

void Settings::synchronize()
{
    // sync() writes pending changes and takes in those made by other processes, so the sections
    // have to be parsed again afterwards.
    sync();
    SettingsSections::parseAll(*this);
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::READ_EXTERNAL_STORAGE);
    const QVariant stored = QSettings::value(key, defaultValue);
    if (!stored.isValid() || stored.isNull())
        return defaultValue;
    // Text of spaces only counts as missing: a stored "  " gives the default. Empty lists and maps
    // are not tested here and are returned as stored.
    if (stored.userType() == QMetaType::QString && stored.toString().trimmed().isEmpty())
        return defaultValue;
    return stored;
}

void Settings::setValue(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    // A value equal to its default is not kept: setValue("size", 12, 12) removes "size", so a
    // later change of the default takes effect. Removal returns early and does not emit
    // valueChanged().
    if (!value.isValid() || value.isNull() || (!defaultValue.isNull() && defaultValue == value)) {
        remove(key);
        return;
    }
    if (value.userType() == QMetaType::QString && value.toString().trimmed().isEmpty()) {
        remove(key);
        return;
    }

    SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE);
    QSettings::setValue(key, value);
    emit valueChanged(key);
}

QColor Settings::colorValue(const QString &key, const QColor &defaultValue) const
{
    // The default goes in as a QColor, so a missing key comes back with that type and is returned
    // unchanged, while a stored "#80ff0000" arrives as text and is parsed below.
    const QVariant result = value(key, QVariant::fromValue(defaultValue));
    if (result.userType() == QMetaType::QColor)
        return result.value<QColor>();
    // Text that names no colour gives an invalid colour, not the default.
    return QColor(result.toString());
}

void Settings::setColorValue(const QString &key, const QColor &value)
{
    setValue(key, ColorUtility::settingsText(value), QVariant());
}

bool Settings::boolValue(const QString &key, bool defaultValue) const
{
    return value(key, defaultValue).toBool();
}

double Settings::numberValue(const QString &key, double defaultValue) const
{
    return value(key, defaultValue).toDouble();
}

void Settings::remove(const QString &key)
{
    SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE);
    // QSettings removes the keys below this one as well: removing "map" also drops "map/zoom". The
    // same holds when setValue() removes a key for a blank value.
    QSettings::remove(key);
}

bool Settings::contains(const QString &key) const
{
    SettingsPermission::ask(this, Q_FUNC_INFO, PermissionUtility::READ_EXTERNAL_STORAGE);
    return QSettings::contains(key);
}

QSettings::Format Settings::jsonFormat()
{
    // Custom formats are numbered above InvalidFormat. The cached one is reused because every
    // registerFormat() call takes another of the few custom slots.
    if (m_JsonFormat > InvalidFormat)
        return m_JsonFormat;

    const Format format
        = registerFormat(QStringLiteral("json"), readJsonFormat, writeJsonFormat, Qt::CaseSensitive);
    // A failed registration is not cached, so the next call tries again; the caller receives
    // InvalidFormat.
    if (format > InvalidFormat) {
        m_JsonFormat = format;
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << QMetaEnum::fromType<Format>().valueToKey(format);
    }
    return format;
}

bool Settings::readJsonFormat(QIODevice &device, SettingsMap &map)
{
    // The text ends at the first NUL byte, or at the end of the data if there is none, so padding
    // after the JSON object does not reach the parser.
    const QByteArray bytes = device.readAll();
    const QString text = bytes.isNull()
        ? QString()
        : QString::fromUtf8(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));

    map = JsonUtility::toVariantMap(text);
    // Judged on the bytes: the decoded text hides invalid UTF-8 and everything after a NUL byte.
    if (JsonUtility::isDamagedObject(bytes))
        keepDamagedFile(device);
    // Damaged content still counts as read; returning false would make QSettings report a format
    // error.
    return true;
}

bool Settings::writeJsonFormat(QIODevice &device, const SettingsMap &map)
{
    const QByteArray bytes = JsonUtility::toFormattedString(map).toUtf8();
    // A short write, or -1 for a failed one, returns false, which tells QSettings that the file
    // was not saved.
    return device.write(bytes) >= bytes.size();
}

void Settings::classBegin()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
}

void Settings::componentComplete()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;

    const QMetaObject *meta = metaObject();
    const int offset = declaredPropertyOffset();
    // The slot is looked up by its signature text, so renaming onPropertyChanged() means changing
    // this string too.
    const int slot = meta->indexOfSlot("onPropertyChanged()");

    // Connecting comes before loading, so a property written in the second loop already reaches
    // onPropertyChanged(). Properties without a notify signal are loaded below, but their later
    // changes are not saved automatically.
    for (int i = offset; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.hasNotifySignal())
            continue;
        connect(this, property.notifySignal(), this, meta->method(slot));
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << i << property.name() << slot;
    }

    for (int i = offset; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromUtf8(property.name());
        const QVariant current = property.read(this);
        // The value set in QML serves as the default, so a missing or blank key leaves the
        // property as declared.
        const QVariant fetched = value(name, current);

        if (!fetched.isNull()) {
            if (current.isValid()) {
                // An INI file returns numbers as text, so "12" is converted to the property's own
                // type before comparing. If conversion fails or the value is the same, the
                // property is not written and no change is notified.
                QVariant converted = fetched;
                if (converted.convert(current.userType()) && converted != current)
                    property.write(this, converted);
            } else {
                // A property without a value yet has no type to convert to and takes the stored
                // value as it is.
                property.write(this, fetched);
            }
        }

        // On first use the declared value is put into the store; setValue() still leaves out blank
        // text.
        if (!contains(name) && current.isValid())
            setValue(name, current);
    }
}

void Settings::onPropertyChanged()
{
    const int signalIndex = senderSignalIndex();
    // The index is negative when the slot was not called by a signal, and then no property can be
    // named.
    if (signalIndex < 0)
        return;

    const QByteArray signalName = metaObject()->method(signalIndex).name();
    // Cuts the seven letters of "Changed": "titleChanged" has 12 characters, and the first 5 give
    // the property and key "title".
    const QByteArray name = signalName.left(signalName.size() - 7);
    setValue(QString::fromUtf8(name), property(name.constData()), QVariant());
}

int Settings::declaredPropertyOffset() const
{
    // Only what QML declares on the object itself is kept in the store, never the store's own
    // properties (a plain Settings {} has no derived meta-object, so its offset is ours).
    return qMax(metaObject()->propertyOffset(), staticMetaObject.propertyCount());
}
