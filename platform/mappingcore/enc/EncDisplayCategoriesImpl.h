#pragma once

#include "EncSetting.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// Which display categories charts show. Defaults: base and standard display on, other display off.
class EncDisplayCategoriesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EncDisplayCategoriesImpl();
    ~EncDisplayCategoriesImpl() override;

    QGV_ENC_SETTING(bool, displayBase, setDisplayBase)
    QGV_ENC_SETTING(bool, otherDisplay, setOtherDisplay)
    QGV_ENC_SETTING(bool, standardDisplay, setStandardDisplay)

    void resetToDefaults()
    {
        m_values = Values();
        emit settingChanged();
    }

signals:
    void settingChanged();

private:
    struct Values
    {
        bool displayBase = true;
        bool otherDisplay = false;
        bool standardDisplay = true;
    };
    Values m_values;
};

} // namespace QGVImpl
