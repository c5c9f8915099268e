/*
 * Reads and writes the system clipboard, which is fetched again and checked for null in each
 * operation. The getters look at the current MIME data, and the setters do nothing when the value
 * is already there. copy() picks a clipboard form from the kind of script value; a visual item
 * takes a slower path, where copyItem() starts a grab and the image arrives once it has been
 * drawn. That path shares one grab slot across the process. Sharing passes a URL or text on to the
 * platform backend.
 */
#include "Clipboard.h"

#include "BinaryData.h"
#include "ClipboardInterface.h"
#include "ClipboardPlatform.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QQmlInfo>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QSharedPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// One item grab at a time for the whole process, whichever clipboard object started it.
QSharedPointer<QQuickItemGrabResult> &pendingGrab()
{
    // Non-null means a grab is under way: copyItem() refuses another until releasePendingGrab()
    // empties this slot.
    static QSharedPointer<QQuickItemGrabResult> grab;
    return grab;
}

// The grab result must outlive the signal it is emitting, so let go of it from the event loop.
void releasePendingGrab()
{
    QSharedPointer<QQuickItemGrabResult> grab;
    // Swapping empties the slot at once, so a new copy can start, while the local pointer still
    // keeps the result alive.
    grab.swap(pendingGrab());
    // The lambda's copy of the pointer holds the result until the zero timer has fired, which is
    // after the current signal handler has returned.
    if (grab)
        QTimer::singleShot(0, qApp, [grab] {});
}

// The clipboard owns the returned object and may replace it when its content changes, so use it at
// once and don't store it.
const QMimeData *currentMimeData(QClipboard *clipboard)
{
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

} // namespace

Clipboard::Clipboard(QObject *parent)
    : QObject(parent)
{
    // Without a clipboard at this point the object still works, but dataChanged is never relayed
    // to it.
    if (QClipboard *clipboard = ClipboardInterface::systemClipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &Clipboard::dataChanged);
}

bool Clipboard::dataAvailable() const
{
    const QMimeData *mimeData = currentMimeData(ClipboardInterface::systemClipboard());
    return mimeData && !mimeData->formats().isEmpty();
}

QStringList Clipboard::dataTypes() const
{
    const QMimeData *mimeData = currentMimeData(ClipboardInterface::systemClipboard());
    return mimeData ? mimeData->formats() : QStringList();
}

QString Clipboard::text() const
{
    const QMimeData *mimeData = currentMimeData(ClipboardInterface::systemClipboard());
    return mimeData && mimeData->hasText() ? mimeData->text() : QString();
}

void Clipboard::setText(const QString &text)
{
    QClipboard *clipboard = ClipboardInterface::systemClipboard();
    // text() is empty when the clipboard holds no text, so setting "" while it holds only an image
    // returns here and leaves the image in place.
    if (!clipboard || text == this->text())
        return;
    clipboard->setText(text);
}

QString Clipboard::html() const
{
    const QMimeData *mimeData = currentMimeData(ClipboardInterface::systemClipboard());
    return mimeData && mimeData->hasHtml() ? mimeData->html() : QString();
}

void Clipboard::setHtml(const QString &html)
{
    QClipboard *clipboard = ClipboardInterface::systemClipboard();
    if (!clipboard || html == this->html())
        return;
    // The clipboard takes ownership of the new object. It replaces the whole content, so plain
    // text or a colour set earlier is gone afterwards.
    auto mimeData = new QMimeData;
    mimeData->setHtml(html);
    clipboard->setMimeData(mimeData);
}

QColor Clipboard::color() const
{
    const QMimeData *mimeData = currentMimeData(ClipboardInterface::systemClipboard());
    return mimeData && mimeData->hasColor() ? mimeData->colorData().value<QColor>() : QColor();
}

void Clipboard::setColor(const QColor &color)
{
    QClipboard *clipboard = ClipboardInterface::systemClipboard();
    // With no colour on the clipboard, color() gives an invalid QColor, so assigning an invalid
    // one then changes nothing.
    if (!clipboard || color == this->color())
        return;
    auto mimeData = new QMimeData;
    mimeData->setColorData(color);
    clipboard->setMimeData(mimeData);
}

void Clipboard::clear()
{
    if (QClipboard *clipboard = ClipboardInterface::systemClipboard())
        clipboard->clear();
}

bool Clipboard::copy(const QJSValue &data)
{
    QClipboard *clipboard = ClipboardInterface::systemClipboard();
    if (!clipboard)
        return false;

    // Copying nothing empties the clipboard and counts as success.
    if (data.isUndefined() || data.isNull()) {
        clipboard->clear();
        return true;
    }
    if (data.isString() || data.isNumber() || data.isBool()) {
        clipboard->setText(data.toString());
        return true;
    }
    // Dates and QObject wrappers are script objects too, so both must be tested before the general
    // isObject() branch.
    if (data.isDate()) {
        clipboard->setText(data.toDateTime().toString(Qt::ISODate));
        return true;
    }
    if (data.isQObject())
        return copyItem(data.toQObject());
    if (data.isObject()) {
        // Value types such as url and color arrive as their own metatype, a plain script object as
        // a map that is written as JSON text. An array becomes a list and ends in the default
        // branch.
        const QVariant value = data.toVariant();
        switch (value.userType()) {
        case QMetaType::QUrl: {
            auto mimeData = new QMimeData;
            mimeData->setUrls({ value.toUrl() });
            clipboard->setMimeData(mimeData);
            return true;
        }
        case QMetaType::QVariantMap:
            clipboard->setText(JsonUtility::toFormattedString(value.toMap()));
            return true;
        case QMetaType::QColor: {
            auto mimeData = new QMimeData;
            mimeData->setColorData(value);
            clipboard->setMimeData(mimeData);
            return true;
        }
        default:
            qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "object not supported:" << value;
            return false;
        }
    }
    qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "data not supported:" << data.toVariant();
    return false;
}

bool Clipboard::copyItem(QObject *object)
{
    auto item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(FRAMEWORK_CORE) << Q_FUNC_INFO << "qobject not supported:" << object;
        return false;
    }
    if (pendingGrab()) {
        qCCritical(FRAMEWORK_CORE) << Q_FUNC_INFO << "item grabber busy:" << item;
        return false;
    }
    // Qt reports why an item cannot be grabbed (no window, window not visible) itself.
    QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage();
    if (!grab)
        return false;
    // The slot holds the reference that outlives this function; without it the result would be
    // destroyed on return and no image would come.
    pendingGrab() = grab;
    // The lambdas capture a raw pointer because a shared one, stored in the result's own
    // connection, would keep the result alive for good.
    QQuickItemGrabResult *result = grab.data();
    connect(result, &QQuickItemGrabResult::ready, result, [result] {
        // A grab given up on (its item went away) must not overwrite what was copied since.
        if (pendingGrab().data() != result)
            return;
        // Neither lambda uses this, so the Clipboard object may be destroyed while the grab is
        // running and the image still arrives.
        if (QClipboard *clipboard = ClipboardInterface::systemClipboard())
            clipboard->setImage(result->image());
        releasePendingGrab();
    });
    // An item that goes away before it was drawn never delivers its grab; free the grabber for the next copy.
    connect(item, &QObject::destroyed, result, [result] {
        if (pendingGrab().data() == result)
            releasePendingGrab();
    });
    // True means that the grab has started, not that the image is already on the clipboard.
    return true;
}

BinaryData *Clipboard::data(const QString &mimeType) const
{
    const QMimeData *mimeData = currentMimeData(ClipboardInterface::systemClipboard());
    // Null means an empty clipboard. If it holds other formats but not mimeType, the caller gets
    // an object without bytes instead.
    if (!mimeData || mimeData->formats().isEmpty())
        return nullptr;
    return BinaryData::fromByteArray(mimeData->data(mimeType));
}

bool Clipboard::setData(const QString &mimeType, BinaryData *binaryData)
{
    QClipboard *clipboard = ClipboardInterface::systemClipboard();
    if (!clipboard)
        return false;
    if (!binaryData) {
        clipboard->clear();
        return true;
    }
    // Each call replaces all formats: setting "text/html" and then "image/png" leaves only the PNG
    // data.
    auto mimeData = new QMimeData;
    mimeData->setData(mimeType, binaryData->byteArray());
    clipboard->setMimeData(mimeData);
    return true;
}

void Clipboard::share()
{
    QClipboard *clipboard = ClipboardInterface::systemClipboard();
    const QMimeData *mimeData = currentMimeData(clipboard);
    if (!mimeData || mimeData->formats().isEmpty()) {
        qmlWarning(this) << "Nothing to share";
        return;
    }
    const QStringList formats = mimeData->formats();
    // Content can offer both formats, so the URI list is tested first and a copied link is shared
    // as a URL rather than as text. Only the first URL goes out.
    if (formats.contains(QLatin1String("text/uri-list"))) {
        const QList<QUrl> urls = mimeData->urls();
        if (!urls.isEmpty())
            shareBackend()->shareURL(urls.first());
    } else if (formats.contains(QLatin1String("text/plain"))) {
        const QString text = clipboard->text();
        if (text.isEmpty())
            qmlWarning(this) << "Invalid text data";
        else
            shareBackend()->shareText(text);
    } else {
        qmlWarning(this) << "Unsupported data type";
    }
}

void Clipboard::share(const QJSValue &payload)
{
    if (payload.isString()) {
        const QString text = payload.toString();
        if (text.isEmpty())
            qmlWarning(this) << "Invalid text data";
        else
            shareBackend()->shareText(text);
    } else if (payload.isObject()) {
        // A QML url value is an object to the script engine; its variant type tells it apart from
        // other objects.
        const QVariant value = payload.toVariant();
        if (value.userType() == QMetaType::QUrl)
            shareBackend()->shareURL(value.toUrl());
    } else {
        qmlWarning(this) << "Unsupported data type";
    }
}

ClipboardInterface *Clipboard::shareBackend()
{
    // Made on the first share and kept for the rest of the process.
    return ClipboardPlatform::instance();
}
