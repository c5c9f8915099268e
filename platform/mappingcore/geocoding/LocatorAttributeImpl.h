#pragma once

#include "ObjectImpl.h"

namespace QGVImpl {

// One attribute a locator takes or gives. type is a field type of the core (6 double, 10 text, ...).
class LocatorAttributeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LocatorAttributeImpl(const QString &name, const QString &displayName, int type, bool required);
    ~LocatorAttributeImpl() override;

    QString name() const { return m_name; }
    QString displayName() const { return m_displayName; }
    int type() const { return m_type; }
    bool isRequired() const { return m_required; }

private:
    QString m_name;
    QString m_displayName;
    int m_type = 0;
    bool m_required = false;
};

} // namespace QGVImpl
