#include "AndroidStandIn.h"

#include <QWindow>

namespace PalloraAndroid {

QWindow *windowForView(const JniObject &view)
{
    // Android wraps the view with QWindow::fromWinId(); a foreign window cannot be made without a
    // window system that knows the view, so a plain window stands in for it.
    auto window = new QWindow;
    window->setObjectName(QString::fromLatin1(view.className()));
    return window;
}

} // namespace PalloraAndroid
