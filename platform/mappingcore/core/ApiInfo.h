#pragma once

#include <QString>

namespace QGVImpl {

// Tells the core which API uses it; the core's runtime environment owns the object it is given.
class ApiInfo
{
public:
    virtual ~ApiInfo();
    virtual QString apiInfo() const = 0;
};

} // namespace QGVImpl
