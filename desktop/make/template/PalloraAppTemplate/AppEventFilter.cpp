/*
 * On WinRT, picks protocol activations out of the events it is shown and hands their address to
 * the application object. On other platforms it leaves each event to the base class. It has an
 * effect only once installed as an event filter.
 */
#include "AppEventFilter.h"

#include "QmlApplication.h"

#include <QEvent>
#include <QUrl>

#ifdef Q_OS_WINRT
#include <Windows.ApplicationModel.Activation.h>
#include <qfunctions_winrt.h>
#include <wrl.h>
#endif

AppEventFilter::AppEventFilter(QObject *parent)
    : QObject(parent)
{
}

bool AppEventFilter::eventFilter(QObject *watched, QEvent *event)
{
#ifdef Q_OS_WINRT
    using namespace ABI::Windows::ApplicationModel::Activation;
    using namespace ABI::Windows::Foundation;
    using namespace Microsoft::WRL;
    // Qt posts the activation arguments in a user event.
    if (event->type() == QEvent::User + 1 && event->spontaneous()) {
        auto args = reinterpret_cast<IActivatedEventArgs *>(static_cast<QEvent *>(event));
        ActivationKind kind;
        if (args && SUCCEEDED(args->get_Kind(&kind)) && kind == ActivationKind_Protocol) {
            ComPtr<IProtocolActivatedEventArgs> protocol;
            ComPtr<IUriRuntimeClass> uri;
            HSTRING text;
            if (SUCCEEDED(args->QueryInterface(IID_PPV_ARGS(&protocol))) && SUCCEEDED(protocol->get_Uri(&uri))
                && SUCCEEDED(uri->get_AbsoluteUri(&text))) {
                quint32 length = 0;
                // The length comes with the buffer, so the text is copied by count and not up to a
                // null character.
                const wchar_t *raw = WindowsGetStringRawBuffer(text, &length);
                if (auto app = qobject_cast<QmlApplication *>(QCoreApplication::instance()))
                    app->openUrl(QUrl(QString::fromWCharArray(raw, int(length))));
                // The activation counts as handled even when no QmlApplication was there to take
                // the link.
                return true;
            }
        }
    }
#endif
    // Also reached when one of the calls above fails; the base class filters nothing, so the event
    // goes on to its receiver.
    return QObject::eventFilter(watched, event);
}
