/*
 * Emulates native window handles on top of QWindow. windowHandle() has to come first: it enters a
 * window in the shared table, where find() later looks handles up and treats an unknown one like
 * one whose window is gone. Messages run synchronously through the procedure stored for the
 * window, which starts out as defWindowProc(). Painting goes through a DeviceContext into an image
 * kept with the window. The table has no lock, so these calls belong on one thread.
 */
#include "WindowFrameApi.h"
#include "WindowFrameApiTesting.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWindow>

#include <map>
#include <memory>
#include <optional>

namespace PalloraWindows {

// Outside the anonymous namespace: DeviceContext, declared in the header, holds one.
struct NativeWindow
{
    // Turns null when the window is destroyed, which find() takes as an unknown handle even if the
    // entry is still in the table.
    QPointer<QWindow> window;
    quintptr userData = 0;
    WindowProc proc = &defWindowProc;
    // Unset means the Qt window's own frame margins apply; margins of zero count as set.
    std::optional<QMargins> margins;
    QImage image;
    QString drawnText;
    int redraws = 0;
};

namespace {

using WindowTable = std::map<WindowHandle, std::shared_ptr<NativeWindow>>;

WindowTable &windowTable()
{
    static WindowTable table;
    return table;
}

std::optional<OsVersion> &scriptedVersion()
{
    static std::optional<OsVersion> version;
    return version;
}

std::shared_ptr<NativeWindow> find(WindowHandle handle)
{
    const auto it = windowTable().find(handle);
    if (it == windowTable().end() || !it->second->window)
        return nullptr;
    return it->second;
}

// Red sits in the low byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
QColor toColor(ColorRef color)
{
    return QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
}

} // namespace

struct DeviceContext
{
    // Shared ownership keeps the image under the painter alive even if the window's table entry is
    // erased before releaseDC(). It is declared before the painter so that it is destroyed after
    // it.
    std::shared_ptr<NativeWindow> native;
    QPainter painter;
};

OsVersion osVersion()
{
    return scriptedVersion().value_or(OsVersion {});
}

WindowHandle windowHandle(QWindow *window)
{
    if (!window)
        return 0;
    const WindowHandle handle = window->winId();
    auto &entry = windowTable()[handle];
    // A handle value can come back for a different window. The old entry is then replaced as a
    // whole, so the new window does not inherit user data, a procedure or an image.
    if (!entry || entry->window != window) {
        entry = std::make_shared<NativeWindow>();
        entry->window = window;
        // The weak pointer keeps this connection from holding the state alive. If the entry was
        // replaced, it no longer matches the one in the table, and the newer window's entry stays.
        QObject::connect(window, &QObject::destroyed, [handle, native = std::weak_ptr<NativeWindow>(entry)] {
            // The handle may have been taken over by a newer window meanwhile.
            const auto it = windowTable().find(handle);
            if (it != windowTable().end() && it->second == native.lock())
                windowTable().erase(it);
        });
    }
    return handle;
}

bool isWindow(WindowHandle handle)
{
    return find(handle) != nullptr;
}

quintptr userData(WindowHandle handle)
{
    const auto native = find(handle);
    return native ? native->userData : 0;
}

void setUserData(WindowHandle handle, quintptr data)
{
    if (const auto native = find(handle))
        native->userData = data;
}

WindowProc windowProc(WindowHandle handle)
{
    const auto native = find(handle);
    return native ? native->proc : nullptr;
}

WindowProc setWindowProc(WindowHandle handle, WindowProc proc)
{
    const auto native = find(handle);
    // Refusing a null procedure keeps the stored one callable, so windowProc() gives null only for
    // an unknown handle.
    if (!native || !proc)
        return nullptr;
    const WindowProc previous = native->proc;
    native->proc = proc;
    return previous;
}

LResult callWindowProc(WindowProc proc, WindowHandle handle, unsigned message, WParam wParam, LParam lParam)
{
    return proc ? proc(handle, message, wParam, lParam) : 0;
}

LResult defWindowProc(WindowHandle handle, unsigned message, WParam, LParam lParam)
{
    if (message != WmNcHitTest)
        return 0;
    // The client area lies inside the window rectangle, so it must be tested first. With a client
    // area 200 by 100 at (100, 100) and margins of 10, the point (95, 150) misses the client,
    // which starts at x 100, but falls in the window, which starts at x 90, and gives HtBorder.
    const QPoint point = pointFromParam(lParam);
    if (clientRect(handle).contains(point))
        return HtClient;
    if (windowRect(handle).contains(point))
        return HtBorder;
    return HtNowhere;
}

LResult sendMessage(WindowHandle handle, unsigned message, WParam wParam, LParam lParam)
{
    // The shared pointer held here keeps the window's state alive while the procedure runs, even
    // if the procedure destroys the window.
    const auto native = find(handle);
    return native ? callWindowProc(native->proc, handle, message, wParam, lParam) : 0;
}

LParam pointParam(const QPoint &point)
{
    // The point (-2, 5) packs to 0x0005fffe. Coordinates outside -32768 to 32767 lose their high
    // bits.
    return LParam((quint32(point.x()) & 0xffff) | ((quint32(point.y()) & 0xffff) << 16));
}

QPoint pointFromParam(LParam lParam)
{
    // The casts to qint16 bring the sign back: 0xfffe becomes -2 again, as happens on screens left
    // of or above the primary one.
    return QPoint(qint16(lParam & 0xffff), qint16((lParam >> 16) & 0xffff));
}

Rect clientRect(WindowHandle handle)
{
    const auto native = find(handle);
    return native ? Rect::fromQRect(native->window->geometry()) : Rect {};
}

Rect windowRect(WindowHandle handle)
{
    const auto native = find(handle);
    if (!native)
        return {};
    const QMargins margins = native->margins.value_or(native->window->frameMargins());
    return Rect::fromQRect(native->window->geometry().marginsAdded(margins));
}

QPoint clientToScreen(WindowHandle handle, const QPoint &point)
{
    // An unknown handle gives an empty rectangle at the origin, so the point comes back unchanged.
    const Rect client = clientRect(handle);
    return point + QPoint(client.left, client.top);
}

unsigned windowStyle(WindowHandle handle)
{
    const auto native = find(handle);
    if (!native)
        return 0;
    const Qt::WindowFlags flags = native->window->flags();
    const Qt::WindowType type = native->window->type();
    // The frameless hint wins over any decoration hints, and types such as popups and tool tips
    // count as undecorated.
    if ((flags & Qt::FramelessWindowHint) || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
        return 0;
    // Without customising hints Qt gives a window every decoration its type has.
    if (!(flags & Qt::CustomizeWindowHint)) {
        // A plain Qt::Window ends up with all four bits, 0xf, while a dialog or tool window gets
        // 0x3, without the minimize and maximize boxes.
        unsigned style = StyleCaption | StyleSysMenu;
        if (type == Qt::Window)
            style |= StyleMinimizeBox | StyleMaximizeBox;
        return style;
    }
    // With customising hints only what is named counts: the title hint alone gives StyleCaption
    // and no buttons.
    unsigned style = 0;
    if (flags & Qt::WindowTitleHint)
        style |= StyleCaption;
    if (flags & Qt::WindowSystemMenuHint)
        style |= StyleSysMenu;
    if (flags & Qt::WindowMinimizeButtonHint)
        style |= StyleMinimizeBox;
    if (flags & Qt::WindowMaximizeButtonHint)
        style |= StyleMaximizeBox;
    return style;
}

QString windowText(WindowHandle handle, int maxLength)
{
    const auto native = find(handle);
    // QString::left() returns the whole string for a negative length, so the length is raised to 0
    // first to give an empty text.
    return native ? native->window->title().left(qMax(0, maxLength)) : QString();
}

int captionButtonSize()
{
    // The desktop style's title-bar button; without a widgets application there is no such style.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 0;
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
}

void redrawFrame(WindowHandle handle)
{
    const auto native = find(handle);
    if (!native)
        return;
    ++native->redraws;
    // The procedure paints before this returns, so one that calls redrawFrame() while handling
    // WmNcPaint re-enters itself.
    sendMessage(handle, WmNcPaint, 1, 0);
}

DeviceContext *windowDC(WindowHandle handle)
{
    const auto native = find(handle);
    if (!native)
        return nullptr;
    const Rect rect = windowRect(handle);
    // A painter cannot begin on an image without pixels, so each side is at least 1.
    const QSize size(qMax(1, rect.width()), qMax(1, rect.height()));
    // The image is renewed only when the window's size changes. Otherwise earlier painting stays,
    // and a new context draws over it.
    if (native->image.size() != size) {
        native->image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        native->image.fill(Qt::transparent);
    }
    auto *dc = new DeviceContext;
    dc->native = native;
    // An image takes one active painter at a time, so a context must be released before the next
    // is requested for the same window.
    dc->painter.begin(&native->image);
    dc->painter.setFont(QGuiApplication::font());
    return dc;
}

void releaseDC(WindowHandle, DeviceContext *dc)
{
    if (!dc)
        return;
    dc->painter.end();
    delete dc;
}

void fillRect(DeviceContext *dc, const Rect &rect, ColorRef color)
{
    if (dc && !rect.isEmpty())
        dc->painter.fillRect(rect.toQRect(), toColor(color));
}

void frameRect(DeviceContext *dc, const Rect &rect, ColorRef color, int width)
{
    if (!dc || rect.isEmpty() || width <= 0)
        return;
    // The width is limited to the shorter side: a 10 by 4 rectangle with width 6 uses 4, and the
    // top band then covers it all.
    const int w = qMin(width, qMin(rect.width(), rect.height()));
    fillRect(dc, { rect.left, rect.top, rect.right, rect.top + w }, color);
    fillRect(dc, { rect.left, rect.bottom - w, rect.right, rect.bottom }, color);
    // The side bands run between the top and bottom ones. In a 100 by 50 rectangle at the origin
    // with width 2 they span y 2 to 48. Where the top and bottom bands meet or overlap, the sides
    // are empty and fillRect() skips them.
    fillRect(dc, { rect.left, rect.top + w, rect.left + w, rect.bottom - w }, color);
    fillRect(dc, { rect.right - w, rect.top + w, rect.right, rect.bottom - w }, color);
}

void drawLine(DeviceContext *dc, const QPoint &from, const QPoint &to, ColorRef color, int penWidth)
{
    if (!dc)
        return;
    dc->painter.setRenderHint(QPainter::Antialiasing, false);
    // Flat caps end a thick line at its end points; the default square cap would add half the pen
    // width at both ends.
    dc->painter.setPen(QPen(toColor(color), penWidth, Qt::SolidLine, Qt::FlatCap));
    dc->painter.drawLine(from, to);
}

void drawText(DeviceContext *dc, const Rect &rect, const QString &text, ColorRef color, unsigned flags)
{
    if (!dc || rect.isEmpty())
        return;
    QString shown = text;
    // Measured with the painter's own font, so the shortened text fits the width it is drawn in.
    if (flags & TextEndEllipsis)
        shown = QFontMetrics(dc->painter.font()).elidedText(text, Qt::ElideRight, rect.width());
    int alignment = Qt::TextSingleLine;
    alignment |= (flags & TextCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    alignment |= (flags & TextVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    dc->painter.setPen(toColor(color));
    dc->painter.drawText(rect.toQRect(), alignment, shown);
    dc->native->drawnText = shown;
}

namespace Testing {

void setOsVersion(int major, int minor)
{
    scriptedVersion() = OsVersion { major, minor };
}

void resetOsVersion()
{
    scriptedVersion().reset();
}

void setFrameMargins(WindowHandle handle, const QMargins &margins)
{
    // This moves what windowRect() reports, and with it border hit tests and the image size
    // windowDC() picks; the client rectangle stays as it is.
    if (const auto native = find(handle))
        native->margins = margins;
}

QImage windowImage(WindowHandle handle)
{
    const auto native = find(handle);
    return native ? native->image : QImage();
}

QString lastDrawnText(WindowHandle handle)
{
    const auto native = find(handle);
    return native ? native->drawnText : QString();
}

int frameRedraws(WindowHandle handle)
{
    const auto native = find(handle);
    return native ? native->redraws : 0;
}

} // namespace Testing

} // namespace PalloraWindows
