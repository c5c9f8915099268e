// Label definitions from outside (a service's or a map document's label JSON) and their expressions. Parts:
// an expression, an attribute value, a whole definition; the first byte picks the expression's form. The
// expression's text must be its parts joined, and a definition must draw its labels without fault.
#include "FuzzSupport.h"
#include "LabelDefinitionImpl.h"
#include "LabelExpression.h"
#include "LabelMaker.h"
#include "SwatchPainting.h"
#include "TextLabels.h"

#include <QImage>
#include <QPainter>

#include <cstdint>

using namespace QGVImpl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize(true);
    const quint8 choice = size > 0 ? data[0] : 0;
    const QList<QByteArray> parts
        = FuzzSupport::parts(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0, 3);
    const QString source = QString::fromUtf8(parts.at(0));
    const QString value = QString::fromUtf8(parts.at(1));

    const LabelExpression expression
        = (choice & 1) ? LabelExpression::fromClassic(source) : LabelExpression::fromScript(source);
    if (expression.isValid() == !expression.error().isEmpty())
        FuzzSupport::fail("validity and error disagree", source);
    const auto valueOf
        = [&value](const QString &field) { return field.isEmpty() ? QVariant() : QVariant(value); };
    QString joined;
    for (const auto &part : expression.parts())
        joined += part.field ? (part.text.isEmpty() ? QString() : value) : part.text;
    if (expression.isValid() && expression.text(valueOf) != joined)
        FuzzSupport::fail("the text is not the parts joined", source);
    if (!expression.isValid() && !expression.text(valueOf).isEmpty())
        FuzzSupport::fail("an invalid expression gave text", source);

    const auto definition = LabelDefinitionImpl::fromJson(QString::fromUtf8(parts.at(2)));
    if (!definition)
        return 0;
    if (LabelDefinitionImpl::fromJson(definition->toJson())->toJson() != definition->toJson())
        FuzzSupport::fail("the definition does not round-trip", definition->toJson());
    // Labels of a point, a line and an area, laid out and painted on a small image.
    LabelMaker maker({ definition }, (choice >> 1) * 1000.0);
    SwatchPainting::FittedGeometry point { { QPolygonF(QVector<QPointF> { QPointF(20, 20) }) }, false, true };
    SwatchPainting::FittedGeometry line {
        { QPolygonF(QVector<QPointF> { QPointF(0, 0), QPointF(40, 30), QPointF(60, 10) }) }, false, false
    };
    SwatchPainting::FittedGeometry area {
        { QPolygonF(QVector<QPointF> { QPointF(0, 0), QPointF(50, 0), QPointF(0, 50) }) }, true, false
    };
    for (const auto &geometry : { point, line, area })
        maker.add(geometry, valueOf, choice);
    maker.addText(value, definition->textStyle(), QPointF(5, 5));
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    TextLabels::paint(painter, { TextLabels::Layer { maker.take(), 1.0f } }, QRectF(0, 0, 64, 64));
    return 0;
}
