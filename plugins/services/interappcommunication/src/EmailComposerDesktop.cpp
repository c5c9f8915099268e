/*
 * Opens the desktop's mail program by running xdg-email with the e-mail as command-line arguments.
 * show() sorts out the addresses, builds the argument list, looks for the program and starts it
 * without waiting. Problems are reported through reportComposeError(), either during the call or
 * later from the process's signals.
 */
#include "EmailComposerDesktop.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextDocumentFragment>

namespace {

// xdg-email takes a leading "-" as an option: such a text is no address and must not become one.
QStringList emailAddresses(const QStringList &texts, QStringList *refused)
{
    QStringList addresses;
    for (const QString &text : texts) {
        // Trimmed before the test below, so a blank in front cannot hide a leading "-".
        const QString address = text.trimmed();
        if (address.isEmpty())
            continue;
        // Refused texts are gathered over all three recipient lists, and show() reports each one;
        // the remaining addresses are still used.
        if (address.startsWith(QLatin1Char('-')))
            refused->append(address);
        else
            addresses << address;
    }
    return addresses;
}

} // namespace

EmailComposerDesktop::EmailComposerDesktop(QQuickItem *parent)
    : EmailComposerInterface(parent)
{ }

void EmailComposerDesktop::show(const QVariantMap &map)
{
    QStringList refused;
    const QStringList to = emailAddresses(textList(map.value(QStringLiteral("to"))), &refused);
    const QStringList cc = emailAddresses(textList(map.value(QStringLiteral("cc"))), &refused);
    const QStringList bcc = emailAddresses(textList(map.value(QStringLiteral("bcc"))), &refused);
    for (const QString &address : qAsConst(refused))
        reportComposeError(QStringLiteral("Invalid address ") + address, ReasonType::SendFailed);
    const QStringList attachments = keptAttachments(map.value(QStringLiteral("attachments")));

    QStringList arguments;
    // The option is repeated for each address: two cc entries give "--cc", first, "--cc", second.
    for (const QString &address : cc)
        arguments << QStringLiteral("--cc") << address;
    for (const QString &address : bcc)
        arguments << QStringLiteral("--bcc") << address;
    const QString subject = map.value(QStringLiteral("subject")).toString();
    if (!subject.isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    QString body = map.value(QStringLiteral("body")).toString();
    // The body is passed as plain text, so markup is removed first: "<b>Hi</b>" becomes "Hi".
    if (map.value(QStringLiteral("html")).toBool())
        body = QTextDocumentFragment::fromHtml(body).toPlainText();
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    for (const QString &path : attachments)
        arguments << QStringLiteral("--attach") << path;
    // The main recipients have no option of their own and follow as bare arguments, which is why
    // none may begin with "-".
    arguments << to;

    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        reportComposeError(
            QStringLiteral("No mail program: xdg-email is not installed"), ReasonType::MailClientOpenFailed);
        return;
    }
    // No shell: each text is one argument, whatever it holds.
    auto process = new QProcess(this);
    // The program's error output goes to this process's own, and its standard output is discarded.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A crash also raises this signal, but finished() follows it and reports there; handling
        // it here too would report it twice. After a failed start finished() never comes, so the
        // process object must be released here.
        if (error != QProcess::FailedToStart)
            return;
        reportComposeError(QStringLiteral("Cannot start xdg-email"), ReasonType::MailClientOpenFailed);
        process->deleteLater();
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
        [this, process](int exitCode, QProcess::ExitStatus status) {
            // A crash and a non-zero exit code are reported alike.
            if (status != QProcess::NormalExit || exitCode != 0) {
                reportComposeError(
                    QStringLiteral("The mail program could not be opened"), ReasonType::MailClientOpenFailed);
            }
            process->deleteLater();
        });
    // Started only after both handlers are connected, so an early failure is not missed.
    process->start(program, arguments);
}
