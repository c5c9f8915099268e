#pragma once

// A stored chart display setting: getter name() and setter Setter(value) over m_values.name. A change emits
// the class's settingChanged(), so that the chart layers redraw.
#define QGV_ENC_SETTING(Type, name, Setter)                                                                  \
    Type name() const                                                                                        \
    {                                                                                                        \
        return m_values.name;                                                                                \
    }                                                                                                        \
    void Setter(Type value)                                                                                  \
    {                                                                                                        \
        if (m_values.name == value)                                                                          \
            return;                                                                                          \
        m_values.name = value;                                                                               \
        emit settingChanged();                                                                               \
    }
