#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QWindow;

// The window calls a custom frame makes on Windows: native window handles with their window
// procedure and user data, non-client messages and hit-test codes, the window's geometry, style
// and text, and frame painting into the whole window. On Linux there is no such native layer: the
// functions keep a small table of the Qt windows handed to them, deliver messages only when
// sendMessage is called, report the Qt window's own geometry, flags and title, and paint into an
// image of the window that nothing puts on screen. osVersion() reports no Windows version.
namespace PalloraWindows {

using WindowHandle = quintptr; // 0 is no window
using WParam = quintptr;
using LParam = qintptr;
using LResult = qintptr;
using WindowProc = LResult (*)(WindowHandle, unsigned message, WParam, LParam);
using ColorRef = quint32; // 0x00bbggrr, no alpha: frame painting is opaque

enum Message : unsigned {
    WmActivate = 6,
    WmSetText = 12,
    WmClose = 16,
    WmShowWindow = 24,
    WmActivateApp = 28,
    WmStyleChanged = 125,
    WmSetIcon = 128,
    WmNcHitTest = 132,
    WmNcPaint = 133,
    WmNcActivate = 134,
};

enum HitTest : int {
    HtNowhere = 0,
    HtClient = 1,
    HtCaption = 2,
    HtSysMenu = 3,
    HtMinButton = 8,
    HtMaxButton = 9,
    HtBorder = 18,
    HtClose = 20,
};

enum WindowStyle : unsigned {
    StyleCaption = 0x1,
    StyleSysMenu = 0x2,
    StyleMinimizeBox = 0x4,
    StyleMaximizeBox = 0x8,
};

enum TextFlag : unsigned {
    TextCenter = 0x1,
    TextVCenter = 0x2,
    TextEndEllipsis = 0x4,
};

// A rectangle as the window API counts it: right and bottom are one past the last pixel.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(const QPoint &point) const
    {
        return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
    }
    Rect adjusted(int delta) const { return { left - delta, top - delta, right + delta, bottom + delta }; }
    QRect toQRect() const { return QRect(left, top, width(), height()); }
    static Rect fromQRect(const QRect &rect)
    {
        return { rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1 };
    }
    bool operator==(const Rect &other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const Rect &other) const { return !(*this == other); }
};

struct OsVersion
{
    int major = 0;
    int minor = 0;
};

// The running system's Windows version; 0.0 where the system is not Windows.
OsVersion osVersion();

// Native window behind a Qt window (creates the Qt window's platform window when needed).
WindowHandle windowHandle(QWindow *window);
bool isWindow(WindowHandle handle);

quintptr userData(WindowHandle handle);
void setUserData(WindowHandle handle, quintptr data);
WindowProc windowProc(WindowHandle handle);
// Installs a procedure and returns the one it replaces (null for an unknown handle).
WindowProc setWindowProc(WindowHandle handle, WindowProc proc);
LResult callWindowProc(WindowProc proc, WindowHandle handle, unsigned message, WParam wParam, LParam lParam);
// The system's own handling: hit tests by geometry (client, border, nowhere), 0 for everything else.
LResult defWindowProc(WindowHandle handle, unsigned message, WParam wParam, LParam lParam);
// Delivers a message to the window's installed procedure, synchronously.
LResult sendMessage(WindowHandle handle, unsigned message, WParam wParam, LParam lParam);

// A screen point packed as two signed 16-bit coordinates, x in the low word.
LParam pointParam(const QPoint &point);
QPoint pointFromParam(LParam lParam);

// Window and client rectangles in screen coordinates.
Rect windowRect(WindowHandle handle);
Rect clientRect(WindowHandle handle);
QPoint clientToScreen(WindowHandle handle, const QPoint &point);
unsigned windowStyle(WindowHandle handle);
// At most maxLength characters of the window's text.
QString windowText(WindowHandle handle, int maxLength);
// Side of the square caption buttons.
int captionButtonSize();

// Invalidates the window's frame; the frame is painted (WM_NCPAINT) before this returns.
void redrawFrame(WindowHandle handle);

// Painting into the whole window, frame included, in window coordinates.
struct DeviceContext;
DeviceContext *windowDC(WindowHandle handle);
void releaseDC(WindowHandle handle, DeviceContext *dc);
void fillRect(DeviceContext *dc, const Rect &rect, ColorRef color);
// A frame of the given width inside the rectangle.
void frameRect(DeviceContext *dc, const Rect &rect, ColorRef color, int width = 1);
void drawLine(DeviceContext *dc, const QPoint &from, const QPoint &to, ColorRef color, int penWidth);
void drawText(DeviceContext *dc, const Rect &rect, const QString &text, ColorRef color, unsigned flags);

constexpr ColorRef rgb(int red, int green, int blue)
{
    return ColorRef(red & 0xff) | (ColorRef(green & 0xff) << 8) | (ColorRef(blue & 0xff) << 16);
}

} // namespace PalloraWindows
