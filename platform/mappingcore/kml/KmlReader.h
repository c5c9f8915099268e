#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class KmlNodeImpl;

// What a KML document gives: its top-level features, and the message of a NetworkLinkControl.
struct KmlDocumentContent
{
    QList<std::shared_ptr<KmlNodeImpl>> roots;
    // Empty when the document was read; otherwise the reason (Qt's own text for XML faults).
    QString error;
    QString errorDetails;
    QString linkControlMessage;
    // Distinct IconStyle hrefs resolved against the document's URL, in document order: a node's uxIconId
    // is its href's index here plus one.
    QList<QUrl> iconUrls;
};

// Reads KML text with QXmlStreamReader into node trees.
//
// Rules:
// - Features: Document, Folder, Placemark (Point, LineString, LinearRing, Polygon, MultiGeometry, Model),
//   NetworkLink, GroundOverlay (LatLonBox as a polygon, rotation kept apart), ScreenOverlay, PhotoOverlay,
//   gx:Tour. Elements are matched by local name; any other element is skipped with its content.
// - Each feature: name, description, Snippet, visibility, open, Camera or LookAt, TimeStamp or TimeSpan,
//   ExtendedData (Data/value and SchemaData/SimpleData, typed as the Schema's SimpleField says) and its
//   style: inline, or a styleUrl "#id" of a Style or StyleMap (its normal pair) of the document. IconStyle
//   gives the list icon and its colour (aabbggrr), BalloonStyle the balloon text and colour, ListStyle the
//   list item type.
// - Coordinates are WGS 84 longitude, latitude and optional altitude; a tuple that is no number is
//   dropped.
// - Bounds: elements nest at most MaximumDepth deep and a document makes at most MaximumNodes nodes; the
//   reader fails beyond either. Entities are Qt's: an undeclared one or an expansion bomb fails with
//   Qt's message; a document whose entities expand beyond XmlEntityBound's total fails before it is read.
class KmlReader
{
public:
    static constexpr int MaximumDepth = 100;
    static constexpr int MaximumNodes = 1000000;

    KmlReader() = delete;

    // base: the document's own URL, against which relative hrefs resolve.
    static KmlDocumentContent read(const QByteArray &kml, const QUrl &base);
};

} // namespace QGVImpl
