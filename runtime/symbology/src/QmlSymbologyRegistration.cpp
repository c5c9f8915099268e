#include "QmlSymbologyRegistration.h"

#include "QmlClassBreak.h"
#include "QmlClassBreakListModel.h"
#include "QmlClassBreaksRenderer.h"
#include "QmlRegistration.h"
#include "QmlTextSymbol.h"
#include "QmlUniqueValue.h"
#include "QmlUniqueValueListModel.h"
#include "QmlUniqueValueRenderer.h"

void QmlSymbologyRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    R::creatable<QmlTextSymbol>(uri, 0, "TextSymbol");

    R::creatable<QmlUniqueValue>(uri, 0, "UniqueValue");
    R::creatable<QmlUniqueValueRenderer>(uri, 0, "UniqueValueRenderer");
    R::creatable<QmlClassBreak>(uri, 0, "ClassBreak");
    R::creatable<QmlClassBreaksRenderer>(uri, 0, "ClassBreaksRenderer");
    R::creatable<QmlClassBreaksRenderer, 2>(uri, 2, "ClassBreaksRenderer");
    R::uncreatable<QmlUniqueValueListModel>(uri, 0, "UniqueValueListModel");
    R::uncreatable<QmlClassBreakListModel>(uri, 0, "ClassBreakListModel");
}
