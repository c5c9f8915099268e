/*
 * Takes over a native window's procedure to draw its title bar and border and to answer hit tests
 * on them. attach stores this object in the window's user data and swaps the procedure;
 * frameWindowProc finds the object there and passes messages to handleMessage, which forwards what
 * it does not answer to the replaced procedure. Painting and hit testing both refresh the layout
 * first, so what is drawn and what can be clicked agree. A nonzero m_handle means attached.
 */
#include "WinCustomFrame.h"

#include <QDebug>
#include <QWindow>

using namespace PalloraWindows;

namespace {

constexpr int MaxTitleLength = 260;

ColorRef toColorRef(const QColor &color)
{
    // The frame is painted opaque: alpha is dropped and an unset colour is black.
    return color.isValid() ? rgb(color.red(), color.green(), color.blue()) : rgb(0, 0, 0);
}

} // namespace

WinCustomFrame::WinCustomFrame(QObject *parent)
    : QObject(parent)
{ }

WinCustomFrame::~WinCustomFrame()
{
    // Without this the native window would go on calling into a deleted object.
    detach();
}

void WinCustomFrame::attach(QWindow *window)
{
    if (!window)
        return;
    if (m_handle)
        detach();

    m_window = window;
    m_handle = windowHandle(window);
    const Rect frame = windowRect(m_handle);
    const Rect client = clientRect(m_handle);
    // The border widths are taken while the native frame is still in charge: a frame starting at x
    // 100 and a client area at 108 give a left margin of 8.
    m_margins = QMargins(client.left - frame.left, client.top - frame.top, frame.right - client.right,
        frame.bottom - client.bottom);
    qDebug() << Q_FUNC_INFO << m_handle;

    // Stored before the swap, so that messages reaching the new procedure find their frame instead
    // of falling through to the default procedure.
    PalloraWindows::setUserData(m_handle, reinterpret_cast<quintptr>(this));
    m_previousProc = setWindowProc(m_handle, &WinCustomFrame::frameWindowProc);
    redrawFrame(m_handle);
}

void WinCustomFrame::detach()
{
    if (!m_handle)
        return;
    qDebug() << Q_FUNC_INFO << m_handle;

    // User data and procedure are each reset only while they are still this frame's own, so a
    // later replacement by other code is not undone.
    if (PalloraWindows::userData(m_handle) == reinterpret_cast<quintptr>(this))
        PalloraWindows::setUserData(m_handle, 0);
    // Putting the previous procedure back keeps a window whose close was refused working normally.
    if (windowProc(m_handle) == &WinCustomFrame::frameWindowProc && m_previousProc)
        setWindowProc(m_handle, m_previousProc);

    m_window = nullptr;
    m_handle = 0;
    m_previousProc = nullptr;
}

QColor WinCustomFrame::color(ColorRole role) const
{
    return m_colors[size_t(role)];
}

void WinCustomFrame::setColor(ColorRole role, const QColor &color)
{
    QColor &member = m_colors[size_t(role)];
    if (member == color)
        return;
    member = color;
    if (m_handle)
        redrawFrame(m_handle);
}

bool WinCustomFrame::isSupported()
{
    const OsVersion version = osVersion();
    return !(version.major < 6 || version.minor < 2);
}

LResult WinCustomFrame::frameWindowProc(WindowHandle handle, unsigned message, WParam wParam, LParam lParam)
{
    if (auto *frame = reinterpret_cast<WinCustomFrame *>(PalloraWindows::userData(handle)))
        return frame->handleMessage(handle, message, wParam, lParam);
    return defWindowProc(handle, message, wParam, lParam);
}

LResult WinCustomFrame::handleMessage(WindowHandle handle, unsigned message, WParam wParam, LParam lParam)
{
    switch (message) {
    case WmClose: {
        // Let go of the window before it handles the close, which may delete this frame.
        const WindowProc previous = m_previousProc;
        detach();
        // Only local copies are used from here on, because detach has cleared the members and the
        // call may delete this object.
        return callWindowProc(previous, handle, message, wParam, lParam);
    }
    case WmNcHitTest:
        return hitTest(handle, wParam, lParam);
    case WmNcPaint:
        // Not forwarded, or the replaced procedure would draw its own frame over this one.
        return paintFrame(handle);
    case WmNcActivate:
        // Set before the redraw, since paintFrame picks the active or inactive text colour by it.
        m_active = wParam != 0;
        redrawFrame(handle);
        break;
    case WmActivate:
    case WmSetText:
    case WmShowWindow:
    case WmActivateApp:
    case WmStyleChanged:
    case WmSetIcon:
        redrawFrame(handle);
        break;
    default:
        break;
    }
    return callWindowProc(m_previousProc, handle, message, wParam, lParam);
}

LResult WinCustomFrame::hitTest(WindowHandle handle, WParam wParam, LParam lParam)
{
    // The window may have moved since the last paint, which the screen rectangles follow.
    updateLayout();
    const QPoint point = pointFromParam(lParam);
    // The title rectangle starts one margin inside the window, so the outer edges keep the
    // replaced procedure's answers, resizing included.
    if (!m_screenTitleRect.contains(point))
        return callWindowProc(m_previousProc, handle, WmNcHitTest, wParam, lParam);

    const unsigned style = windowStyle(handle);
    // The buttons lie inside the title rectangle, so they are tested before the caption is given
    // as the answer.
    if (m_screenCloseRect.contains(point))
        return HtClose;
    if ((style & StyleMaximizeBox) && m_screenMaximizeRect.contains(point))
        return HtMaxButton;
    if ((style & StyleMinimizeBox) && m_screenMinimizeRect.contains(point))
        return HtMinButton;
    if ((style & StyleSysMenu) && m_screenSysMenuRect.contains(point))
        return HtSysMenu;
    return HtCaption;
}

void WinCustomFrame::updateLayout()
{
    if (!m_handle || !isWindow(m_handle))
        return;

    const Rect frame = windowRect(m_handle);
    const int width = frame.width();
    const int s = captionButtonSize();
    const int m = m_margins.left();
    const int top = m_margins.top();
    const unsigned style = windowStyle(m_handle);

    m_captionRect = { 0, 0, width, top };
    m_titleRect = { m, m, width - m, top };
    // Buttons are placed from the right. With width 800, margin 8 and button size 30, close spans
    // x 762 to 792, maximise 732 to 762 and minimise 702 to 732; without a maximise box, minimise
    // moves up to 732 to 762.
    m_closeRect = { width - m - s, m, width - m, m + s };
    int left = m_closeRect.left;
    // Cleared first, so a button the style no longer has keeps no old rectangle.
    m_maximizeRect = {};
    if (style & StyleMaximizeBox) {
        m_maximizeRect = { left - s, m, left, m + s };
        left -= s;
    }
    m_minimizeRect = {};
    if (style & StyleMinimizeBox)
        m_minimizeRect = { left - s, m, left, m + s };
    m_sysMenuRect = {};
    if (style & StyleSysMenu)
        m_sysMenuRect = Rect { m, m, m + s, m + s }.adjusted(-1);

    // Window coordinates to screen ones: as client points, then by the client area's offset in the window.
    const QPoint offset = QPoint(frame.left, frame.top) - clientToScreen(m_handle, QPoint());
    // For a window at (100, 50) whose client area starts at (108, 88) the offset is (-8, -38). The
    // window point (762, 8) maps to (870, 96) and, with the offset, to (862, 58), which is the
    // window's corner plus the point.
    const auto toScreen = [this, &offset](const Rect &rect) {
        const QPoint topLeft = clientToScreen(m_handle, QPoint(rect.left, rect.top)) + offset;
        const QPoint bottomRight = clientToScreen(m_handle, QPoint(rect.right, rect.bottom)) + offset;
        return Rect { topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y() };
    };
    m_screenTitleRect = toScreen(m_titleRect);
    m_screenCloseRect = toScreen(m_closeRect);
    m_screenMaximizeRect = toScreen(m_maximizeRect);
    m_screenMinimizeRect = toScreen(m_minimizeRect);
    m_screenSysMenuRect = toScreen(m_sysMenuRect);
}

LResult WinCustomFrame::paintFrame(WindowHandle handle)
{
    updateLayout();
    DeviceContext *dc = windowDC(handle);
    if (!dc)
        return 0;

    const Rect frame = windowRect(handle);
    const Rect whole { 0, 0, frame.width(), frame.height() };
    const unsigned style = windowStyle(handle);
    const ColorRef caption = toColorRef(color(ColorRole::Caption));
    const ColorRef text = toColorRef(color(m_active ? ColorRole::ActiveText : ColorRole::InactiveText));

    frameRect(dc, whole, caption, m_margins.left());
    fillRect(dc, m_captionRect, caption);

    const Rect close = m_closeRect.adjusted(-8);
    drawLine(dc, QPoint(close.left, close.top), QPoint(close.right, close.bottom), text, 2);
    drawLine(dc, QPoint(close.right, close.top), QPoint(close.left, close.bottom), text, 2);

    if (style & StyleMaximizeBox) {
        const Rect box = m_maximizeRect.adjusted(-4);
        frameRect(dc, box, text, 1);
        fillRect(dc, { box.left, box.top, box.right, box.top + 3 }, text);
    }
    if (style & StyleMinimizeBox) {
        const Rect box = m_minimizeRect.adjusted(-4);
        fillRect(dc, { box.left, box.bottom - 3, box.right, box.bottom }, text);
    }
    if (style & StyleCaption)
        drawText(dc, m_titleRect, windowText(handle, MaxTitleLength), text,
            TextEndEllipsis | TextVCenter | TextCenter);

    // Drawn last, as the caption-coloured ring and fill cover the same outermost pixels.
    frameRect(dc, whole, toColorRef(color(ColorRole::Border)), 1);
    // Pairs with windowDC above; a return added in between would have to release the context too.
    releaseDC(handle, dc);
    return 0;
}
