#pragma once

// A plain value of a network analysis object of the core: a getter, a setter that stores, and the member
// with its default. The objects hold values and nothing else; the task and the solver fill the results.
#define QGV_NETWORK_VALUE(Type, getter, setter, initial)                                                     \
    QGV_NETWORK_VALUE_THEN(Type, getter, setter, initial, )

// The same, with a statement the setter runs after storing.
#define QGV_NETWORK_VALUE_THEN(Type, getter, setter, initial, afterSet)                                      \
public:                                                                                                      \
    Type getter() const                                                                                      \
    {                                                                                                        \
        return m_##getter;                                                                                   \
    }                                                                                                        \
    void setter(const Type &value)                                                                           \
    {                                                                                                        \
        m_##getter = value;                                                                                  \
        afterSet                                                                                             \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##getter = initial;
