#include "AppDependency.h"

#include "AppInfoList.h"
#include "EnumUtility.h"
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
    if (m_name.isEmpty())
        m_name = m_itemId;
    m_valid = !m_itemId.isEmpty();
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
    if (m_folder.path() == QLatin1String(".")) {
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
    folderPath();
    return m_folder.filePath(m_itemInfo.value(QStringLiteral("name")).toString());
}

void AppDependency::readItemInfo() const
{
    m_itemInfo = JsonUtility::readFile(m_folder.filePath(QStringLiteral("iteminfo.json")));
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << m_itemInfo.value(QStringLiteral("title"));
}
