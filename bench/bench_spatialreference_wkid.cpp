// Creation of spatial references by WKID in the mapping core, against PROJ itself on the same codes: the
// core's creation (PROJ's database lookup and WKT text, plus the core's reading of type, unit, base system
// and area of use) and PROJ's bare database lookup with the WKT text. Each code is made once ("first") and
// then again ("again"), which shows what the core keeps between creations.
#include "SpatialReferenceImpl.h"

#include <proj.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QVector>

#include <cstdio>
#include <functional>

namespace {

QVector<int> codes()
{
    QVector<int> codes { 4326, 3857, 4269, 4258, 27700, 2154, 3035, 25832, 2056, 28992 };
    for (int zone = 1; zone <= 60; ++zone) {
        codes.append(32600 + zone);
        codes.append(32700 + zone);
    }
    return codes;
}

double microsecondsPerCode(const QVector<int> &codes, int rounds, const std::function<void(int)> &make)
{
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round) {
        for (int code : codes)
            make(code);
    }
    return timer.nsecsElapsed() / 1000.0 / (codes.size() * rounds);
}

} // namespace

int main()
{
    const QVector<int> all = codes();
    PJ_CONTEXT *context = proj_context_create();
    const char *const options[] = { "MULTILINE=NO", nullptr };
    const auto proj = [context, &options](int code) {
        const QByteArray text = QByteArray::number(code);
        PJ *crs = proj_create_from_database(context, "EPSG", text.constData(), PJ_CATEGORY_CRS, 0, nullptr);
        proj_as_wkt(context, crs, PJ_WKT2_2019, options);
        proj_destroy(crs);
    };
    int projected = 0;
    const auto core
        = [&projected](int code) { projected += QGVImpl::SpatialReferenceImpl(code).isProjected(); };

    // PROJ warms its database connection on the first lookup; both sides start warm.
    proj(4326);
    QGVImpl::SpatialReferenceImpl(4326);

    const double projFirst = microsecondsPerCode(all, 1, proj);
    const double coreFirst = microsecondsPerCode(all, 1, core);
    const double projAgain = microsecondsPerCode(all, 5, proj);
    const double coreAgain = microsecondsPerCode(all, 5, core);
    proj_context_destroy(context);

    std::printf("spatial reference by WKID, %d EPSG codes (%d projected)\n", int(all.size()), projected / 6);
    std::printf("  %-44s %10s %10s\n", "", "first", "again");
    std::printf("  %-44s %8.1f us %8.1f us\n", "PROJ create_from_database + as_wkt", projFirst, projAgain);
    std::printf("  %-44s %8.1f us %8.1f us\n", "core SpatialReferenceImpl(wkid)", coreFirst, coreAgain);
    std::printf("  %-44s %9.2fx %9.2fx\n", "core / PROJ", coreFirst / projFirst, coreAgain / projAgain);
    return 0;
}
