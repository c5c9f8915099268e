/*
 * Keeps the text given at construction, which apiInfo() returns unchanged.
 */
#include "QmlApiInfo.h"

QmlApiInfo::QmlApiInfo(const QString &apiInfo)
    : m_apiInfo(apiInfo)
{ }

QmlApiInfo::~QmlApiInfo() = default;
