#pragma once

#include "WindowFrameApi.h"

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointer>

#include <array>

class QWindow;

// Paints the title bar and border of a window itself, in colours the app chooses, and answers the
// window's hit tests so the painted caption and buttons behave as the system's own. It does so by
// taking over the native window's procedure, which only Windows has: elsewhere isSupported() is
// false and the player makes no frame.
class WinCustomFrame : public QObject
{
    Q_OBJECT

public:
    enum class ColorRole {
        Caption,
        Border,
        ActiveText,
        InactiveText,
    };

    explicit WinCustomFrame(QObject *parent = nullptr);
    ~WinCustomFrame() override;

    void attach(QWindow *window);
    void detach();

    // Text colours start invalid and paint as black.
    QColor color(ColorRole role) const;
    void setColor(ColorRole role, const QColor &color);

    static bool isSupported();

private:
    static PalloraWindows::LResult frameWindowProc(PalloraWindows::WindowHandle handle, unsigned message,
        PalloraWindows::WParam wParam, PalloraWindows::LParam lParam);
    PalloraWindows::LResult handleMessage(PalloraWindows::WindowHandle handle, unsigned message,
        PalloraWindows::WParam wParam, PalloraWindows::LParam lParam);
    PalloraWindows::LResult hitTest(
        PalloraWindows::WindowHandle handle, PalloraWindows::WParam wParam, PalloraWindows::LParam lParam);
    void updateLayout();
    PalloraWindows::LResult paintFrame(PalloraWindows::WindowHandle handle);

    QPointer<QWindow> m_window;
    PalloraWindows::WindowHandle m_handle = 0;
    PalloraWindows::WindowProc m_previousProc = nullptr;
    QMargins m_margins;

    // Indexed by ColorRole.
    std::array<QColor, 4> m_colors { QColor(255, 255, 255), QColor(208, 208, 208), QColor(), QColor() };
    bool m_active = true;

    // Window coordinates.
    PalloraWindows::Rect m_captionRect;
    PalloraWindows::Rect m_titleRect;
    PalloraWindows::Rect m_closeRect;
    PalloraWindows::Rect m_maximizeRect;
    PalloraWindows::Rect m_minimizeRect;
    PalloraWindows::Rect m_sysMenuRect;
    // Screen coordinates, for hit tests.
    PalloraWindows::Rect m_screenTitleRect;
    PalloraWindows::Rect m_screenCloseRect;
    PalloraWindows::Rect m_screenMaximizeRect;
    PalloraWindows::Rect m_screenMinimizeRect;
    PalloraWindows::Rect m_screenSysMenuRect;
};
