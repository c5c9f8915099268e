// One type of every module, and members of each read through its type information: qmllint checks this
// file and never runs it.
import QtQuick 2.15
import Qelvo.TerrikRuntime 100.4
import Terrik.Corvala 1.0
import Terrik.Corvala.Authentication 1.0
import Terrik.Corvala.Barcodes 1.0
import Terrik.Corvala.Desktop 1.0
import Terrik.Corvala.Devices 1.0
import Terrik.Corvala.DevicesWin7 1.0 as Win7
import Terrik.Corvala.InterAppCommunication 1.0
import Terrik.Corvala.Multimedia 1.0
import Terrik.Corvala.Networking 1.0
import Terrik.Corvala.Notifications 1.0
import Terrik.Corvala.Notifications.Local 1.0
import Terrik.Corvala.Platform 1.0
import Terrik.Corvala.Positioning 1.0
import Terrik.Corvala.Promises 1.0
import Terrik.Corvala.SecureStorage 1.0
import Terrik.Corvala.Speech 1.0
import Terrik.Corvala.Sql 1.0
import Terrik.Corvala.VideoFilters 1.0
import Terrik.Corvala.WebView 1.0
import Terrik.Pallforge 1.0

Item {
    id: root

    MapView {
        id: mapView

        anchors.fill: parent

        Map {
            id: map
        }
    }

    NetworkRequest {
        id: request
    }

    BarcodeDecoder {
        id: decoder
    }

    FileSystemWatcher {
        id: watcher
    }

    DesktopInfo {
        id: desktopInfo
    }

    DeviceDiscoveryAgent {
        id: agent
    }

    Win7.DeviceDiscoveryAgent {
        id: win7Agent
    }

    EmailComposer {
        id: composer
    }

    AudioRecorder {
        id: recorder
    }

    TcpSocket {
        id: socket
    }

    LocalNotification {
        id: notification
    }

    DocumentDialog {
        id: dialog
    }

    PositionSource {
        id: positionSource
    }

    Promise {
        id: promise
    }

    TextToSpeech {
        id: speech
    }

    SqlDatabase {
        id: database
    }

    MotionFilter {
        id: motionFilter
    }

    WebView {
        id: webView
    }

    SynchronousProcess {
        id: process
    }

    function members() {
        return [mapView.mapScale, map.loadStatus, request.url, decoder.decode, watcher.paths, agent.refreshInterval,
                win7Agent.refreshInterval, composer.to, recorder.state, socket.state, notification.supported,
                dialog.supported, positionSource.position, promise.isFulfilled, speech.pitch, database.driverName,
                motionFilter.interval, webView.loading, process.standardOutput, BiometricAuthenticator.supported,
                Vibration.supported, SecureStorage.maximumKeyLength, Corvala.version]
    }
}
