#pragma once

#include <QString>
#include <QVariant>

namespace QtWebViewPrivate {

// A script result as the platform's web view hands it over, in JSON text: objects become maps, arrays
// lists, numbers, strings and booleans themselves. JSON null (a result of null or undefined) and text
// that is no JSON value come back as the text itself.
QVariant javaScriptResultFromJson(const QString &result);

} // namespace QtWebViewPrivate
