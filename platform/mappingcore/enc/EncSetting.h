#pragma once

// A stored chart display setting: getter name() and setter Setter(value) over m_values.name. The core keeps
// these for the process and draws nothing from them beyond the stand-in's drawing.
#define QGV_ENC_SETTING(Type, name, Setter)                                                                  \
    Type name() const                                                                                        \
    {                                                                                                        \
        return m_values.name;                                                                                \
    }                                                                                                        \
    void Setter(Type value)                                                                                  \
    {                                                                                                        \
        m_values.name = value;                                                                               \
    }
