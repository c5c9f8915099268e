#pragma once

#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class EncDisplaySettingsImpl;

// The process-wide chart environment: where the chart symbol resources and converted chart data live,
// and the display settings. Made on first use and kept until the process ends. A resource path that
// names no folder is kept and reported through errorOccurred.
class EncEnvironmentSettingsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static EncEnvironmentSettingsImpl *instance();

    std::shared_ptr<EncDisplaySettingsImpl> displaySettings() const { return m_displaySettings; }
    QString resourcePath() const { return m_resourcePath; }
    void setResourcePath(const QString &path);
    QString sencDataPath() const { return m_sencDataPath; }
    void setSencDataPath(const QString &path) { m_sencDataPath = path; }

private:
    EncEnvironmentSettingsImpl();
    ~EncEnvironmentSettingsImpl() override;

    std::shared_ptr<EncDisplaySettingsImpl> m_displaySettings;
    QString m_resourcePath;
    QString m_sencDataPath;
};

} // namespace QGVImpl
