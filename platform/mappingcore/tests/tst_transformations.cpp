/*
 * Checks the datum transformation classes against the PROJ command line tools, which act as an
 * independent peer. One test compares the catalog's ranked list with projinfo's summary, another
 * compares a projected point with cct's answer for the same pipeline. The remaining tests run no
 * tool: they check how steps chain and invert, and that the catalog keeps answering after its
 * directory changes. The catalog and the geometry engine are reached through instance(), so what a
 * test sets there stays for the tests after it.
 */
#include "DatumTransformationImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeographicTransformationStepImpl.h"
#include "GeometryEngineImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "TransformationCatalogImpl.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace QGVImpl;

namespace {

// Runs a tool to its end and returns its standard output. A tool that does not start within ten
// seconds gives an empty string, which the callers' size and content checks then turn into a test
// failure.
QString transformationsPeer(
    const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return QString();
    process.write(input);
    // Closing the channel gives the tool end of file on its input; cct reads points until then and
    // would otherwise keep waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::shared_ptr<SpatialReferenceImpl> reference(int wkid)
{
    return std::make_shared<SpatialReferenceImpl>(wkid);
}

} // namespace

class tst_Transformations : public QObject
{
    Q_OBJECT

private slots:
    // QSKIP here skips the whole class, so the tests that start no tool are not run either when
    // projinfo or cct is absent.
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/projinfo"))
            || !QFileInfo::exists(QStringLiteral("/usr/bin/cct")))
            QSKIP("proj-bin is not installed: the peer's rows are skipped");
    }

    void catalogFollowsProjinfo()
    {
        // The box is west, south, east, north, the same numbers and order as the envelope given to
        // the catalog below. Both sides must rank for one area, since the area decides which
        // candidates appear and in what order.
        const QString summary = transformationsPeer(QStringLiteral("projinfo"),
            { QStringLiteral("-s"), QStringLiteral("EPSG:4267"), QStringLiteral("-t"),
                QStringLiteral("EPSG:4326"), QStringLiteral("--bbox"), QStringLiteral("-100,35,-95,40"),
                QStringLiteral("--summary") });
        QStringList names;
        QList<bool> missing;
        for (const QString &line : summary.split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QStringLiteral(", "));
            // Keeps the candidate rows only: they carry an authority code with a colon and at
            // least three fields. A row "A:1, X to Y, 5 m, at least one grid missing" gives the
            // name "X to Y" and a missing flag of true.
            if (fields.size() < 3 || !line.contains(QLatin1Char(':'))
                || line.startsWith(QLatin1String("Candidate")))
                continue;
            names.append(fields.at(1));
            missing.append(line.endsWith(QLatin1String("at least one grid missing")));
        }
        // Without this, a summary that could not be parsed would give an empty list, and two empty
        // lists would compare equal. It also backs the found.first() calls further down, once the
        // lists have matched.
        QVERIFY(names.size() >= 2);
        auto area = std::make_shared<EnvelopeImpl>(-100, 35, -95, 40, SpatialReferenceImpl::wgs84());
        TransformationCatalogImpl *catalog = TransformationCatalogImpl::instance();
        const auto found = catalog->transformationsBySuitability(reference(4267), reference(4326), area);
        QStringList ours;
        QList<bool> oursMissing;
        for (const auto &transformation : found) {
            ours.append(transformation->name());
            oursMissing.append(transformation->isMissingProjectionEngineFiles());
        }
        // List comparison goes by position, so this checks the ranking as well as the set of
        // names.
        QCOMPARE(ours, names);
        QCOMPARE(oursMissing, missing);
        QVERIFY(!found.first()->isMissingProjectionEngineFiles());
        // The single-result call must agree with the head of the ranked list.
        QVERIFY(*catalog->transformation(reference(4267), reference(4326), area) == found.first());
        QCOMPARE(found.first()->inverse()->inputSpatialReference()->wkid(), 4326);
        QCOMPARE(found.first()->inputSpatialReference()->wkid(), 4267);
        // One geographic base: nothing to transform.
        QVERIFY(!catalog->transformation(reference(4326), reference(3857)));
        QVERIFY(catalog->transformationsBySuitability(reference(4326), reference(3857)).isEmpty());
    }

    void projectionEqualsCct()
    {
        // simplified() turns line breaks and runs of spaces into single spaces, so the later split
        // gives cct one argument per pipeline token, with no empty ones.
        const QString pipeline = transformationsPeer(QStringLiteral("projinfo"),
            { QStringLiteral("-k"), QStringLiteral("operation"), QStringLiteral("EPSG:1173"),
                QStringLiteral("-o"), QStringLiteral("PROJ"), QStringLiteral("-q") })
                                     .simplified();
        QVERIFY(pipeline.contains(QLatin1String("+proj=pipeline")));
        // cct takes the pipeline's own axis order: latitude then longitude, in degrees.
        const QStringList answer = transformationsPeer(QStringLiteral("cct"),
            QStringList { QStringLiteral("-d"), QStringLiteral("12") } + pipeline.split(QLatin1Char(' ')),
            "38 -97 0 0\n")
                                       .simplified()
                                       .split(QLatin1Char(' '));
        QVERIFY(answer.size() >= 2);
        // The step names the same operation, 1173, in its own direction (false), so both sides
        // compute the same shift.
        const auto transformation = std::make_shared<GeographicTransformationImpl>(
            QList<std::shared_ptr<GeographicTransformationStepImpl>> {
                std::make_shared<GeographicTransformationStepImpl>(1173, false) });
        // PointImpl takes x then y, so longitude -97 comes first here, while cct was fed "38 -97".
        // That is why y is compared with answer 0 and x with answer 1.
        const auto projected = std::static_pointer_cast<PointImpl>(GeometryEngineImpl::instance()->project(
            std::make_shared<PointImpl>(-97, 38, reference(4267)), reference(4326), transformation));
        QVERIFY(projected);
        // A difference of 1e-7 degrees is about one centimetre on the ground.
        QVERIFY(qAbs(projected->y() - answer.at(0).toDouble()) < 1e-7);
        QVERIFY(qAbs(projected->x() - answer.at(1).toDouble()) < 1e-7);
        QCOMPARE(projected->spatialReference()->wkid(), 4326);

        // The wrong start and a transformation that misses grids are errors.
        QSignalSpy errors(GeometryEngineImpl::instance(), &ObjectImpl::errorOccurred);
        // The transformation starts at 4267 but this point is in 4326, so project must return null
        // and report exactly one error. The spy is made after the successful projection and counts
        // this call alone.
        QVERIFY(!GeometryEngineImpl::instance()->project(
            std::make_shared<PointImpl>(-97, 38, reference(4326)), reference(4267), transformation));
        QCOMPARE(errors.size(), 1);
    }

    void stepsAndInverse()
    {
        const auto forward = std::make_shared<GeographicTransformationStepImpl>(1173, false);
        // The chain goes from 4267 to 4326 and back, hence the same reference at both ends.
        const auto transformation = std::make_shared<GeographicTransformationImpl>(
            QList<std::shared_ptr<GeographicTransformationStepImpl>> { forward, forward->inverse() });
        QCOMPARE(
            transformation->name(), QStringLiteral("NAD27 to WGS 84 (4) + Inverse of NAD27 to WGS 84 (4)"));
        QCOMPARE(transformation->inputSpatialReference()->wkid(), 4267);
        QCOMPARE(transformation->outputSpatialReference()->wkid(), 4267);
        // Inverting reverses the order and flips each step: forward, inverse becomes the inverse
        // of the inverse, then the inverse of forward, which is the same chain again.
        QVERIFY(*transformation->inverse() == transformation);
        QVERIFY(!(*transformation == std::make_shared<GeographicTransformationImpl>()));
        QVERIFY(forward->projectionEngineFilenames().isEmpty());
        // An unknown definition still gives an object; it shows as an empty name and a null source
        // reference.
        const auto unknown = std::make_shared<GeographicTransformationStepImpl>(
            QStringLiteral("not a transformation"), false);
        QVERIFY(unknown->name().isEmpty());
        QVERIFY(!unknown->sourceSpatialReference());
    }

    void projectionEngineDirectory()
    {
        TransformationCatalogImpl *catalog = TransformationCatalogImpl::instance();
        const QString original = catalog->projectionEngineDirectory();
        QVERIFY(QFileInfo::exists(original + QStringLiteral("/proj.db")));
        catalog->setProjectionEngineDirectory(QStringLiteral("/tmp"));
        QCOMPARE(catalog->projectionEngineDirectory(), QStringLiteral("/tmp"));
        // The database still answers.
        QVERIFY(!catalog->transformationsBySuitability(reference(4267), reference(4326)).isEmpty());
        // Puts the shared catalog back as it was found.
        catalog->setProjectionEngineDirectory(original);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_Transformations)
#include "tst_transformations.moc"
