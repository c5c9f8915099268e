/*
 * Checks labels from the expression text to the painted pixels. LabelExpression and
 * LabelDefinitionImpl are read from the strings services send and queried with the fixed values of
 * attribute(). LabelMaker then takes definitions, a scale and geometries and hands over a
 * TextLabels with anchors, angles and styles. The overlap test skips the maker: it builds a
 * TextLabels by hand, paints it into an image and counts coloured pixels to see which labels were
 * drawn.
 */
#include "LabelDefinitionImpl.h"
#include "LabelExpression.h"
#include "LabelMaker.h"
#include "TextLabels.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::HorizontalAlignment;
using Qelvo::TerrikRuntime::VerticalAlignment;

namespace {

// Looks a field up as the expressions under test need it: without regard to case, which is why the
// map is walked instead of asked by key. An unknown field and the EMPTY field both give an invalid
// QVariant, so they can't be told apart.
QVariant attribute(const QString &field)
{
    // The values cover the kinds of output: text, a whole number, a fraction, a double without a
    // fraction that must print as "454", and a null. "POP 2" has a space, so a script can reach it
    // only in brackets.
    static const QVariantMap values { { QStringLiteral("NAME"), QStringLiteral("Oslo") },
        { QStringLiteral("POP"), 700000 }, { QStringLiteral("POP 2"), 1.5 },
        { QStringLiteral("AREA"), 454.0 }, { QStringLiteral("EMPTY"), QVariant() } };
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

// The pixels of a colour (near it) in an image, and their bounding box.
QRect inkOf(const QImage &image, QRgb colour, int *count = nullptr)
{
    // A null rectangle united with another gives the other, so the first match sets the box. If
    // nothing matches, the box stays null.
    QRect box;
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A channel may differ by up to 59, which lets in the slightly blended pixels at glyph
            // edges. Red text needs a red channel above 195 and green text one below 60, so no
            // pixel counts for both, and white counts for neither.
            if (qAbs(qRed(pixel) - qRed(colour)) < 60 && qAbs(qGreen(pixel) - qGreen(colour)) < 60
                && qAbs(qBlue(pixel) - qBlue(colour)) < 60) {
                box |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    }
    if (count)
        *count = found;
    return box;
}

std::shared_ptr<LabelDefinitionImpl> definition(const QString &json)
{
    return LabelDefinitionImpl::fromJson(json);
}

QImage painted(const QVector<TextLabels::Layer> &layers)
{
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be filled before painting or leftover pixels
    // could count as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    TextLabels::paint(painter, layers, QRectF(0, 0, 200, 100));
    return image;
}

} // namespace

// Label expressions and definitions as services write them, and the labels laid out from them.
class tst_Labels : public QObject
{
    Q_OBJECT

private slots:
    void expressionForms_data();
    void expressionForms();
    void definitionReadsServiceForms_data();
    void definitionReadsServiceForms();
    void placements_data();
    void placements();
    void overlappingLabelsDrawOnce_data();
    void overlappingLabelsDrawOnce();
    void unreadableDefinitionLabelsNothing();
};

void tst_Labels::expressionForms_data()
{
    QTest::addColumn<bool>("classic");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    // Script expressions are a small subset: $feature fields and quoted literals joined by plus.
    // Whatever goes beyond that makes the whole expression invalid instead of being partly
    // evaluated.
    QTest::newRow("script field") << false << "$feature.NAME" << true << "Oslo";
    QTest::newRow("script field in any case") << false << "$feature.name" << true << "Oslo";
    QTest::newRow("script join") << false << "$feature.NAME + ' (' + $feature.POP + \")\"" << true
                                 << "Oslo (700000)";
    // The double 454.0 prints without a decimal point, and 1.5 keeps its fraction.
    QTest::newRow("script bracket and number")
        << false << "$feature[\"POP 2\"] + ' / ' + $feature.AREA" << true << "1.5 / 454";
    // After C++ unescaping the script holds a backslash before the quote, which keeps the literal
    // open: 'it\'s ' reads as "it's ".
    QTest::newRow("script escape") << false << "'it\\'s ' + $feature.NAME" << true << "it's Oslo";
    // Null and missing fields join as empty text, so only the x is left. They don't make the
    // expression invalid.
    QTest::newRow("script null and missing")
        << false << "$feature.EMPTY + $feature.NOPE + 'x'" << true << "x";
    QTest::newRow("script spaces") << false << "  $feature.NAME   +   '!'  " << true << "Oslo!";
    QTest::newRow("script function") << false << "Upper($feature.NAME)" << false << "";
    QTest::newRow("script other variable") << false << "$layer.NAME" << false << "";
    QTest::newRow("script dangling plus") << false << "$feature.NAME +" << false << "";
    QTest::newRow("script open literal") << false << "'open" << false << "";
    // Plus only joins fields and quoted text; a bare number is refused, not added or converted.
    QTest::newRow("script number literal") << false << "$feature.NAME + 1" << false << "";
    QTest::newRow("script empty") << false << "" << false << "";
    QTest::newRow("script no field") << false << "$feature." << false << "";
    // Classic expressions put fields in square brackets and join with the word CONCAT in any case.
    // The two forms don't mix: plus and $feature are refused here.
    QTest::newRow("classic field") << true << "[NAME]" << true << "Oslo";
    QTest::newRow("classic join") << true << "[NAME] CONCAT \" \" CONCAT [POP 2]" << true << "Oslo 1.5";
    QTest::newRow("classic any case, single quotes")
        << true << "[NAME] concat ': ' Concat [POP]" << true << "Oslo: 700000";
    // Inside a classic literal a doubled quote stands for one quote character, so ""hi"" comes out
    // as "hi" in quotes.
    QTest::newRow("classic doubled quote")
        << true << "\"say \"\"hi\"\" \" CONCAT [NAME]" << true << "say \"hi\" Oslo";
    QTest::newRow("classic plus") << true << "[NAME] + [POP]" << false << "";
    QTest::newRow("classic open bracket") << true << "[NAME" << false << "";
    QTest::newRow("classic empty field") << true << "[ ]" << false << "";
    QTest::newRow("classic script form") << true << "$feature.NAME" << false << "";
    // One character above the limit is already refused.
    QTest::newRow("too long") << false << QString(LabelExpression::MaximumLength + 1, QLatin1Char('\''))
                              << false << "";
}

void tst_Labels::expressionForms()
{
    QFETCH(bool, classic);
    QFETCH(QString, expression);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    const LabelExpression read
        = classic ? LabelExpression::fromClassic(expression) : LabelExpression::fromScript(expression);
    // An invalid expression must give a reason, and a valid one must leave it empty. text() may be
    // called in either case and returns an empty string for an invalid expression.
    QCOMPARE(read.isValid(), valid);
    QCOMPARE(read.error().isEmpty(), valid);
    QCOMPARE(read.text(attribute), text);
}

void tst_Labels::definitionReadsServiceForms_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("halo");
    // Both expressions are present and the script one is used: "Oslo", not 700000. The font size
    // is in points and becomes pixels at 96 per inch: 12 * 96 / 72 = 16. The fourth colour number
    // is the alpha, and a colour of three numbers is opaque.
    QTest::newRow("script wins over classic, services' symbol")
        << "{\"labelExpressionInfo\":{\"expression\":\"$feature.NAME\"},\"labelExpression\":\"[POP]\","
           "\"symbol\":{\"type\":\"esriTS\",\"color\":[255,0,0,128],\"haloColor\":[0,0,255],\"haloSize\":1.5,"
           "\"font\":{\"family\":\"DejaVu Sans\",\"size\":12,\"weight\":\"bold\"}}}"
        << "Oslo" << QColor(255, 0, 0, 128) << 16 << true << QColor(0, 0, 255);
    // The text colour has its alpha first, so #ff00ff00 is opaque green. Here the size is taken as
    // pixels without conversion, and fontWeight 0 means bold. Without a halo the halo colour is an
    // invalid QColor.
    QTest::newRow("classic, the core's symbol")
        << "{\"labelExpression\":\"[POP]\",\"symbol\":{\"type\":\"textSymbol\",\"color\":\"#ff00ff00\","
           "\"size\":20,\"fontWeight\":0}}"
        << "700000" << QColor(0, 255, 0) << 20 << true << QColor();
    QTest::newRow("no symbol: black") << "{\"labelExpression\":\"[NAME]\"}"
                                      << "Oslo" << QColor(Qt::black) << 13 << false << QColor();
    // The marker symbol's red must not leak into the text: a symbol that is no text symbol counts
    // as none, and the defaults of black and 13 pixels apply.
    QTest::newRow("a symbol of another kind: black")
        << "{\"labelExpression\":\"[NAME]\",\"symbol\":{\"type\":\"esriSMS\",\"color\":[255,0,0,255]}}"
        << "Oslo" << QColor(Qt::black) << 13 << false << QColor();
    // A colour that is given but unreadable results in an invalid QColor and not in the black used
    // when there is no symbol. The size and weight still have their defaults.
    QTest::newRow("colour that does not read: none")
        << "{\"labelExpression\":\"[NAME]\",\"symbol\":{\"type\":\"esriTS\",\"color\":[\"red\",1,2]}}"
        << "Oslo" << QColor() << 13 << false << QColor();
}

void tst_Labels::definitionReadsServiceForms()
{
    QFETCH(QString, json);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, halo);
    const auto read = definition(json);
    // The definition is a shared pointer that is used right below, so a null must end the test
    // here.
    QVERIFY(read);
    QCOMPARE(read->expression().text(attribute), text);
    const TextStyle style = read->textStyle();
    QCOMPARE(style.color, color);
    QCOMPARE(style.font.pixelSize(), pixelSize);
    QCOMPARE(style.font.bold(), bold);
    QCOMPARE(style.haloColor, halo);
    // The JSON stays as it came.
    QCOMPARE(read->toJson(), definition(json)->toJson());
}

void tst_Labels::placements_data()
{
    QTest::addColumn<QString>("placement");
    QTest::addColumn<bool>("points");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    // The alignments go through the table as int, so the enum types needn't be registered with
    // Qt's meta type system.
    const int centre = int(HorizontalAlignment::HorizontalAlignmentCenter);
    const int left = int(HorizontalAlignment::HorizontalAlignmentLeft);
    const int right = int(HorizontalAlignment::HorizontalAlignmentRight);
    const int bottom = int(VerticalAlignment::VerticalAlignmentBottom);
    const int middle = int(VerticalAlignment::VerticalAlignmentMiddle);
    const int top = int(VerticalAlignment::VerticalAlignmentTop);
    // The point at (100, 50) with a 10-DIP marker: the label 5 + 2 DIPs off it.
    QTest::newRow("point above right") << "esriServerPointLabelPlacementAboveRight" << true << false
                                       << QPointF(107, 43) << 0.0 << left << bottom;
    // Y grows downwards, so below left is (100 - 7, 50 + 7). The text is aligned right and top
    // there, which makes it grow away from the marker; above right mirrors this with left and
    // bottom.
    QTest::newRow("point below left") << "esriServerPointLabelPlacementBelowLeft" << true << false
                                      << QPointF(93, 57) << 0.0 << right << top;
    QTest::newRow("point centre") << "esriServerPointLabelPlacementCenterCenter" << true << false
                                  << QPointF(100, 50) << 0.0 << centre << middle;
    QTest::newRow("point short right")
        << "right" << true << false << QPointF(107, 50) << 0.0 << left << middle;
    // An empty placement acts as above: x stays at 100 and y moves up by 7 to 43.
    QTest::newRow("point default: above")
        << "" << true << false << QPointF(100, 43) << 0.0 << centre << bottom;
    // The line from (0, 0) down to (100, 100): its middle, turned 45 degrees, 2 DIPs above it.
    QTest::newRow("line above along")
        << "esriServerLinePlacementAboveAlong" << false << false
        << QPointF(50 + std::sqrt(2.0), 50 - std::sqrt(2.0)) << 45.0 << centre << bottom;
    // Without "above" the anchor lies on the line itself, and the text is centred on it
    // vertically.
    QTest::newRow("line centre along") << "esriServerLinePlacementCenterAlong" << false << false
                                       << QPointF(50, 50) << 45.0 << centre << middle;
    // The anchor is the first vertex, and left alignment lets the text run from there into the
    // line.
    QTest::newRow("line start") << "esriServerLinePlacementCenterStart" << false << false << QPointF(0, 0)
                                << 45.0 << left << middle;
    // The short form doesn't follow the line: same middle point, but the angle is 0.
    QTest::newRow("line horizontal") << "center" << false << false << QPointF(50, 50) << 0.0 << centre
                                     << middle;
    // The square (0, 0)-(100, 100): its centre.
    QTest::newRow("polygon") << "esriServerPolygonPlacementAlwaysHorizontal" << false << true
                             << QPointF(50, 50) << 0.0 << centre << middle;
}

void tst_Labels::placements()
{
    QFETCH(QString, placement);
    QFETCH(bool, points);
    QFETCH(bool, closed);
    QFETCH(QPointF, anchor);
    QFETCH(qreal, angle);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    // The placement is put into the JSON as it is, so the test also covers reading it. The
    // definition sets no scale limits, so the scale of 1000 doesn't hide the label.
    LabelMaker maker(
        { definition(
            QStringLiteral("{\"labelExpression\":\"[NAME]\",\"labelPlacement\":\"%1\"}").arg(placement)) },
        1000.0);
    SwatchPainting::FittedGeometry parts;
    parts.points = points;
    // The flag is what makes a ring of the part: the square below lists four corners and doesn't
    // repeat the first.
    parts.closed = closed;
    if (points)
        parts.parts = { QPolygonF(QVector<QPointF> { QPointF(100, 50) }) };
    else if (closed)
        parts.parts = { QPolygonF(
            QVector<QPointF> { QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100) }) };
    else
        parts.parts = { QPolygonF(QVector<QPointF> { QPointF(0, 0), QPointF(100, 100) }) };
    // The marker is 10 DIPs across and half of it moves a point label. It is passed for lines and
    // polygons too, yet their anchors don't shift by it: the label above the line is only 2 DIPs
    // off.
    maker.add(parts, attribute, 10);
    const auto labels = maker.take();
    QVERIFY(labels);
    QCOMPARE(labels->labels.size(), 1);
    const TextLabels::Label &label = labels->labels.first();
    QCOMPARE(label.text, QStringLiteral("Oslo"));
    // The label above the diagonal sits 2 DIPs along the line's normal, that is (1.414...,
    // -1.414...), which isn't exact in floating point, so the distance is checked against a small
    // tolerance.
    QVERIFY2(QLineF(label.anchor, anchor).length() < 1e-6,
        qPrintable(QStringLiteral("%1, %2").arg(label.anchor.x()).arg(label.anchor.y())));
    // QCOMPARE compares doubles relatively, so a row expecting 0 passes only with an exact 0.
    QCOMPARE(label.angle, angle);
    // Alignment belongs to the style and not to the label, so it is looked up through the label's
    // style index.
    QCOMPARE(int(labels->styles.at(label.style).horizontalAlignment), horizontal);
    QCOMPARE(int(labels->styles.at(label.style).verticalAlignment), vertical);
}

void tst_Labels::overlappingLabelsDrawOnce_data()
{
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("redDrawn");
    QTest::addColumn<bool>("greenDrawn");
    QTest::newRow("apart") << QPointF(150, 70) << false << true << true;
    // The second anchor is only 5 right and 4 below the first, well within a text of 16 pixels
    // height. The later label is left out altogether, not clipped.
    QTest::newRow("overlapping: the first") << QPointF(55, 34) << false << true << false;
    // A text that is always drawn goes first; the other then keeps clear of it.
    QTest::newRow("overlapping a symbol's text") << QPointF(55, 34) << true << false << true;
}

void tst_Labels::overlappingLabelsDrawOnce()
{
    QFETCH(QPointF, second);
    QFETCH(bool, always);
    QFETCH(bool, redDrawn);
    QFETCH(bool, greenDrawn);
    // Red text at (50, 30) first, then green text.
    auto labels = std::make_shared<TextLabels>();
    TextStyle red;
    red.font.setPixelSize(16);
    red.color = Qt::red;
    // Green is a copy of red and differs in colour alone, so both texts take up the same amount of
    // space.
    TextStyle green = red;
    green.color = QColor(0, 160, 0);
    labels->styles = { red, green };
    // The values are the text, the index into styles, the anchor, the angle and whether the label
    // is drawn regardless of overlap. The red one never has that last right, so it gives way when
    // the green one does.
    labels->labels.append({ QStringLiteral("WWWW"), 0, QPointF(50, 30), 0, false });
    labels->labels.append({ QStringLiteral("WWWW"), 1, second, 0, always });
    const QImage image = painted({ TextLabels::Layer { labels, 1.0f } });
    int redInk = 0;
    int greenInk = 0;
    inkOf(image, qRgb(255, 0, 0), &redInk);
    inkOf(image, qRgb(0, 160, 0), &greenInk);
    // More than 20 matching pixels count as drawn, so a few stray ones don't pass for a label.
    QCOMPARE(redInk > 20, redDrawn);
    QCOMPARE(greenInk > 20, greenDrawn);
}

void tst_Labels::unreadableDefinitionLabelsNothing()
{
    // The definition is well-formed JSON, but its function call is outside the supported script
    // subset, so its expression is invalid.
    const auto unreadable
        = definition(QStringLiteral("{\"labelExpressionInfo\":{\"expression\":\"Upper($feature.NAME)\"}}"));
    // The minScale is a denominator: at 1000 the definition applies, at 10000 the map is zoomed
    // out too far.
    const auto readable = definition(QStringLiteral("{\"labelExpression\":\"[NAME]\",\"minScale\":5000}"));
    SwatchPainting::FittedGeometry point { { QPolygonF(QVector<QPointF> { QPointF(10, 10) }) }, false, true };
    // One warning for the definition, however often it is drawn.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("A label definition labels nothing")));
    // The expected message has to be registered before the loop, and the test fails if it never
    // comes. The passes share the same definition objects but build a new maker, so a note that
    // the warning was given can't be kept in the maker.
    for (int frame = 0; frame < 3; ++frame) {
        LabelMaker maker({ unreadable, readable }, 1000.0);
        maker.add(point, attribute, 0);
        const auto labels = maker.take();
        QVERIFY(labels);
        // The single label comes from the readable definition; the unreadable one beside it adds
        // nothing and doesn't stop it.
        QCOMPARE(labels->labels.size(), 1);
    }
    // Beyond the smallest scale, nothing.
    LabelMaker zoomedOut({ unreadable, readable }, 10000.0);
    // Asked before a geometry is added, so the answer depends on the definitions alone: one is
    // unreadable and the other is out of its scale range.
    QVERIFY(zoomedOut.isEmpty());
    zoomedOut.add(point, attribute, 0);
    // A maker without labels returns a null pointer and not an empty TextLabels, so callers have
    // to check the result of take() before using it.
    QVERIFY(!zoomedOut.take());
}

// As the test class lives in this source file, its moc output must be included after the class for
// the meta object to be defined.
QTEST_MAIN(tst_Labels)
#include "tst_labels.moc"
