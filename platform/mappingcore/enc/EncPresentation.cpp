/*
 * Turns chart object classes, attributes and mariner settings into drawing decisions: whether a
 * class is shown, what text it writes and what colour it gets. Choices::current() copies the
 * process-wide settings into a plain value, and shows() and depthShade() work on that copy, so
 * later setting changes do not reach a picture already in progress. For a depth area the path runs
 * from depthShade() to shadeColor() with the palette of the chosen scheme. The lookups keep no
 * state apart from constant tables that are built on first use.
 */
#include "EncPresentation.h"

#include "AttributeListImpl.h"
#include "EncDisplayCategoriesImpl.h"
#include "EncDisplaySettingsImpl.h"
#include "EncEnvironmentSettingsImpl.h"
#include "EncFeatureImpl.h"
#include "EncMarinerSettingsImpl.h"
#include "EncTextGroupVisibilitySettingsImpl.h"

#include <QHash>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::EncColorScheme;

namespace {

// Only the DisplayBase and Other classes are entered; category() supplies Standard for the rest,
// so a class moved to Standard is simply taken out of the lists.
const QHash<QString, EncPresentation::Category> &encCategories()
{
    // A function-local static is built once, on the first call, and that initialisation is
    // thread-safe. The table is const afterwards, and category() reads it with value(), which
    // inserts nothing for an unknown acronym.
    static const QHash<QString, EncPresentation::Category> categories = [] {
        QHash<QString, EncPresentation::Category> table;
        for (const char *acronym :
            { "LNDARE", "COALNE", "DEPARE", "DRGARE", "UWTROC", "OBSTRN", "WRECKS", "SLCONS", "PONTON",
                "HULKES", "FLODOC", "UNSARE", "TSSLPT", "TSSBND", "TSSCRS", "TSSRON", "TSEZNE" })
            table.insert(QLatin1String(acronym), EncPresentation::DisplayBase);
        for (const char *acronym : { "SOUNDG", "DEPCNT", "SBDARE", "CBLSUB", "CBLOHD", "PIPSOL", "PIPOHD",
                 "LNDRGN", "SEAARE", "ADMARE", "MAGVAR", "LNDELV", "VEGATN", "ROADWY", "RAILWY", "SLOTOP",
                 "CURENT", "TIDEWY", "WATTUR", "SPRING", "RUNWAY", "AIRARE", "CONZNE", "COSARE", "EXEZNE",
                 "FRPARE", "STSLNE", "TESARE", "CTRPNT", "PRDARE", "PYLONS", "FERYRT", "SWPARE" })
            table.insert(QLatin1String(acronym), EncPresentation::Other);
        return table;
    }();
    return categories;
}

// What an object class writes and in which group; classes not listed write their OBJNAM as a name.
struct EncText
{
    const char *acronym;
    const char *attribute;
    EncPresentation::TextGroup group;
};

// text() scans this table from the top and stops at the first match, so a second row for the same
// acronym would have no effect.
constexpr EncText encTexts[] = {
    { "LIGHTS", "OBJNAM", EncPresentation::LightDescription },
    { "BERTHS", "OBJNAM", EncPresentation::BerthNumber },
    { "SBDARE", "NATSUR", EncPresentation::NatureOfSeabed },
    { "LNDELV", "ELEVAT", EncPresentation::HeightOfIsletOrLandFeature },
    { "CURENT", "CURVEL", EncPresentation::CurrentVelocity },
    { "MAGVAR", "VALMAG", EncPresentation::MagneticVariationAndSweptDepth },
    { "SWPARE", "DRVAL1", EncPresentation::MagneticVariationAndSweptDepth },
    { "CTNARE", "INFORM", EncPresentation::NoteOnChartData },
    { "RDOCAL", "OBJNAM", EncPresentation::NamesForPositionReporting },
    { "BRIDGE", "VERCLR", EncPresentation::ImportantText },
};

// Gives the fallback for an invalid or null variant, for text that does not convert and for
// infinities or NaN, so depthShade() compares finite attribute depths only.
double encNumber(const QVariant &value, double fallback)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isValid() && !value.isNull() && ok && std::isfinite(number) ? number : fallback;
}

} // namespace

// Follows the settings objects from the environment down to the mariner, category and text group
// settings and copies each value. The result has no link back to them, so a later change needs a
// new call.
EncPresentation::Choices EncPresentation::Choices::current()
{
    Choices choices;
    const auto display = EncEnvironmentSettingsImpl::instance()->displaySettings();
    const auto mariner = display->marinerSettings();
    choices.colorScheme = mariner->colorScheme();
    choices.shallowContour = mariner->shallowContour();
    choices.safetyContour = mariner->safetyContour();
    choices.deepContour = mariner->deepContour();
    choices.twoDepthShades = mariner->twoDepthShades();
    const auto categories = mariner->displayCategories();
    choices.displayBase = categories->displayBase();
    choices.standardDisplay = categories->standardDisplay();
    choices.otherDisplay = categories->otherDisplay();
    const auto text = display->textGroupVisibilitySettings();
    const QPair<TextGroup, bool> groups[] = {
        { ImportantText, text->importantText() },
        { LightDescription, text->lightDescription() },
        { NoteOnChartData, text->noteOnChartData() },
        { NatureOfSeabed, text->natureOfSeabed() },
        { GeographicNames, text->geographicNames() },
        { MagneticVariationAndSweptDepth, text->magneticVariationAndSweptDepth() },
        { HeightOfIsletOrLandFeature, text->heightOfIsletOrLandFeature() },
        { BerthNumber, text->berthNumber() },
        { CurrentVelocity, text->currentVelocity() },
        { NamesForPositionReporting, text->namesForPositionReporting() },
    };
    // The default mask has all bits set, so it is cleared before the shown groups are added. The
    // bit number is the enum value: ImportantText (1) sets 2, LightDescription (2) sets 4, and all
    // ten groups together give 0x7FE. Bit 0, NoText, stays clear. A new text group needs a row
    // above, or it stays hidden.
    choices.textGroups = 0;
    for (const auto &group : groups) {
        if (group.second)
            choices.textGroups |= 1u << group.first;
    }
    return choices;
}

bool EncPresentation::Choices::shows(Category category) const
{
    switch (category) {
    case DisplayBase:
        return displayBase;
    case Standard:
        return standardDisplay;
    case Other:
        return otherDisplay;
    }
    // Reached only by a value outside the enum, which is then hidden.
    return false;
}

EncPresentation::Category EncPresentation::category(const QString &acronym)
{
    return encCategories().value(acronym, Standard);
}

// The initialisers follow the order of Palette's fields, from land to text, so reordering the
// struct would silently swap colours. The references returned point to statics and stay valid; an
// unknown scheme gets the day colours.
const EncPresentation::Palette &EncPresentation::palette(EncColorScheme scheme)
{
    // Day as on paper; dusk and night dimmed so that a bridge's night vision is kept.
    static const Palette day { QColor(201, 185, 122), QColor(131, 178, 149), QColor(115, 182, 239),
        QColor(152, 197, 242), QColor(186, 213, 225), QColor(212, 234, 238), QColor(120, 120, 120),
        QColor(90, 90, 90), QColor(200, 0, 200), QColor(0, 0, 0) };
    static const Palette dusk { QColor(120, 110, 72), QColor(64, 92, 74), QColor(48, 92, 130),
        QColor(66, 104, 138), QColor(84, 112, 124), QColor(100, 124, 130), QColor(90, 90, 90),
        QColor(140, 140, 140), QColor(170, 0, 170), QColor(200, 200, 200) };
    static const Palette night { QColor(38, 33, 18), QColor(16, 28, 20), QColor(10, 24, 40),
        QColor(14, 28, 42), QColor(18, 28, 32), QColor(8, 12, 14), QColor(40, 40, 40), QColor(60, 60, 60),
        QColor(90, 0, 90), QColor(110, 110, 110) };
    switch (scheme) {
    case EncColorScheme::EncColorSchemeDusk:
        return dusk;
    case EncColorScheme::EncColorSchemeNight:
        return night;
    default:
        return day;
    }
}

EncPresentation::Shade EncPresentation::depthShade(
    const QVariant &drval1, const QVariant &drval2, const Choices &choices)
{
    // As the standard's seabed procedure: an area is as deep as both its depths allow.
    const double low = encNumber(drval1, -1.0);
    // A missing DRVAL1 counts as -1, which ends as Intertidal. A missing DRVAL2 is put just above
    // DRVAL1, because beyond() needs the deeper value strictly greater: an area with only DRVAL1 =
    // 30 then has 30.01 and still passes a 30 m contour.
    const double high = encNumber(drval2, low + 0.01);
    const auto beyond = [low, high](double contour) { return low >= contour && high > contour; };
    Shade shade = Intertidal;
    if (beyond(0.0))
        shade = VeryShallow;
    // With two shades the safety contour alone separates DeepWater from the rest; areas short of
    // it stay VeryShallow or Intertidal.
    if (choices.twoDepthShades) {
        if (beyond(choices.safetyContour))
            shade = DeepWater;
        return shade;
    }
    // The checks run from shallow to deep and the last that holds wins, so their order matters.
    // With contours 2, 30 and 30, an area of 10 to 20 m passes only the first and is
    // MediumShallow; one of 30 to 50 m passes all three and is DeepWater. When the safety and deep
    // contours are equal, MediumDeep never results.
    if (beyond(choices.shallowContour))
        shade = MediumShallow;
    if (beyond(choices.safetyContour))
        shade = MediumDeep;
    if (beyond(choices.deepContour))
        shade = DeepWater;
    return shade;
}

QColor EncPresentation::shadeColor(Shade shade, const Palette &palette)
{
    switch (shade) {
    case Land:
        return palette.land;
    case Intertidal:
        return palette.intertidal;
    case VeryShallow:
        return palette.veryShallow;
    case MediumShallow:
        return palette.mediumShallow;
    case MediumDeep:
        return palette.mediumDeep;
    case DeepWater:
        return palette.deepWater;
    }
    return palette.deepWater;
}

// A listed class writes its own attribute or nothing: an SBDARE without NATSUR does not fall back
// to its OBJNAM. The text pointer must not be null. Without attributes the function returns before
// writing to it, so callers go by the returned group.
EncPresentation::TextGroup EncPresentation::text(const EncFeatureImpl &feature, QString *text)
{
    const QString acronym = feature.acronym();
    const auto attributes = feature.attributes();
    if (!attributes)
        return NoText;
    QString attribute = QStringLiteral("OBJNAM");
    TextGroup group = GeographicNames;
    for (const EncText &entry : encTexts) {
        if (acronym == QLatin1String(entry.acronym)) {
            attribute = QLatin1String(entry.attribute);
            group = entry.group;
            break;
        }
    }
    const QVariant value = attributes->attributeValue(attribute);
    *text = value.isNull() ? QString() : value.toString().trimmed();
    // Blank text was trimmed to nothing above and counts as no text.
    return text->isEmpty() ? NoText : group;
}

} // namespace QGVImpl
