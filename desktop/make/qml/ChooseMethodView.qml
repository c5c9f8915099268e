import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Pallforge.Controls 1.0

// The first view: Cloud Make or Local Make, each a panel with its "Select" button or the messages
// that keep it unavailable.
Item {
    id: view

    property var portal
    property var appInfo
    property bool localAvailable: appInfo ? appInfo.isValid : false
    property bool cloudAvailable: false
    property string cloudMessages: ""
    property bool impedimentShown: false
    property string statusBaseUrl: ""
    property int buildsRunning: 0
    property bool buildsQueryFailed: false
    readonly property bool signedIn: portal ? portal.signedIn === true : false

    function impede(text, always) {
        if (!always && impedimentShown)
            return;
        impedimentShown = true;
        cloudMessages = cloudMessages.length ? cloudMessages + "<br>" + text : text;
    }

    // Cloud Make needs a signed-in, non-enterprise portal and a published app that names its runtime.
    function checkCloud() {
        cloudAvailable = false;
        if (!signedIn)
            return;
        if (portal.isPortal === true) {
            impede(qsTr("Cloud not available with portal"), true);
            localMakeRequested();
            return;
        }
        if (!appInfo || !appInfo.isValid)
            return;
        if (!appInfo.isPublished) {
            impede(qsTr("Item must be uploaded to Terrik"), false);
            return;
        }
        if (appInfo.json.terrikRuntime === undefined) {
            impede(qsTr("A required property is missing.<br>Please upload this app to Terrik again.<br>Then reopen Make and try again."), false);
            return;
        }
        cloudAvailable = true;
        cloudMessages = "";
        if (!liaison.busy && statusBaseUrl.length)
            liaison.getBuildStatusByItemId(appInfo.itemId);
    }

    onSignedInChanged: {
        if (signedIn) {
            checkCloud();
        } else {
            cloudAvailable = false;
            cloudMessages = "";
            impedimentShown = false;
        }
    }

    Connections {
        target: view.appInfo

        function onPathChanged() {
            if (view.signedIn)
                view.checkCloud();
        }
    }

    CloudMakeApiLiaison {
        id: liaison

        portal: view.portal
        baseUrl: view.statusBaseUrl
        autoRequery: true
        autoRequeryInterval: 8000
        onBuildsInProgress: {
            view.buildsQueryFailed = false;
            view.buildsRunning = builds.length;
        }
        onNoBuildsInProgress: {
            view.buildsQueryFailed = false;
            view.buildsRunning = 0;
        }
        onRequestError: view.buildsQueryFailed = true
    }

    signal localMakeRequested()
    signal cloudMakeRequested()
    signal manageActiveBuilds()

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Choose a method")
            font.pixelSize: 22
        }

        RowLayout {
            spacing: 32

            MethodPanel {
                objectName: "cloudPanel"
                title: qsTr("Cloud Make")
                description: qsTr("Let Terrik create installation files.")
                available: view.cloudAvailable
                messages: view.cloudMessages
                onSelected: view.cloudMakeRequested()
            }

            MethodPanel {
                objectName: "localPanel"
                title: qsTr("Local Make")
                description: qsTr("Install development tools locally and generate installation files yourself.")
                available: view.localAvailable
                onSelected: view.localMakeRequested()
            }
        }

        Label {
            objectName: "buildsNotice"
            visible: view.cloudAvailable && (view.buildsRunning > 0 || view.buildsQueryFailed)
            text: view.buildsQueryFailed ? qsTr("Error getting active builds.")
                                         : qsTr("%1 build(s) in progress for %2").arg(view.buildsRunning)
                                           .arg(view.appInfo ? view.appInfo.title : "") + " \u2192"

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (view.buildsQueryFailed)
                        liaison.getBuildStatusByItemId(view.appInfo.itemId);
                    else
                        view.manageActiveBuilds();
                }
            }
        }
    }

    ActivityOverlay {
        objectName: "signingInOverlay"
        visible: view.portal ? view.portal.busy === true : false
        titleText: qsTr("Signing in")
    }
}
