#pragma once

#include "CoreEnums.h"

#include <QColor>
#include <QString>
#include <QVariant>

namespace QGVImpl {

class EncFeatureImpl;

// This core's plain chart presentation: which display category an object class belongs to (as the
// standard chart presentation's look-up tables put the common classes; a class they do not list here is
// standard), which text group an object's text belongs to, the colours of the three colour schemes and the
// depth shades of depth areas. The display settings are read once per picture into Choices.
class EncPresentation
{
public:
    enum Category { DisplayBase, Standard, Other };
    enum TextGroup {
        NoText,
        ImportantText,
        LightDescription,
        NoteOnChartData,
        NatureOfSeabed,
        GeographicNames,
        MagneticVariationAndSweptDepth,
        HeightOfIsletOrLandFeature,
        BerthNumber,
        CurrentVelocity,
        NamesForPositionReporting,
    };
    enum Shade { Land, Intertidal, VeryShallow, MediumShallow, MediumDeep, DeepWater };

    struct Palette
    {
        QColor land;
        QColor intertidal;
        QColor veryShallow;
        QColor mediumShallow;
        QColor mediumDeep;
        QColor deepWater;
        QColor areaOutline;
        QColor line;
        QColor point;
        QColor text;
    };

    // The display settings of the process as a picture needs them.
    struct Choices
    {
        Qelvo::TerrikRuntime::EncColorScheme colorScheme
            = Qelvo::TerrikRuntime::EncColorScheme::EncColorSchemeDay;
        bool displayBase = true;
        bool standardDisplay = true;
        bool otherDisplay = false;
        double shallowContour = 2.0;
        double safetyContour = 30.0;
        double deepContour = 30.0;
        bool twoDepthShades = false;
        // Bit n: text group n shown.
        quint32 textGroups = ~0u;

        static Choices current();
        bool shows(Category category) const;
        bool showsText(TextGroup group) const { return group != NoText && (textGroups & (1u << group)); }
    };

    EncPresentation() = delete;

    static Category category(const QString &acronym);
    static const Palette &palette(Qelvo::TerrikRuntime::EncColorScheme scheme);
    // A depth or dredged area's shade from its DRVAL1 and DRVAL2 against the mariner's contours.
    static Shade depthShade(const QVariant &drval1, const QVariant &drval2, const Choices &choices);
    static QColor shadeColor(Shade shade, const Palette &palette);
    // The text an object shows and its group; NoText when it shows none.
    static TextGroup text(const EncFeatureImpl &feature, QString *text);
};

} // namespace QGVImpl
