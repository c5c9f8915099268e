/*
 * Controls Qt logging filters and writes an object's details to the debug log. The filters come
 * either from two switches, mirrored as properties of the application object, or from the "rules"
 * section of a qtlogging.ini file. Both ways end in QLoggingCategory::setFilterRules(), which
 * replaces the rules set before, so the later call wins. The dump methods only read the object.
 */
#include "DebugUtility.h"

#include "FrameworkLogging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMetaProperty>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace {

// The prefixes serve both as the exact names that setAllEnabled() compares and as the start of its
// filter patterns.
const char kRuntimePrefix[] = "Terrik.Runtime";
const char kExtrasPrefix[] = "Terrik.Extras";
const char kRuntimeProperty[] = "Terrik.Runtime.loggingEnabled";
const char kExtrasProperty[] = "Terrik.Extras.loggingEnabled";

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A switch follows its application-object property only when that property is set and boolean-like.
void readSwitch(const QObject *app, const char *name, bool &value)
{
    // An unset property gives an invalid QVariant, and the switch then keeps its former value.
    // Convertible types count as well, so the string "false" turns it off.
    const QVariant stored = app->property(name);
    if (stored.isValid() && stored.canConvert<bool>())
        value = stored.toBool();
}

// Later filter rules win over earlier ones, so the rules keep the order in which the file lists them;
// QSettings hands its keys out sorted.
QStringList keysInFileOrder(const QString &fileName, QStringList keys)
{
    QFile file(fileName);
    // Without the file's text the sorted order is the best available, and no rule is lost.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;

    QStringList ordered;
    bool inRules = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inRules = line.compare(QLatin1String("[rules]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inRules || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Taking each key out of the list as it is found means a key listed twice is placed once,
        // at its first line. Comment lines drop out here because they match no key.
        if (keys.removeOne(key))
            ordered.append(key);
    }
    // Keys that the scan did not match, such as those written with escapes in the file, go last
    // instead of being dropped.
    return ordered + keys;
}

} // namespace

// Stores the new state in the matching property, then reads both back, so a switch set directly on
// the application object is honoured too. A prefix other than the two known ones changes neither
// property, but the rules are still rebuilt. With only the first switch on, they are
// "Terrik.Runtime*=true", "Terrik.Extras*=false" and "*.critical=true", the last of which wins
// because it comes last.
void DebugUtility::setAllEnabled(const QString &prefix, bool enabled)
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (prefix == QLatin1String(kRuntimePrefix))
            app->setProperty(kRuntimeProperty, enabled);
        else if (prefix == QLatin1String(kExtrasPrefix))
            app->setProperty(kExtrasProperty, enabled);

        readSwitch(app, kRuntimeProperty, m_runtimeEnabled);
        readSwitch(app, kExtrasProperty, m_extrasEnabled);
    }

    // Critical messages stay on whatever the switches say.
    QLoggingCategory::setFilterRules(QLatin1String(kRuntimePrefix)
        + QStringLiteral("*=%1\n").arg(boolText(m_runtimeEnabled)) + QLatin1String(kExtrasPrefix)
        + QStringLiteral("*=%1\n").arg(boolText(m_extrasEnabled)) + QStringLiteral("*.critical=true"));
}

void DebugUtility::loadLoggingFilterRules(const QString &prefix)
{
    const QString fileName = QStandardPaths::locate(
        QStandardPaths::GenericConfigLocation, QStringLiteral("QtProject/qtlogging.ini"));
    if (fileName.isEmpty())
        return;

    QSettings settings(fileName, QSettings::IniFormat);
    // The group must stay open until the values are read, since both the keys and the lookups are
    // relative to it.
    settings.beginGroup(QStringLiteral("rules"));
    QStringList rules;
    const QStringList keys = keysInFileOrder(fileName, settings.childKeys());
    for (const QString &key : keys) {
        // The prefix may occur anywhere in the key and in any case; an empty prefix selects every
        // rule.
        if (key.contains(prefix, Qt::CaseInsensitive))
            rules.append(key + QStringLiteral(" = ") + settings.value(key).toString());
    }
    settings.endGroup();

    // Setting an empty text would wipe the rules already in force, so they are left alone.
    if (rules.isEmpty())
        return;

    QLoggingCategory::setFilterRules(rules.join(QLatin1Char('\n')));
}

// Goes one level up, to the direct parent, and handles a null object by logging that fact.
void DebugUtility::dumpObject(const QString &label, const QObject *object)
{
    if (!object) {
        qCDebug(CATEGORY_UTILITY) << qUtf8Printable(label) << "NULL object";
        return;
    }

    qCDebug(CATEGORY_UTILITY) << qUtf8Printable(label) << "objectName:" << object->objectName();
    qCDebug(CATEGORY_UTILITY) << qUtf8Printable(label) << "className:" << object->metaObject()->className();
    if (const QObject *parent = object->parent()) {
        qCDebug(CATEGORY_UTILITY) << qUtf8Printable(label) << "parent->objectName:" << parent->objectName();
        qCDebug(CATEGORY_UTILITY) << qUtf8Printable(label)
                                  << "parent->className:" << parent->metaObject()->className();
    } else {
        qCDebug(CATEGORY_UTILITY) << qUtf8Printable(label) << "NULL parent object";
    }

    dumpProperties(object);
    dumpDynamicProperties(object);
}

void DebugUtility::dumpProperties(const QObject *object)
{
    if (!object)
        return;

    const QMetaObject *metaObject = object->metaObject();
    qCDebug(CATEGORY_UTILITY) << "Properties:" << metaObject->className();
    // Starts at 0, so properties inherited from base classes are listed as well.
    for (int i = 0; i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        // qCDebug skips its arguments while the category is off, so the property getters run only
        // when the output is wanted.
        qCDebug(CATEGORY_UTILITY).nospace() << "  " << property.name() << " = " << property.read(object);
    }
}

// Covers properties added at run time with setProperty(), which the meta-object loop above cannot
// see.
void DebugUtility::dumpDynamicProperties(const QObject *object)
{
    if (!object)
        return;

    const QList<QByteArray> names = object->dynamicPropertyNames();
    if (names.isEmpty())
        return;

    qCDebug(CATEGORY_UTILITY) << "Dynamic properties:" << object->objectName()
                              << object->metaObject()->className();
    for (const QByteArray &name : names)
        qCDebug(CATEGORY_UTILITY).nospace() << "  " << name << " = " << object->property(name.constData());
}
