// The local locator's text search against the sqlite3 program, on the same 100,000-row locator file in one
// run: 10,000 geocodes through the core's locator (FTS5 candidates, scoring, filtering and ordering),
// against the sqlite3 program running the same FTS5 candidate queries (the search alone) from a script file
// on a copy of the labels with the same index. Prints geocodes per second of each and the ratio
// ours / peer (rate); the aim is at least 0.5.
#include "LocalLocator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Writes a random address table as CSV, has the sqlite3 program import it into the locator file,
// and builds a second file holding only the labels and their FTS5 index. The same random texts
// then go through LocalLocator in this process and, as MATCH queries, through one sqlite3 process.
// The steps depend on their order: the peer file is filled from the finished locator file, and the
// query script is written between the two timed spans so that it counts for neither side.
constexpr int kRows = 100000;
constexpr int kGeocodes = 10000;

// Twenty stems times fifty base-36 endings give 1,000 distinct names, from "Oak0" to "Elm1d" (49
// is 1d in base 36). With no space inside, each name is a single search token. The list is built
// on the first call and the reference stays valid afterwards.
const QStringList &streetNames()
{
    static const QStringList names = [] {
        const QStringList first = { QStringLiteral("Oak"), QStringLiteral("Mill"), QStringLiteral("Harbour"),
            QStringLiteral("Church"), QStringLiteral("Station"), QStringLiteral("Bridge"),
            QStringLiteral("Castle"), QStringLiteral("Market"), QStringLiteral("Quarry"),
            QStringLiteral("Willow"), QStringLiteral("Cedar"), QStringLiteral("Heron"),
            QStringLiteral("Orchard"), QStringLiteral("Meadow"), QStringLiteral("Forge"),
            QStringLiteral("Abbey"), QStringLiteral("Beacon"), QStringLiteral("Copper"),
            QStringLiteral("Dove"), QStringLiteral("Elm") };
        QStringList all;
        for (const QString &a : first) {
            for (int n = 0; n < 50; ++n)
                all.append(a + QString::number(n, 36));
        }
        return all;
    }();
    return names;
}

// The remainder limits the towns to 200 names, "Town0" to "Town5j" (199 = 5 * 36 + 19).
QString cityName(int i)
{
    return QStringLiteral("Town") + QString::number(i % 200, 36);
}

// Makes an SQL string literal by doubling inner single quotes: it's becomes 'it''s'. Both the
// ATTACH path and the MATCH expressions go through here.
QString sqlText(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Feeds the script to sqlite3 on standard input and discards the rows it prints. The time runs
// from before the process starts until it ends, so start-up and opening the database count; pass
// null where no time is wanted.
bool runSqlite(const QString &database, const QString &scriptFile, double *seconds)
{
    QProcess process;
    process.setStandardInputFile(scriptFile);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), database });
    process.waitForFinished(-1);
    if (seconds)
        *seconds = timer.nsecsElapsed() / 1e9;
    if (process.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString locatorPath = folder.filePath(QStringLiteral("locator.sqlite"));
    const QString peerPath = folder.filePath(QStringLiteral("peer.sqlite"));
    const QString csvPath = folder.filePath(QStringLiteral("addresses.csv"));
    const QStringList suffixes
        = { QStringLiteral("Road"), QStringLiteral("Street"), QStringLiteral("Lane"), QStringLiteral("Way") };
    const QStringList &streets = streetNames();
    // The fixed seed repeats the data from run to run. Rows and search texts draw from this one
    // generator, so an extra draw for the rows changes the texts too.
    QRandomGenerator random(53);
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly))
            return 1;
        // Declared after the file, the stream is destroyed first and flushes into a file that is
        // still open; the block must end before sqlite3 reads the CSV.
        QTextStream out(&csv);
        for (int i = 1; i <= kRows; ++i) {
            const QString street = streets.at(int(random.bounded(streets.size()))) + QLatin1Char(' ')
                + suffixes.at(int(random.bounded(suffixes.size())));
            const QString city = cityName(int(random.bounded(200)));
            const int house = 1 + int(random.bounded(300));
            // A row reads 1,12 Oak0 Road Town5,12,Oak0 Road,Town5,R,P,GB,,-9.5,53.5 in the table's
            // column order, with an empty category. No value holds a comma or quote, so none is
            // escaped.
            out << i << ',' << house << ' ' << street << ' ' << city << ',' << house << ',' << street << ','
                << city << ",R,P,GB,," << (-10 + random.bounded(2.0)) << ',' << (53 + random.bounded(2.0))
                << '\n';
        }
    }
    QFile script(folder.filePath(QStringLiteral("make.sql")));
    if (!script.open(QIODevice::WriteOnly))
        return 1;
    // Creating the table first gives the columns their types and makes .import take the first CSV
    // line as data, not as a header.
    script.write(
        QStringLiteral("CREATE TABLE addresses(id INTEGER PRIMARY KEY, label TEXT NOT NULL, house TEXT,"
                       " street TEXT, city TEXT, region TEXT, postal TEXT, country TEXT, category TEXT,"
                       " x REAL NOT NULL, y REAL NOT NULL);\n.import --csv '%1' addresses\n")
            .arg(csvPath)
            .toUtf8());
    script.close();
    if (!runSqlite(locatorPath, script.fileName(), nullptr))
        return 1;
    // The peer's file: the same labels under the same FTS5 index, built before the timing starts.
    QFile peerScript(folder.filePath(QStringLiteral("peer.sql")));
    if (!peerScript.open(QIODevice::WriteOnly))
        return 1;
    peerScript.write(
        QStringLiteral("ATTACH %1 AS source;\nCREATE VIRTUAL TABLE labels USING fts5(label, tokenize ="
                       " 'unicode61 remove_diacritics 0');\n"
                       "INSERT INTO labels(rowid, label) SELECT id, label FROM source.addresses;\n")
            .arg(sqlText(locatorPath))
            .toUtf8());
    peerScript.close();
    if (!runSqlite(peerPath, peerScript.fileName(), nullptr))
        return 1;

    // The texts: a street name and a town, as a user types them. The street's suffix ("road") is left out: a
    // token that a quarter of the rows hold makes both sides list 25,000 candidates per geocode.
    QStringList texts;
    // A street name matches about 100 rows (100,000 / 1,000) and a town about 500 (100,000 / 200),
    // so a text has roughly 600 candidates.
    for (int i = 0; i < kGeocodes; ++i) {
        texts.append(streets.at(int(random.bounded(streets.size()))) + QLatin1Char(' ')
            + cityName(int(random.bounded(200))));
    }

    QString why;
    QElapsedTimer loadTimer;
    loadTimer.start();
    auto locator = QGVImpl::LocalLocator::open(locatorPath, &why);
    if (!locator) {
        std::fprintf(stderr, "locator: %s\n", qPrintable(why));
        return 1;
    }
    const double loadSeconds = loadTimer.nsecsElapsed() / 1e9;

    QGVImpl::LocalLocator::Filter filter;
    qint64 results = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString &text : qAsConst(texts))
        results += locator->geocode(text, filter).size();
    const double ours = timer.nsecsElapsed() / 1e9;

    QFile queries(folder.filePath(QStringLiteral("queries.sql")));
    if (!queries.open(QIODevice::WriteOnly))
        return 1;
    for (const QString &text : qAsConst(texts)) {
        QStringList terms;
        // Double quotes make each token an FTS5 string, never an operator; two tokens a and b give
        // MATCH '"a" OR "b"'.
        for (const QString &token : QGVImpl::LocalLocator::tokens(text))
            terms.append(QLatin1Char('"') + token + QLatin1Char('"'));
        queries.write(QStringLiteral("SELECT rowid FROM labels WHERE labels MATCH %1;\n")
                          .arg(sqlText(terms.join(QLatin1String(" OR "))))
                          .toUtf8());
    }
    queries.close();
    double peer = 0;
    if (!runSqlite(peerPath, queries.fileName(), &peer))
        return 1;

    std::printf("Local locator, %d rows (loaded and indexed in %.3f s), %d geocodes (%lld results)\n", kRows,
        loadSeconds, kGeocodes, results);
    std::printf(
        "  %-34s %8.3f s %10.0f geocodes/s\n", "ours (LocalLocator::geocode)", ours, kGeocodes / ours);
    std::printf(
        "  %-34s %8.3f s %10.0f geocodes/s\n", "sqlite3 program (FTS5 candidates)", peer, kGeocodes / peer);
    // Both sides answer the same number of texts, so the ratio of rates reduces to peer time over
    // our time: 3 s against our 4 s gives 0.75.
    std::printf("  ratio (rate ours / peer)           %8.2f (aim: at least 0.5)\n", peer / ours);
    return 0;
}
