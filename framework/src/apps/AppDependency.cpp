/*
 * Ties a dependency entry to its folder in the data folder and to the data file that the folder's
 * description names. Built from a map, an object looks nothing up until folderPath() or dataPath()
 * is called, so itemInfo() is empty before that; built from a folder, it reads the description at
 * once. The lookup fills m_folder and m_itemInfo, which later calls reuse.
 */
#include "AppDependency.h"

#include "AppInfoList.h"
#include "EnumUtility.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"

#include <QDebug>

AppDependency::AppDependency(const QVariantMap &dependency, QObject *parent)
    : CorvalaObject(parent)
    , m_dependency(dependency)
    , m_itemId(dependency.value(QStringLiteral("itemId")).toString())
    , m_name(dependency.value(QStringLiteral("name")).toString())
{
    qDebug() << Q_FUNC_INFO << dependency;
    // An entry that holds just the item id "abc" gets the name "abc" too.
    if (m_name.isEmpty())
        m_name = m_itemId;
    m_valid = !m_itemId.isEmpty();
    // The id names the dependency's folder inside the data folder, so it must not lead out of it.
    if (m_valid && !FileUtility::isPlainFileName(m_itemId)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO
                                  << "Item id is not a plain file name, no folder:" << m_itemId;
        m_valid = false;
    }
}

AppDependency::AppDependency(const QString &folder, QObject *parent)
    : CorvalaObject(parent)
    , m_folder(folder)
{
    qDebug() << Q_FUNC_INFO << folder;
    readItemInfo();
}

QString AppDependency::typeString() const
{
    return EnumUtility::enumValueName(this, "DependencyType", m_type);
}

QString AppDependency::folderPath() const
{
    // QDir reports an empty path as ".", which here marks a folder not looked up yet. Once a real
    // path is stored, the list is not built again.
    if (m_folder.path() == QLatin1String(".")) {
        if (!m_itemId.isEmpty() && !FileUtility::isPlainFileName(m_itemId))
            return QString();
        // A short-lived list only to learn where the data folder is.
        const AppInfoList appInfoList;
        m_folder = QDir(appInfoList.folderDir(AppInfoList::Data).filePath(m_itemId));
        readItemInfo();
    }
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << m_folder;
    return m_folder.path();
}

QString AppDependency::dataPath() const
{
    // Called first for its effect as well: it fills m_folder and m_itemInfo, which the lines below
    // read.
    if (folderPath().isEmpty())
        return QString();
    const QString name = m_itemInfo.value(QStringLiteral("name")).toString();
    if (!name.isEmpty() && !FileUtility::isPlainFileName(name)) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "Data file name is not a plain file name:" << name;
        return QString();
    }
    return m_folder.filePath(name);
}

void AppDependency::readItemInfo() const
{
    m_itemInfo = JsonUtility::readFile(m_folder.filePath(QStringLiteral("iteminfo.json")));
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_itemInfo.value(QStringLiteral("title"));
}
