/*
 * Repeats a blocking search for paired Bluetooth devices and reports the outcome by signals.
 * startWorker alternates scan and pause until the stop flag is set; a mutex guards the flag, so
 * another thread may set it. A scan that finds devices emits clear, then found for each device,
 * then doneScan, so a receiver can tell which known devices did not turn up.
 */
#include "BluetoothWorker.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QTimer>

namespace {

QString bluetoothRecordName(const PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT &record)
{
    // A name that fills the array need not end in a zero, so the length is bounded as well.
    int length = 0;
    while (length < PalloraWindows::BLUETOOTH_MAX_NAME_SIZE && record.szName[length] != 0)
        ++length;
    return QString::fromUtf16(record.szName, length);
}

QString systemErrorText(PalloraWindows::DWORD code)
{
    char16_t text[512];
    const PalloraWindows::DWORD length = PalloraWindows::FormatMessageW(
        PalloraWindows::FORMAT_MESSAGE_FROM_SYSTEM | PalloraWindows::FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, text, 512, nullptr);
    // System messages end in a line break, which is trimmed. A failed lookup has length 0 and
    // gives an empty text.
    return QString::fromUtf16(text, int(length)).trimmed();
}

} // namespace

BluetoothWorker::BluetoothWorker(QObject *parent)
    : QObject(parent)
{ }

void BluetoothWorker::prepare()
{
    QMutexLocker locker(&m_mutex);
    m_stopRequested = false;
}

void BluetoothWorker::stop()
{
    // Only sets the flag: an inquiry in progress runs to its end first.
    QMutexLocker locker(&m_mutex);
    m_stopRequested = true;
}

bool BluetoothWorker::isStopped()
{
    QMutexLocker locker(&m_mutex);
    return m_stopRequested;
}

void BluetoothWorker::startWorker()
{
    while (!isStopped()) {
        scanBtDevices();
        if (isStopped())
            break;
        // Asking the thread to quit ends this wait at once.
        QEventLoop wait;
        QTimer::singleShot(m_refreshInterval, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

void BluetoothWorker::scanBtDevices()
{
    PalloraWindows::BLUETOOTH_DEVICE_SEARCH_PARAMS params;
    params.fReturnAuthenticated = 1;
    params.fReturnRemembered = 0;
    params.fReturnUnknown = 0;
    params.fReturnConnected = 0;
    params.fIssueInquiry = 1;
    // Counted in units of 1.28 seconds, so an inquiry may take up to 12.8 seconds.
    params.cTimeoutMultiplier = 10;
    params.hRadio = nullptr;
    PalloraWindows::BLUETOOTH_DEVICE_INFO_STRUCT record;
    record.dwSize = sizeof record;

    PalloraWindows::HBLUETOOTH_DEVICE_FIND find = PalloraWindows::BluetoothFindFirstDevice(&params, &record);
    if (!find) {
        // Read at once, before another call can overwrite the code.
        const PalloraWindows::DWORD code = PalloraWindows::GetLastError();
        emit errorChanged(systemErrorText(code));
        // No paired device at all: the marks are reset, but nothing is taken as gone.
        if (code == PalloraWindows::ERROR_NO_MORE_ITEMS)
            emit clear();
        else
            emit doneScan();
        return;
    }
    emit clear();
    do {
        emit found(record, bluetoothRecordName(record));
    } while (PalloraWindows::BluetoothFindNextDevice(find, &record));
    PalloraWindows::BluetoothFindDeviceClose(find);
    emit doneScan();
}
