/*
 * Turns the bytes of a KML document into a tree of nodes plus the list of icon URLs they use, or
 * into an error message. The reader makes one forward pass over the XML: features are built
 * recursively, while styles, style maps and schemas are collected in tables by id. Styles are
 * applied after the pass, so a feature may name a style that is defined further down. Bounds on
 * nesting and node count, like XML errors, make the loops unwind, and the roots read so far are
 * then dropped. Relative references are resolved against the base URL given to read().
 */
#include "KmlReader.h"

#include "AttributeListImpl.h"
#include "GeometryImpl.h"
#include "KmlGeometryImpl.h"
#include "KmlGroundOverlayImpl.h"
#include "KmlNetworkLinkImpl.h"
#include "KmlNodeImpl.h"
#include "KmlPlacemarkImpl.h"
#include "KmlScreenOverlayImpl.h"
#include "KmlViewpointImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "XmlEntityBound.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::KmlAltitudeMode;
using Qelvo::TerrikRuntime::KmlGeometryType;
using Qelvo::TerrikRuntime::KmlListItemType;
using Qelvo::TerrikRuntime::KmlNodeType;

namespace {

// The style groups of one or more Style elements. A has-flag says that the group's element was
// present, even if it was empty; the values beside it then count as a whole, with defaults for
// what the element left out.
struct KmlStyle
{
    bool hasIcon = false;
    QString iconHref;
    QColor iconColor = Qt::white;
    bool hasBalloon = false;
    QString balloonText;
    QColor balloonColor = Qt::white;
    double iconScale = 1.0;
    bool hasList = false;
    KmlListItemType listItemType = KmlListItemType::KmlListItemTypeCheck;
    bool hasLine = false;
    bool hasPoly = false;
    KmlNodeImpl::DrawStyle draw;

    // Takes over whole groups, not single values: where the other style has a line group, both its
    // colour and its width replace the ones here, and groups it lacks stay untouched. Whatever is
    // merged last wins, so applyStyles() merges the shared style first and the inline one after
    // it.
    void mergeFrom(const KmlStyle &other)
    {
        if (other.hasIcon) {
            hasIcon = true;
            iconHref = other.iconHref;
            iconColor = other.iconColor;
            iconScale = other.iconScale;
        }
        if (other.hasLine) {
            hasLine = true;
            draw.lineColor = other.draw.lineColor;
            draw.lineWidth = other.draw.lineWidth;
        }
        if (other.hasPoly) {
            hasPoly = true;
            draw.polyColor = other.draw.polyColor;
            draw.fill = other.draw.fill;
            draw.outline = other.draw.outline;
        }
        if (other.hasBalloon) {
            hasBalloon = true;
            balloonText = other.balloonText;
            balloonColor = other.balloonColor;
        }
        if (other.hasList) {
            hasList = true;
            listItemType = other.listItemType;
        }
    }
};

// What a feature asked for in styles, kept until the whole document is read. It shares ownership
// of the node, and applyStyles() writes the result into that same node of the tree.
struct KmlPendingStyle
{
    std::shared_ptr<KmlNodeImpl> node;
    QString styleUrl;
    KmlStyle inlineStyle;
    bool hasInline = false;
};

// aabbggrr, as KML writes colours.
QColor kmlColor(const QString &text)
{
    const QString hex = text.trimmed();
    bool ok = false;
    const quint32 value = hex.toUInt(&ok, 16);
    // Exactly eight digits are required, so "ff0000" without an alpha part gives white.
    if (!ok || hex.size() != 8)
        return QColor(Qt::white);
    // The lowest byte is red: "7f00ff80" gives red 128, green 255, blue 0 and alpha 127.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff), int(value >> 24));
}

// A number of a style: the fallback where it is no finite number of at least the minimum.
double kmlNumber(const QString &text, double fallback, double minimum)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= minimum ? value : fallback;
}

// Case matters here: "TRUE" reads as false, as do empty text and other numbers.
bool kmlBool(const QString &text)
{
    const QString value = text.trimmed();
    return value == QLatin1String("1") || value == QLatin1String("true");
}

// Sea floor heights are handled as heights above ground. Unknown or empty text, and the clamping
// modes, end as clamp to ground, which is also the default of the callers.
KmlAltitudeMode kmlAltitudeMode(const QString &text)
{
    const QString mode = text.trimmed();
    if (mode == QLatin1String("relativeToGround") || mode == QLatin1String("relativeToSeaFloor"))
        return KmlAltitudeMode::KmlAltitudeModeRelativeToGround;
    if (mode == QLatin1String("absolute"))
        return KmlAltitudeMode::KmlAltitudeModeAbsolute;
    return KmlAltitudeMode::KmlAltitudeModeClampToGround;
}

// xsd:dateTime, date, gYearMonth or gYear.
QDateTime kmlTime(const QString &text)
{
    const QString value = text.trimmed();
    QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
    // A time without a zone comes back as local time; its clock reading is kept and relabelled as
    // UTC, so the result does not depend on the machine's time zone. "2020-05-01T12:00:00" becomes
    // 12:00 UTC, while a time with an offset keeps that offset.
    if (time.isValid())
        return time.timeSpec() == Qt::LocalTime ? QDateTime(time.date(), time.time(), Qt::UTC) : time;
    // Parts a format lacks start at one: "2020-05" gives 1 May 2020 and "2020" gives 1 January
    // 2020, both at midnight UTC. Text that fits none of the formats yields an invalid time.
    for (const char *format : { "yyyy-MM-dd", "yyyy-MM", "yyyy" }) {
        const QDate date = QDate::fromString(value, QLatin1String(format));
        if (date.isValid())
            return QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    return QDateTime();
}

// Converts a SimpleData text by the type its schema field declares. An undeclared or unknown type,
// or a number that does not parse, returns the text unchanged and untrimmed, so the value is still
// there for display.
QVariant kmlTypedValue(const QString &text, const QString &type)
{
    bool ok = false;
    if (type == QLatin1String("int") || type == QLatin1String("short") || type == QLatin1String("uint")
        || type == QLatin1String("ushort")) {
        // Read as 64 bits first, so that an unsigned value beyond the int range keeps its value:
        // "42" becomes an int, "3000000000" a 64-bit integer.
        const qlonglong value = text.trimmed().toLongLong(&ok);
        if (ok)
            return value >= INT_MIN && value <= INT_MAX ? QVariant(int(value)) : QVariant(value);
    } else if (type == QLatin1String("float") || type == QLatin1String("double")) {
        const double value = text.trimmed().toDouble(&ok);
        if (ok)
            return value;
    } else if (type == QLatin1String("bool")) {
        // Unlike the numeric types, a bool does not fall back to text: whatever is not "1" or
        // "true" in some letter case becomes false.
        const QString value = text.trimmed();
        return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return text;
}

// One pass over one document. The methods share the cursor m_xml and keep a contract: when
// nextChild() returns true, the cursor stands on a child's start element, and that child must be
// read to its end, by skip(), text() or a nextChild() loop of its own, before the parent's loop
// goes on. Otherwise the grandchildren would be taken for children. Attributes have to be fetched
// before the element is consumed. Names are compared without their namespace prefix.
class KmlParser
{
public:
    KmlParser(const QByteArray &kml, const QUrl &base)
        : m_xml(kml)
        , m_base(base)
    { }

    KmlDocumentContent run();

private:
    // Returns false so that callers can fail and return in one statement. The first message is
    // kept, since later ones would merely follow from it.
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }
    // Covers both the parser's own bounds and the XML reader's errors. The reading loops test it,
    // so a failure deep in the recursion ends them one after another without being passed up by
    // hand.
    bool failed() const { return !m_error.isEmpty() || m_xml.hasError(); }

    // Each start element read through here counts towards the nesting bound.
    bool nextChild();
    bool skip();
    QString text();
    // Counts one level down; the matching end element counts it back up in nextChild(), skip() or
    // text(). Because features and MultiGeometries are read recursively, this bound also limits
    // the call depth. A nesting of exactly the maximum still passes.
    bool enter()
    {
        if (++m_depth > KmlReader::MaximumDepth)
            return fail(
                QStringLiteral("KML elements nest deeper than %1 levels").arg(KmlReader::MaximumDepth));
        return true;
    }

    std::shared_ptr<KmlNodeImpl> feature(const std::shared_ptr<KmlNodeImpl> &parent);
    bool isFeature(const QStringRef &name) const;
    bool featureMember(const std::shared_ptr<KmlNodeImpl> &node, KmlPendingStyle &style);
    void containerChildren(const std::shared_ptr<KmlContainerImpl> &container, KmlPendingStyle &style);
    bool geometry(const QStringRef &name, QList<std::shared_ptr<KmlGeometryImpl>> &out, bool &multi);
    QVector<Vertex> coordinates(const QString &text) const;
    KmlStyle style();
    KmlScreenOverlayImpl::Vec2 vec2(const KmlScreenOverlayImpl::Vec2 &fallback);
    // An Icon's href resolved against the document; empty when it has none.
    QString iconHref();
    void styleMap(const QString &id);
    void schema();
    void extendedData(const std::shared_ptr<KmlPlacemarkImpl> &placemark);
    std::shared_ptr<KmlViewpointImpl> viewpoint(bool lookAt);
    void time(const std::shared_ptr<KmlNodeImpl> &node, bool span);
    void link(const std::shared_ptr<KmlNetworkLinkImpl> &link);
    void groundOverlay(const std::shared_ptr<KmlGroundOverlayImpl> &overlay, KmlPendingStyle &style);
    void linkControl();
    void applyStyles();

    QXmlStreamReader m_xml;
    QUrl m_base;
    QString m_error;
    // Open elements at the cursor, with the root as level 1.
    int m_depth = 0;
    // Features met in the whole document, not per container.
    int m_nodes = 0;
    // Shared styles by id, without the leading '#'.
    QHash<QString, KmlStyle> m_styles;
    // StyleMap id to the styleUrl of its normal pair, which keeps its leading '#' so that
    // applyStyles() can follow it like a feature's own styleUrl.
    QHash<QString, QString> m_styleMaps;
    // Schema id (and name) to its fields' types.
    QHash<QString, QHash<QString, QString>> m_schemas;
    // Filled as features end, so children stand before their container; the numbering of the icons
    // follows this order.
    QList<KmlPendingStyle> m_pending;
    KmlDocumentContent m_content;
};

bool KmlParser::nextChild()
{
    // Moves to the next child start element of the current element; false at its end.
    while (!m_xml.atEnd() && !failed()) {
        // Text, comments and other tokens between the children are passed over; a start or end
        // element decides the result.
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            return enter();
        if (token == QXmlStreamReader::EndElement) {
            // This end tag belongs to the parent, whose level was counted when it was entered.
            // After false the parent is fully consumed and its caller can move on to the next
            // sibling.
            --m_depth;
            return false;
        }
    }
    return false;
}

bool KmlParser::skip()
{
    // Skips the current element's content, still counting its nesting.
    int level = 1;
    // The level starts at 1 for the element the cursor is on. With one child inside, it runs 1, 2,
    // 1, 0 and the loop stops at the element's own end tag, leaving m_depth at the parent's level.
    while (level > 0 && !m_xml.atEnd() && !failed()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++level;
            if (!enter())
                return false;
        } else if (token == QXmlStreamReader::EndElement) {
            --level;
            --m_depth;
        }
    }
    return !failed();
}

QString KmlParser::text()
{
    // The element's text; HTML written without CDATA keeps its tags.
    QString result;
    int level = 1;
    while (level > 0 && !m_xml.atEnd() && !failed()) {
        const auto token = m_xml.readNext();
        // CDATA sections arrive as characters too, so both ways of writing a description give one
        // joined string.
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
            result += m_xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            ++level;
            if (!enter())
                break;
            result += QLatin1Char('<') + m_xml.qualifiedName();
            const auto attributes = m_xml.attributes();
            // The reader hands out attribute values already decoded; without escaping them again,
            // a quote inside a value would end the rebuilt attribute early.
            for (const auto &attribute : attributes)
                result += QStringLiteral(" %1=\"%2\"")
                              .arg(attribute.qualifiedName(), attribute.value().toString().toHtmlEscaped());
            result += QLatin1Char('>');
        } else if (token == QXmlStreamReader::EndElement) {
            --level;
            --m_depth;
            // The closing tag at level 0 is the element's own and not part of its text. An empty
            // element such as br is reported as a start and an end, so it comes back as an opening
            // and a closing tag.
            if (level > 0)
                result += QStringLiteral("</") + m_xml.qualifiedName() + QLatin1Char('>');
        }
    }
    return result;
}

// Reads the features first and applies the styles last. The result holds either a tree or an
// error: after a failure the roots are cleared and no styles are applied.
KmlDocumentContent KmlParser::run()
{
    // The root element (normally <kml>) holds the features and a NetworkLinkControl.
    while (!m_xml.atEnd() && !m_xml.readNextStartElement()) { }
    if (!m_xml.hasError() && m_xml.tokenType() == QXmlStreamReader::StartElement) {
        // The root was read without enter(), so its level is set by hand; without this the count
        // would drop below zero at the root's end tag.
        m_depth = 1;
        if (isFeature(m_xml.name())) {
            // A document without the <kml> wrapper: the element itself is the feature.
            if (auto node = feature(nullptr))
                m_content.roots.append(node);
        } else {
            while (nextChild()) {
                if (isFeature(m_xml.name())) {
                    if (auto node = feature(nullptr))
                        m_content.roots.append(node);
                } else if (m_xml.name() == QLatin1String("NetworkLinkControl")) {
                    linkControl();
                } else {
                    skip();
                }
            }
        }
    }
    // A message from fail() takes precedence. The position is added for XML errors alone, where it
    // tells the user what to look for in the document.
    if (m_xml.hasError() && m_error.isEmpty()) {
        m_error = m_xml.errorString();
        m_content.errorDetails
            = QStringLiteral("line %1, column %2").arg(m_xml.lineNumber()).arg(m_xml.columnNumber());
    }
    // An empty root element is no error: the last token is then its end tag, and the result simply
    // has no roots.
    if (m_error.isEmpty() && m_content.roots.isEmpty() && m_content.linkControlMessage.isEmpty()
        && m_xml.tokenType() == QXmlStreamReader::Invalid)
        m_error = QStringLiteral("The document holds no KML");
    if (!m_error.isEmpty()) {
        // The features that were complete before the failure go too, so a caller does not mistake
        // part of a document for the whole.
        m_content.roots.clear();
        m_content.error = m_error;
        return m_content;
    }
    // Has to wait until here, because a styleUrl may point to a style that comes later in the
    // document.
    applyStyles();
    return m_content;
}

bool KmlParser::isFeature(const QStringRef &name) const
{
    return name == QLatin1String("Document") || name == QLatin1String("Folder")
        || name == QLatin1String("Placemark") || name == QLatin1String("NetworkLink")
        || name == QLatin1String("GroundOverlay") || name == QLatin1String("ScreenOverlay")
        || name == QLatin1String("PhotoOverlay") || name == QLatin1String("Tour");
}

// Builds the node for the element at the cursor and consumes that element. Containers come back
// here through containerChildren(), which passes itself on as the parent. A null result means that
// the parse has failed, not that the feature was ignored.
std::shared_ptr<KmlNodeImpl> KmlParser::feature(const std::shared_ptr<KmlNodeImpl> &parent)
{
    if (++m_nodes > KmlReader::MaximumNodes) {
        fail(QStringLiteral("The KML document has more than %1 nodes").arg(KmlReader::MaximumNodes));
        return nullptr;
    }
    const QString kind = m_xml.name().toString();
    KmlPendingStyle style;
    std::shared_ptr<KmlNodeImpl> node;
    if (kind == QLatin1String("Document") || kind == QLatin1String("Folder")) {
        auto container = std::make_shared<KmlContainerImpl>(kind == QLatin1String("Document")
                ? KmlNodeType::KmlNodeTypeKmlDocument
                : KmlNodeType::KmlNodeTypeKmlFolder);
        container->setParentNode(parent);
        node = container;
        style.node = node;
        containerChildren(container, style);
    } else if (kind == QLatin1String("Placemark")) {
        auto placemark = std::make_shared<KmlPlacemarkImpl>();
        placemark->setParentNode(parent);
        node = placemark;
        style.node = node;
        // Geometries are gathered over the loop and handed over once, so the placemark's geometry
        // and extent are worked out from the complete list.
        QList<std::shared_ptr<KmlGeometryImpl>> geometries;
        bool multi = false;
        while (nextChild()) {
            const QStringRef name = m_xml.name();
            // The element is offered to one reader after another. geometry() and featureMember()
            // leave an element they do not know unread, so the next in line, and finally skip(),
            // still finds the cursor on its start.
            if (name == QLatin1String("ExtendedData"))
                extendedData(placemark);
            else if (!geometry(name, geometries, multi) && !featureMember(node, style))
                skip();
        }
        placemark->setGeometries(geometries, multi);
    } else if (kind == QLatin1String("NetworkLink")) {
        auto link = std::make_shared<KmlNetworkLinkImpl>();
        link->setParentNode(parent);
        node = link;
        style.node = node;
        while (nextChild()) {
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("Link") || name == QLatin1String("Url"))
                this->link(link);
            else if (name == QLatin1String("flyToView"))
                link->setLink(link->url(), link->refreshInterval(), text().trimmed() == QLatin1String("1"),
                    link->hasRefreshVisibility());
            else if (name == QLatin1String("refreshVisibility"))
                link->setLink(link->url(), link->refreshInterval(), link->canFlyToNode(),
                    text().trimmed() == QLatin1String("1"));
            else if (name == QLatin1String("open"))
                link->setOpen(text().trimmed() == QLatin1String("1"));
            else if (!featureMember(node, style))
                skip();
        }
    } else if (kind == QLatin1String("GroundOverlay")) {
        auto overlay = std::make_shared<KmlGroundOverlayImpl>();
        overlay->setParentNode(parent);
        node = overlay;
        style.node = node;
        groundOverlay(overlay, style);
    } else if (kind == QLatin1String("ScreenOverlay")) {
        auto overlay = std::make_shared<KmlScreenOverlayImpl>();
        overlay->setParentNode(parent);
        node = overlay;
        style.node = node;
        // Colour, draw order and placement are collected with defaults and set after the loop, so
        // an overlay without these elements still gets a complete look and placement.
        QColor color(Qt::white);
        int order = 0;
        KmlScreenOverlayImpl::Placement placement;
        while (nextChild()) {
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("color"))
                color = kmlColor(text());
            else if (name == QLatin1String("drawOrder"))
                order = text().trimmed().toInt();
            else if (name == QLatin1String("overlayXY"))
                placement.overlayXY = vec2(placement.overlayXY);
            else if (name == QLatin1String("screenXY"))
                placement.screenXY = vec2(placement.screenXY);
            else if (name == QLatin1String("size"))
                placement.size = vec2(placement.size);
            else if (name == QLatin1String("Icon"))
                overlay->setOverlayImageHref(iconHref());
            else if (!featureMember(node, style))
                skip();
        }
        overlay->setLook(color, order);
        overlay->setPlacement(placement);
    } else {
        node = std::make_shared<KmlNodeImpl>(kind == QLatin1String("Tour")
                ? KmlNodeType::KmlNodeTypeKmlTour
                : KmlNodeType::KmlNodeTypeKmlPhotoOverlay);
        node->setParentNode(parent);
        style.node = node;
        while (nextChild()) {
            // The Point is used for the node's extent alone; the geometry itself is not kept. A
            // Point without usable coordinates leaves the list empty and the extent unset.
            if (m_xml.name() == QLatin1String("Point")) {
                QList<std::shared_ptr<KmlGeometryImpl>> geometries;
                bool multi = false;
                geometry(m_xml.name(), geometries, multi);
                if (!geometries.isEmpty() && geometries.first()->geometry())
                    node->setExtent(geometries.first()->geometry()->extent());
            } else if (!featureMember(node, style)) {
                skip();
            }
        }
    }
    // The loops above also end on a failure, so the node may be half filled and must not reach the
    // tree.
    if (failed())
        return nullptr;
    // Most placemarks name no style: nothing to apply later.
    if (!style.styleUrl.isEmpty() || style.hasInline)
        m_pending.append(style);
    return node;
}

// Reads a Document's or Folder's children in document order. The container's own members are
// recognised here as well, with their style requests going into the pending style that feature()
// registers afterwards.
void KmlParser::containerChildren(const std::shared_ptr<KmlContainerImpl> &container, KmlPendingStyle &style)
{
    QList<std::shared_ptr<KmlNodeImpl>> children;
    while (nextChild()) {
        const QStringRef name = m_xml.name();
        if (isFeature(name)) {
            if (auto child = feature(container))
                children.append(child);
        } else if (name == QLatin1String("open")) {
            container->setOpen(text().trimmed() == QLatin1String("1"));
        } else if (name == QLatin1String("Schema")) {
            // Unlike a style, a schema is looked up while SchemaData is being read, so it takes
            // effect for the placemarks that follow it.
            schema();
        } else if (!featureMember(container, style)) {
            skip();
        }
    }
    // Set in one call, after the loop, with the children in the order they were read.
    container->setChildNodes(children);
}

// The members every feature has; false for an element that is none of them (still unread).
bool KmlParser::featureMember(const std::shared_ptr<KmlNodeImpl> &node, KmlPendingStyle &pending)
{
    const QStringRef name = m_xml.name();
    if (name == QLatin1String("name")) {
        node->setName(text().trimmed());
    } else if (name == QLatin1String("description")) {
        node->setDescription(text());
    } else if (name == QLatin1String("Snippet") || name == QLatin1String("snippet")) {
        // The attribute belongs to the start element, so it is parsed before text() moves the
        // cursor on. Without a readable maxLines the snippet gets two lines.
        const QStringRef maxLines = m_xml.attributes().value(QLatin1String("maxLines"));
        bool ok = false;
        const int lines = maxLines.toInt(&ok);
        node->setSnippet(text(), ok ? lines : 2);
    } else if (name == QLatin1String("visibility")) {
        // Anything but "0" counts as visible, including an empty element.
        node->setVisibleInternal(text().trimmed() != QLatin1String("0"));
    } else if (name == QLatin1String("styleUrl")) {
        pending.styleUrl = text().trimmed();
    } else if (name == QLatin1String("Style")) {
        const QString id = m_xml.attributes().value(QLatin1String("id")).toString();
        const KmlStyle parsed = style();
        // A Style with an id inside a feature is also shared by that id.
        if (!id.isEmpty())
            m_styles.insert(id, parsed);
        // Merged rather than assigned, so a feature with two Style elements, one for lines and one
        // for icons, gets both groups.
        pending.inlineStyle.mergeFrom(parsed);
        pending.hasInline = true;
    } else if (name == QLatin1String("StyleMap")) {
        styleMap(m_xml.attributes().value(QLatin1String("id")).toString());
    } else if (name == QLatin1String("Camera") || name == QLatin1String("LookAt")) {
        node->setViewpoint(viewpoint(name == QLatin1String("LookAt")));
    } else if (name == QLatin1String("TimeStamp") || name == QLatin1String("TimeSpan")) {
        time(node, name == QLatin1String("TimeSpan"));
    } else {
        return false;
    }
    return true;
}

// Reads one geometry element and appends what it yields. True means that the element was a
// geometry and is consumed, even if it gave no usable shape; false means that it is no geometry
// and is still unread, so the caller must deal with it.
bool KmlParser::geometry(const QStringRef &name, QList<std::shared_ptr<KmlGeometryImpl>> &out, bool &multi)
{
    const bool point = name == QLatin1String("Point");
    const bool line = name == QLatin1String("LineString") || name == QLatin1String("LinearRing");
    const bool polygon = name == QLatin1String("Polygon");
    const bool model = name == QLatin1String("Model");
    if (name == QLatin1String("MultiGeometry") || name == QLatin1String("MultiTrack")) {
        // Nested collections are flattened into the same list. The inner flag is dropped because
        // this level has already marked the placemark as multiple, which holds even when a single
        // geometry comes out.
        multi = true;
        while (nextChild()) {
            bool nested = false;
            if (!geometry(m_xml.name(), out, nested))
                skip();
        }
        return true;
    }
    if (!point && !line && !polygon && !model)
        return false;
    KmlAltitudeMode mode = KmlAltitudeMode::KmlAltitudeModeClampToGround;
    bool extruded = false;
    bool tessellated = false;
    QVector<Vertex> vertices;
    QVector<QVector<Vertex>> rings;
    while (nextChild()) {
        const QStringRef child = m_xml.name();
        if (child == QLatin1String("altitudeMode")) {
            mode = kmlAltitudeMode(text());
        } else if (child == QLatin1String("extrude")) {
            extruded = text().trimmed() == QLatin1String("1");
        } else if (child == QLatin1String("tessellate")) {
            tessellated = text().trimmed() == QLatin1String("1");
        } else if (child == QLatin1String("coordinates")) {
            vertices = coordinates(text());
        } else if (polygon
            && (child == QLatin1String("outerBoundaryIs") || child == QLatin1String("innerBoundaryIs"))) {
            const bool outer = child == QLatin1String("outerBoundaryIs");
            while (nextChild()) {
                if (m_xml.name() != QLatin1String("LinearRing")) {
                    skip();
                    continue;
                }
                while (nextChild()) {
                    if (m_xml.name() == QLatin1String("coordinates")) {
                        // An outer ring goes to the front wherever it stands in the document:
                        // inner A, inner B, then outer O give the list O, A, B. The size test
                        // further down looks at the front ring.
                        const auto ring = coordinates(text());
                        if (outer)
                            rings.prepend(ring);
                        else
                            rings.append(ring);
                    } else {
                        skip();
                    }
                }
            }
        } else if (model && child == QLatin1String("Location")) {
            Vertex location;
            // A model without an altitude stands at height 0.
            location.z = 0.0;
            while (nextChild()) {
                const QStringRef part = m_xml.name();
                bool ok = false;
                // The text is read before the name is looked at, so the part is consumed in each
                // case and the loop can continue past one that is no number.
                const double value = text().trimmed().toDouble(&ok);
                if (!ok)
                    continue;
                if (part == QLatin1String("longitude"))
                    location.x = value;
                else if (part == QLatin1String("latitude"))
                    location.y = value;
                else if (part == QLatin1String("altitude"))
                    location.z = value;
            }
            // A location takes effect only when its x and y are there; otherwise the model yields
            // no geometry.
            if (location.hasXY())
                vertices = { location };
        } else {
            skip();
        }
    }
    // Still true, as the element was recognised; the caller's loop learns of the failure through
    // failed().
    if (failed())
        return true;
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    std::shared_ptr<GeometryImpl> shape;
    KmlGeometryType type = KmlGeometryType::KmlGeometryTypeUnknown;
    // A shape needs enough vertices: one for a point or model, two for a line and three in the
    // front ring of a polygon. With fewer, nothing is appended and the rest of the placemark is
    // still read. A LinearRing standing on its own becomes a polyline.
    if ((point || model) && !vertices.isEmpty()) {
        shape = std::make_shared<PointImpl>(vertices.first(), wgs84);
        type = model ? KmlGeometryType::KmlGeometryTypeModel : KmlGeometryType::KmlGeometryTypePoint;
    } else if (line && vertices.size() >= 2) {
        shape = GeometryImpl::create(
            GeometryModel::polyline({ vertices }, GeometryModel::anyZ({ vertices }), false), wgs84);
        type = KmlGeometryType::KmlGeometryTypePolyline;
    } else if (polygon && !rings.isEmpty() && rings.first().size() >= 3) {
        shape = GeometryImpl::create(GeometryModel::polygon(rings, GeometryModel::anyZ(rings), false), wgs84);
        type = KmlGeometryType::KmlGeometryTypePolygon;
    }
    if (shape)
        out.append(std::make_shared<KmlGeometryImpl>(type, shape, mode, extruded, tessellated));
    return true;
}

// Reads tuples separated by white space and drops those without a finite x and y, keeping the
// others in order. White space inside a tuple splits it: "10, 20" falls into "10," and "20", and
// neither piece is a vertex.
QVector<Vertex> KmlParser::coordinates(const QString &text) const
{
    // Split by hand: a pattern and lists of pieces for every geometry cost more than reading the numbers.
    QVector<Vertex> vertices;
    const QChar *const chars = text.constData();
    const int size = text.size();
    int at = 0;
    while (at < size) {
        while (at < size && chars[at].isSpace())
            ++at;
        const int start = at;
        while (at < size && !chars[at].isSpace())
            ++at;
        // Reached after trailing white space, when no characters are left for another tuple.
        if (at == start)
            break;
        // A view into the text, so no string is copied per tuple; the text must outlive the loop's
        // use of it.
        const QStringRef tuple(&text, start, at - start);
        // x,y[,z]; numbers past the third are ignored.
        const int firstComma = tuple.indexOf(QLatin1Char(','));
        if (firstComma < 0)
            continue;
        const int secondComma = tuple.indexOf(QLatin1Char(','), firstComma + 1);
        bool okX = false, okY = false;
        Vertex vertex;
        vertex.x = tuple.left(firstComma).toDouble(&okX);
        // In "7.5,46.9,500" the commas stand at 3 and 8, so y is the 8 - 3 - 1 = 4 characters from
        // position 4, "46.9". Without a second comma the length -1 takes the rest of the tuple.
        vertex.y
            = tuple.mid(firstComma + 1, secondComma < 0 ? -1 : secondComma - firstComma - 1).toDouble(&okY);
        if (!okX || !okY || !std::isfinite(vertex.x) || !std::isfinite(vertex.y))
            continue;
        if (secondComma >= 0) {
            const int thirdComma = tuple.indexOf(QLatin1Char(','), secondComma + 1);
            bool okZ = false;
            const double z = tuple.mid(secondComma + 1, thirdComma < 0 ? -1 : thirdComma - secondComma - 1)
                                 .toDouble(&okZ);
            // A third number that cannot be read does not cost the vertex; it just keeps its
            // default z.
            if (okZ && std::isfinite(z))
                vertex.z = z;
        }
        vertices.append(vertex);
    }
    return vertices;
}

// Reads a Style's groups, setting each group's flag on sight of its element. The caller takes the
// id first, because the attributes are gone from the cursor once the children are read.
KmlStyle KmlParser::style()
{
    KmlStyle result;
    while (nextChild()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("IconStyle")) {
            result.hasIcon = true;
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("color")) {
                    result.iconColor = kmlColor(text());
                } else if (m_xml.name() == QLatin1String("scale")) {
                    // Zero is accepted; a negative or unreadable scale becomes 1. The line width
                    // below follows the same rule.
                    result.iconScale = kmlNumber(text(), 1.0, 0.0);
                } else if (m_xml.name() == QLatin1String("Icon")) {
                    while (nextChild()) {
                        if (m_xml.name() == QLatin1String("href"))
                            result.iconHref = text().trimmed();
                        else
                            skip();
                    }
                } else {
                    skip();
                }
            }
        } else if (name == QLatin1String("LineStyle")) {
            result.hasLine = true;
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("color"))
                    result.draw.lineColor = kmlColor(text());
                else if (m_xml.name() == QLatin1String("width"))
                    result.draw.lineWidth = kmlNumber(text(), 1.0, 0.0);
                else
                    skip();
            }
        } else if (name == QLatin1String("PolyStyle")) {
            result.hasPoly = true;
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("color"))
                    result.draw.polyColor = kmlColor(text());
                else if (m_xml.name() == QLatin1String("fill"))
                    result.draw.fill = kmlBool(text());
                else if (m_xml.name() == QLatin1String("outline"))
                    result.draw.outline = kmlBool(text());
                else
                    skip();
            }
        } else if (name == QLatin1String("BalloonStyle")) {
            result.hasBalloon = true;
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("text"))
                    result.balloonText = text();
                else if (m_xml.name() == QLatin1String("bgColor") || m_xml.name() == QLatin1String("color"))
                    result.balloonColor = kmlColor(text());
                else
                    skip();
            }
        } else if (name == QLatin1String("ListStyle")) {
            result.hasList = true;
            while (nextChild()) {
                if (m_xml.name() != QLatin1String("listItemType")) {
                    skip();
                    continue;
                }
                const QString type = text().trimmed();
                // Unknown list types, and plain "check", end in the last branch.
                if (type == QLatin1String("radioFolder"))
                    result.listItemType = KmlListItemType::KmlListItemTypeRadioFolder;
                else if (type == QLatin1String("checkHideChildren"))
                    result.listItemType = KmlListItemType::KmlListItemTypeCheckHideChildren;
                else
                    result.listItemType = KmlListItemType::KmlListItemTypeCheck;
            }
        } else {
            skip();
        }
    }
    return result;
}

// Registers the normal pair under the map's id; pairs with another key are read and dropped. A map
// without an id has nothing to be found by, so it leaves no entry.
void KmlParser::styleMap(const QString &id)
{
    while (nextChild()) {
        if (m_xml.name() != QLatin1String("Pair")) {
            skip();
            continue;
        }
        QString key;
        QString url;
        KmlStyle inlineStyle;
        bool hasInline = false;
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("key")) {
                key = text().trimmed();
            } else if (m_xml.name() == QLatin1String("styleUrl")) {
                url = text().trimmed();
            } else if (m_xml.name() == QLatin1String("Style")) {
                inlineStyle = style();
                hasInline = true;
            } else {
                skip();
            }
        }
        // Decided after the pair is read to its end, because the key may come after its style.
        if (key != QLatin1String("normal") || id.isEmpty())
            continue;
        // An inline style gets a shared entry of its own, and the map points to it. The key begins
        // with a control character that XML 1.0 does not allow, so no id in the document can
        // collide with it. For a map "road" the styleUrl "#road" leads to this made-up key, and
        // the next lookup finds the style.
        if (hasInline) {
            const QString own = QStringLiteral("\x01map:") + id;
            m_styles.insert(own, inlineStyle);
            m_styleMaps.insert(id, QLatin1Char('#') + own);
        } else {
            m_styleMaps.insert(id, url);
        }
    }
}

// Collects the field types of a Schema. It is stored under both its id and its name, since
// extendedData() looks up a schemaUrl in this one table and either may be used there.
void KmlParser::schema()
{
    const QString id = m_xml.attributes().value(QLatin1String("id")).toString();
    const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
    QHash<QString, QString> fields;
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("SimpleField")) {
            fields.insert(m_xml.attributes().value(QLatin1String("name")).toString(),
                m_xml.attributes().value(QLatin1String("type")).toString());
        }
        // Run for a SimpleField as well: its attributes are taken by now, and its children still
        // have to be consumed.
        skip();
    }
    if (!id.isEmpty())
        m_schemas.insert(id, fields);
    if (!name.isEmpty())
        m_schemas.insert(name, fields);
}

void KmlParser::extendedData(const std::shared_ptr<KmlPlacemarkImpl> &placemark)
{
    // Starts from the attributes already there, so a second ExtendedData element adds to the first
    // instead of replacing it.
    QList<QPair<QString, QVariant>> entries = placemark->attributes()->entries();
    const auto put = [&entries](const QString &name, const QVariant &value) {
        // A repeated name overwrites the earlier value but keeps its place, so names stay unique
        // and the order is that of first appearance.
        for (auto &entry : entries) {
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        }
        entries.append({ name, value });
    };
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("Data")) {
            const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
            QString value;
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("value"))
                    value = text();
                else
                    skip();
            }
            // Data carries no type, so its value stays text; an entry without a name is dropped.
            if (!name.isEmpty())
                put(name, value);
        } else if (m_xml.name() == QLatin1String("SchemaData")) {
            // "#fields" and "fields" name the same schema. A reference that matches none gives an
            // empty type table, and the values then stay text.
            QString schemaUrl = m_xml.attributes().value(QLatin1String("schemaUrl")).toString();
            if (schemaUrl.startsWith(QLatin1Char('#')))
                schemaUrl.remove(0, 1);
            const auto fields = m_schemas.value(schemaUrl);
            while (nextChild()) {
                if (m_xml.name() != QLatin1String("SimpleData")) {
                    skip();
                    continue;
                }
                const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
                const QString value = text();
                if (!name.isEmpty())
                    put(name, kmlTypedValue(value, fields.value(name)));
            }
        } else {
            skip();
        }
    }
    // Written back in one call after all entries are merged.
    placemark->attributes()->coreSet(entries);
}

// Builds the viewpoint of a Camera or LookAt. Not-a-number marks a longitude, latitude or range
// that was not given; the angles and the altitude default to 0.
std::shared_ptr<KmlViewpointImpl> KmlParser::viewpoint(bool lookAt)
{
    double longitude = qQNaN(), latitude = qQNaN(), altitude = 0.0;
    double heading = 0.0, tilt = 0.0, roll = 0.0, range = qQNaN();
    KmlAltitudeMode mode = KmlAltitudeMode::KmlAltitudeModeClampToGround;
    while (nextChild()) {
        const QStringRef name = m_xml.name();
        // Read for each child whatever its name, which also consumes the ones not used here.
        const QString value = text().trimmed();
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Has to come before the number test, because a mode's text does not parse as a number and
        // would be passed over.
        if (name == QLatin1String("altitudeMode"))
            mode = kmlAltitudeMode(value);
        else if (!ok)
            continue;
        else if (name == QLatin1String("longitude"))
            longitude = number;
        else if (name == QLatin1String("latitude"))
            latitude = number;
        else if (name == QLatin1String("altitude"))
            altitude = number;
        else if (name == QLatin1String("heading"))
            heading = number;
        else if (name == QLatin1String("tilt"))
            tilt = number;
        else if (name == QLatin1String("roll"))
            roll = number;
        else if (name == QLatin1String("range"))
            range = number;
    }
    // Stays null unless both longitude and latitude were given; the viewpoint is then created
    // without a location.
    std::shared_ptr<PointImpl> location;
    if (std::isfinite(longitude) && std::isfinite(latitude))
        location = std::make_shared<PointImpl>(longitude, latitude, altitude, SpatialReferenceImpl::wgs84());
    auto result = std::make_shared<KmlViewpointImpl>(lookAt
            ? Qelvo::TerrikRuntime::KmlViewpointType::KmlViewpointTypeLookAt
            : Qelvo::TerrikRuntime::KmlViewpointType::KmlViewpointTypeCamera,
        location);
    result->setAltitudeMode(mode);
    result->setAngles(heading, tilt, roll);
    if (lookAt)
        result->setRange(range);
    return result;
}

// A "when" sets both ends to the same instant. A TimeSpan that lacks one side leaves that side an
// invalid time, so an open span can be told from a closed one.
void KmlParser::time(const std::shared_ptr<KmlNodeImpl> &node, bool span)
{
    QDateTime begin, end;
    while (nextChild()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("when"))
            begin = end = kmlTime(text());
        else if (span && name == QLatin1String("begin"))
            begin = kmlTime(text());
        else if (span && name == QLatin1String("end"))
            end = kmlTime(text());
        else
            skip();
    }
    node->setTime(begin, end);
}

// Reads a Link or Url element into the network link, keeping the fly-to and visibility flags that
// may have been set before it.
void KmlParser::link(const std::shared_ptr<KmlNetworkLinkImpl> &link)
{
    QString href;
    QString mode;
    double interval = 0.0;
    while (nextChild()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("href"))
            href = text().trimmed();
        else if (name == QLatin1String("refreshMode"))
            mode = text().trimmed();
        else if (name == QLatin1String("refreshInterval"))
            interval = text().trimmed().toDouble();
        else
            skip();
    }
    // An empty href must not be resolved, since that would give the base document's own address.
    // Against a base ending in maps/a.kml, "b.kml" becomes maps/b.kml.
    const QUrl url = href.isEmpty() ? QUrl() : m_base.resolved(QUrl(href));
    // The interval counts only in the onInterval mode and when it is finite and positive; in other
    // cases 0 is passed on.
    const double refresh
        = mode == QLatin1String("onInterval") && std::isfinite(interval) && interval > 0 ? interval : 0.0;
    link->setLink(url, refresh, link->canFlyToNode(), link->hasRefreshVisibility());
}

// Reads the overlay's area, look and common members. The area comes from a LatLonBox or a
// LatLonQuad; if both are present, the later usable one stands, and with neither the placement is
// null.
void KmlParser::groundOverlay(const std::shared_ptr<KmlGroundOverlayImpl> &overlay, KmlPendingStyle &style)
{
    QColor color(Qt::white);
    int order = 0;
    QString href;
    double altitude = 0.0;
    double rotation = 0.0;
    KmlAltitudeMode mode = KmlAltitudeMode::KmlAltitudeModeClampToGround;
    std::shared_ptr<GeometryImpl> placement;
    while (nextChild()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("color")) {
            color = kmlColor(text());
        } else if (name == QLatin1String("drawOrder")) {
            order = text().trimmed().toInt();
        } else if (name == QLatin1String("altitude")) {
            altitude = text().trimmed().toDouble();
        } else if (name == QLatin1String("altitudeMode")) {
            mode = kmlAltitudeMode(text());
        } else if (name == QLatin1String("Icon")) {
            while (nextChild()) {
                if (m_xml.name() == QLatin1String("href"))
                    href = text().trimmed();
                else
                    skip();
            }
        } else if (name == QLatin1String("LatLonBox")) {
            // Not-a-number shows which sides are absent: a box with three sides sets no placement.
            double north = qQNaN(), south = qQNaN(), east = qQNaN(), west = qQNaN();
            while (nextChild()) {
                const QStringRef side = m_xml.name();
                bool ok = false;
                const double value = text().trimmed().toDouble(&ok);
                if (!ok)
                    continue;
                if (side == QLatin1String("north"))
                    north = value;
                else if (side == QLatin1String("south"))
                    south = value;
                else if (side == QLatin1String("east"))
                    east = value;
                else if (side == QLatin1String("west"))
                    west = value;
                else if (side == QLatin1String("rotation"))
                    rotation = value;
            }
            if (std::isfinite(north) && std::isfinite(south) && std::isfinite(east) && std::isfinite(west)) {
                const auto corner = [](double x, double y) {
                    Vertex vertex;
                    vertex.x = x;
                    vertex.y = y;
                    return vertex;
                };
                // Runs counter-clockwise from the south-west corner. North 47, south 46, east 8
                // and west 7 give (7, 46), (8, 46), (8, 47), (7, 47). The rotation is not worked
                // into these corners but handed to setPlacement() beside them.
                const QVector<Vertex> ring { corner(west, south), corner(east, south), corner(east, north),
                    corner(west, north) };
                placement = GeometryImpl::create(
                    GeometryModel::polygon({ ring }, false, false), SpatialReferenceImpl::wgs84());
            }
        } else if (name == QLatin1String("LatLonQuad")) {
            while (nextChild()) {
                if (m_xml.name() != QLatin1String("coordinates")) {
                    skip();
                    continue;
                }
                const auto ring = coordinates(text());
                // A quad with fewer than three readable corners leaves an earlier placement as it
                // was.
                if (ring.size() >= 3)
                    placement = GeometryImpl::create(
                        GeometryModel::polygon({ ring }, false, false), SpatialReferenceImpl::wgs84());
            }
        } else if (!featureMember(overlay, style)) {
            skip();
        }
    }
    overlay->setPlacement(placement, rotation, altitude, mode);
    // The look takes the href as written in the document, whereas the image href set below is
    // resolved against the base.
    overlay->setLook(color, order, href);
    if (!href.isEmpty())
        overlay->setOverlayImageHref(m_base.resolved(QUrl(href)).toString());
}

// Reads x, y and their units from attributes alone. A missing or unreadable number, or one below
// -1, keeps the fallback's value; a missing or unknown unit means a fraction.
KmlScreenOverlayImpl::Vec2 KmlParser::vec2(const KmlScreenOverlayImpl::Vec2 &fallback)
{
    using Vec2 = KmlScreenOverlayImpl::Vec2;
    const auto attributes = m_xml.attributes();
    const auto units = [&attributes](const char *name) {
        const QStringRef value = attributes.value(QLatin1String(name));
        if (value == QLatin1String("pixels"))
            return Vec2::Pixels;
        if (value == QLatin1String("insetPixels"))
            return Vec2::InsetPixels;
        return Vec2::Fraction;
    };
    Vec2 result;
    result.x = kmlNumber(attributes.value(QLatin1String("x")).toString(), fallback.x, -1.0);
    result.y = kmlNumber(attributes.value(QLatin1String("y")).toString(), fallback.y, -1.0);
    result.xUnits = units("xunits");
    result.yUnits = units("yunits");
    // The element has no content of interest but must still be consumed, or the caller's loop
    // would take its end tag for that of the overlay.
    skip();
    return result;
}

QString KmlParser::iconHref()
{
    QString href;
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("href"))
            href = text().trimmed();
        else
            skip();
    }
    return href.isEmpty() ? QString() : m_base.resolved(QUrl(href)).toString();
}

// Keeps the message of a NetworkLinkControl and skips its other children. The message also appears
// in the result when the document has no features.
void KmlParser::linkControl()
{
    while (nextChild()) {
        if (m_xml.name() == QLatin1String("message"))
            m_content.linkControlMessage = text();
        else
            skip();
    }
}

// Gives each waiting feature its final style: the shared one found through its styleUrl, overlaid
// by its inline one. A styleUrl that does not begin with '#' is not looked up here, so such a
// feature gets just its inline style.
void KmlParser::applyStyles()
{
    for (const auto &pending : qAsConst(m_pending)) {
        KmlStyle style;
        QString url = pending.styleUrl;
        // A StyleMap's normal style, at most a few maps deep.
        for (int hop = 0; hop < 4 && url.startsWith(QLatin1Char('#')); ++hop) {
            const QString id = url.mid(1);
            // Styles are tried before maps, so a Style wins over a StyleMap of the same id. At
            // most four ids are looked up per feature, which also ends a chain of maps that leads
            // back to itself.
            if (m_styles.contains(id)) {
                style.mergeFrom(m_styles.value(id));
                break;
            }
            // An unknown id gives an empty string, which has no '#' and so ends the loop.
            url = m_styleMaps.value(id);
        }
        if (pending.hasInline)
            style.mergeFrom(pending.inlineStyle);
        const auto &node = pending.node;
        if (style.hasBalloon)
            node->setBalloonStyle(style.balloonText, style.balloonColor);
        if (style.hasList) {
            // Network links are containers too.
            if (auto container = std::dynamic_pointer_cast<KmlContainerImpl>(node))
                container->setListItemType(style.listItemType);
        }
        // One of these groups is enough to set the whole draw style; values of the groups that are
        // absent go along with their defaults.
        if (style.hasLine || style.hasPoly || style.hasIcon) {
            KmlNodeImpl::DrawStyle draw = style.draw;
            draw.iconScale = style.iconScale;
            node->setDrawStyle(draw);
        }
        if (style.hasIcon && !style.iconHref.isEmpty()) {
            const QUrl icon = m_base.resolved(QUrl(style.iconHref));
            // An icon used by several nodes is listed once. The index handed to the node counts
            // from 1: the first icon in the list is 1, and a second node with the same icon gets 1
            // again.
            int index = m_content.iconUrls.indexOf(icon);
            if (index < 0) {
                m_content.iconUrls.append(icon);
                index = m_content.iconUrls.size() - 1;
            }
            node->setIcon(icon.toString(), index + 1, style.iconColor);
        } else if (style.hasIcon) {
            // An icon style without an image still carries a colour; index 0 says that no entry of
            // the icon list belongs to it.
            node->setIcon(QString(), 0, style.iconColor);
        }
    }
}

} // namespace

// Checks the raw bytes before the XML reader gets to see them. If the check returns a message,
// nothing is parsed and that message becomes the content's error. Otherwise a fresh parser does
// the work, so no state passes from one document to the next.
KmlDocumentContent KmlReader::read(const QByteArray &kml, const QUrl &base)
{
    const QString refusal = XmlEntityBound::check(kml);
    if (!refusal.isEmpty()) {
        KmlDocumentContent content;
        content.error = refusal;
        return content;
    }
    return KmlParser(kml, base).run();
}

} // namespace QGVImpl
