// Popup text from outside (definitions' templates, formats and expression scripts) through the popup's
// substitution and formatting. Parts: the template, the expression script, a value as text; the first byte
// picks the formats and the expression's return type. A run that loops stops at the expression watchdog.
#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "FuzzSupport.h"
#include "PopupDefinitionImpl.h"
#include "PopupFieldImpl.h"
#include "PopupImpl.h"

#include <QDateTime>

#include <cstdint>

using namespace QGVImpl;

// Results are thrown away and nothing is compared: a run passes when no text, script or format
// makes the popup code crash or hang.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    const quint8 choice = size > 0 ? data[0] : 0;
    // The size test keeps size - 1 from wrapping round to a huge length on empty input.
    const QList<QByteArray> parts
        = FuzzSupport::parts(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0, 3);
    const QString text = QString::fromUtf8(parts.at(2));

    auto attributes = std::make_shared<AttributeListImpl>();
    bool number = false;
    const double real = text.toDouble(&number);
    // Text that does not parse still gives values: "12.5" sets pop to 0, area to 12.5 and when to
    // an invalid date, while "abc" leaves area without a value.
    attributes->coreSet({ { QStringLiteral("name"), text }, { QStringLiteral("pop"), text.toLongLong() },
        { QStringLiteral("area"), number ? QVariant(real) : QVariant() },
        { QStringLiteral("when"), QDateTime::fromString(text, Qt::ISODate) } });
    auto feature = std::make_shared<FeatureImpl>(nullptr, attributes, nullptr);

    auto definition = std::make_shared<PopupDefinitionImpl>();
    auto format = std::make_shared<PopupFieldFormatImpl>();
    // The settings share the bits of one byte. The date format runs from -1 to 16 and the decimal
    // places from -4 to 27, so negative values occur too: a byte of 255 gives 255 % 18 - 1 = 2 and
    // 31 - 4 = 27.
    format->setPopupDateFormat(int(choice % 18) - 1);
    format->setDecimalPlaces(int(choice >> 3) - 4);
    format->setUseThousandsSeparator(choice & 1);
    // The part after the colon in the last name has to match the name given to the expression
    // below.
    for (const char *name : { "name", "pop", "area", "when", "expression:x" }) {
        auto field = std::make_shared<PopupFieldImpl>();
        field->setFieldName(QString::fromLatin1(name));
        if (choice & 2)
            field->setFormat(format);
        definition->appendField(field);
    }
    auto expression = std::make_shared<PopupExpressionImpl>();
    expression->setName(QStringLiteral("x"));
    expression->setExpression(QString::fromUtf8(parts.at(1)));
    expression->setReturnType((choice >> 2) & 1);
    definition->appendExpression(expression);
    definition->setTitle(QString::fromUtf8(parts.at(0)));

    // The element and the definition must both be set before the title and the fields are asked
    // for.
    PopupImpl popup;
    popup.setGeoElement(feature);
    popup.setPopupDefinition(definition);
    popup.title();
    for (const auto &field : definition->fields())
        popup.formattedValue(field.get());
    // Formats the values directly, so the format is tried even when the fields were left without
    // it.
    for (const QVariant &value : { QVariant(text), QVariant(real), QVariant(text.toLongLong()),
             QVariant(QDateTime::fromString(text, Qt::ISODate)) })
        PopupImpl::formatValue(value, nullptr, format.get());
    return 0;
}
