// A style file from outside, opened as a symbol style and as a dictionary style: each loads or fails to load,
// and a loaded one answers a search with every kind of criterion, its default parameters, and fetches by
// keys (one, several, unknown) and, for the dictionary, by attributes through its rules (as a fetch and at
// once, as a renderer draws), without failing.
// symbol_style_seeds.sh makes the seeds with the sqlite3 program.
#include "FuzzSupport.h"
#include "SymbolImpl.h"
#include "SymbolStyleImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication *application = nullptr;
QString filePath;

void exerciseStyle(QGVImpl::SymbolStyleImpl &style, const std::function<void(int &)> &more)
{
    using Qelvo::TerrikRuntime::LoadStatus;
    style.load();
    FuzzSupport::runUntil([&]() { return style.loadStatus() != LoadStatus::LoadStatusLoading; });
    if (style.loadStatus() != LoadStatus::LoadStatusLoaded)
        return;
    int done = 0;
    int started = 0;
    QObject::connect(&style, &QGVImpl::SymbolStyleImpl::searchSymbolsCompleted,
        [&done](const QUuid &, const std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl> &list) {
            if (list) {
                for (const auto &result : list->elements()) {
                    if (result->symbol())
                        (void)result->symbol()->toJson();
                }
            }
            ++done;
        });
    QObject::connect(&style, &QGVImpl::SymbolStyleImpl::fetchSymbolCompleted,
        [&done](const QUuid &, const std::shared_ptr<QGVImpl::SymbolImpl> &symbol) {
            if (symbol)
                (void)symbol->toJson();
            ++done;
        });
    QObject::connect(
        &style, &QGVImpl::SymbolStyleImpl::defaultSearchParametersCompleted, [&done]() { ++done; });
    const auto count = [&started](const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher) {
        if (watcher && watcher->isValid())
            ++started;
    };
    auto criteria = std::make_shared<QGVImpl::SymbolStyleSearchParametersImpl>();
    criteria->setTags({ QStringLiteral("a"), QStringLiteral("road") });
    criteria->setNames({ QStringLiteral("R") });
    criteria->setCategoriesStrictlyMatch(true);
    criteria->setCategories({ QStringLiteral("Transport") });
    count(style.searchSymbols(nullptr));
    count(style.searchSymbols(criteria));
    count(style.defaultSearchParameters());
    count(style.fetchSymbol(QStringList { QStringLiteral("pin") }));
    count(style.fetchSymbol(
        QStringList { QStringLiteral("pin"), QStringLiteral("road-major"), QStringLiteral("x") }));
    more(started);
    FuzzSupport::runUntil([&]() { return done == started; });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_symbol_style_%1.sqlite").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::writeFile(filePath, data, size))
        return 0;
    {
        QGVImpl::SymbolStyleImpl style;
        style.setStyleLocation(filePath);
        exerciseStyle(style, [](int &) {});
    }
    {
        QGVImpl::DictionarySymbolStyleImpl dictionary;
        dictionary.setStyleLocation(filePath);
        exerciseStyle(dictionary, [&dictionary](int &started) {
            (void)dictionary.symbologyFieldNames();
            (void)dictionary.textFieldNames();
            (void)dictionary.configurationProperties();
            QMap<QString, QVariant> attributes;
            for (const QString &field : dictionary.symbologyFieldNames())
                attributes.insert(field, QStringLiteral("1"));
            attributes.insert(QStringLiteral("kind"), QStringLiteral("pin"));
            // At once, as a renderer asks while drawing: twice, the second from the cache.
            for (int i = 0; i < 2; ++i) {
                if (const auto symbol = dictionary.symbolFor(attributes))
                    (void)symbol->toJson();
            }
            const auto watcher = dictionary.fetchSymbol(attributes);
            if (watcher && watcher->isValid())
                ++started;
        });
    }
    QFile::remove(filePath);
    return 0;
}
