// A UDP datagram as the console receives it, through its parser library in a script engine: the
// priority splits into a severity of 0 to 7 and a facility, every field is text, and a datagram of
// the largest UDP size parses without the patterns running away.
#include "FuzzSupport.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QJSValue>

namespace {

QJSEngine *syslogEngine = nullptr;
QJSValue syslogParse;

// The largest payload of one UDP datagram over IPv4.
const int kMaximumDatagram = 65507;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    syslogEngine = new QJSEngine;
    const QJSValue library = syslogEngine->importModule(QStringLiteral(PALLORA_SYSLOG_MODULE));
    if (library.isError())
        FuzzSupport::fail("the parser library does not load", library.toString());
    syslogParse = library.property(QStringLiteral("parse"));
    if (!syslogParse.isCallable())
        FuzzSupport::fail("the parser library has no parse function", QStringLiteral(PALLORA_SYSLOG_MODULE));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // As the receiver hands it on: the datagram's bytes read as UTF-8.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, kMaximumDatagram)));
    const QString text = QString::fromUtf8(bytes);

    QElapsedTimer timer;
    timer.start();
    QJSValue details = syslogEngine->newObject();
    const QJSValue record = syslogParse.call({ text, details });
    // Generous even for a sanitizer build; a pattern that backtracks over the whole text takes minutes.
    FUZZ_CHECK(
        timer.elapsed() < 3000, QStringLiteral("%1 ms for %2 bytes").arg(timer.elapsed()).arg(bytes.size()));
    FUZZ_CHECK(!record.isError(), record.toString());

    const int severity = record.property(QStringLiteral("severity")).toInt();
    const int facility = record.property(QStringLiteral("facility")).toInt();
    FUZZ_CHECK(severity >= 0 && severity <= 7, QString::number(severity));
    // Priorities have at most three digits.
    FUZZ_CHECK(facility >= 0 && facility * 8 + severity <= 999, QString::number(facility));
    for (const char *name :
        { "timestamp", "hostname", "appName", "processId", "messageId", "structuredData", "message" }) {
        const QString key = QLatin1String(name);
        const QJSValue value = record.property(key);
        FUZZ_CHECK(value.isString(), key);
        // A lone "-" stands for an absent field, which reads empty.
        if (key != QLatin1String("hostname") && key != QLatin1String("message"))
            FUZZ_CHECK(value.toString() != QLatin1String("-"), key);
    }
    // The header the fields were read from is a part of the datagram that starts with the priority.
    const QString header = details.property(QStringLiteral("header")).toString();
    FUZZ_CHECK(header.isEmpty() || (header.startsWith(QLatin1Char('<')) && text.contains(header)), header);
    // The message is the whole datagram or its tail.
    const QString message = record.property(QStringLiteral("message")).toString();
    FUZZ_CHECK(text.endsWith(message), message);
    // A whole-text message means nothing matched: the defaults, priority 11 and empty fields.
    if (message == text && !text.isEmpty()) {
        FUZZ_CHECK(facility * 8 + severity == 11, text);
        FUZZ_CHECK(record.property(QStringLiteral("hostname")).toString().isEmpty(), text);
        FUZZ_CHECK(record.property(QStringLiteral("timestamp")).toString().isEmpty(), text);
    }
    return 0;
}
