import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtGraphicalEffects 1.0
import Terrik.Corvala 1.0
import Terrik.Corvala.WebView 1.0

// The in-app browser: a full-size panel with the address, a progress line, the page, a toast line and
// a footer with back, forward, open-outside and copy. It starts hidden; show() loads the address it was
// made with and shows it.
Rectangle {
    id: browserView

    property alias url: webView.url

    readonly property real scaleFactor: Corvala.displayScaleFactor
    readonly property color paneColor: "#edefef"
    readonly property color buttonColor: "#0079c1"
    readonly property color textColor: "black"
    readonly property color disabledColor: "gray"

    property url initialUrl

    visible: false

    function show() {
        webView.url = initialUrl;
        visible = true;
    }

    Component.onCompleted: initialUrl = url

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: header
            objectName: "header"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: browserView.paneColor

            RowLayout {
                anchors.fill: parent
                spacing: 0

                Item {
                    Layout.preferredWidth: 56 * browserView.scaleFactor
                    Layout.fillHeight: true

                    NormalButton {
                        objectName: "closeButton"
                        anchors.fill: parent
                        scaleFactor: browserView.scaleFactor
                        imageSource: "qrc:/assets/close.png"
                        imageColor: browserView.buttonColor
                        onClicked: browserView.visible = false
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Row {
                        anchors.centerIn: parent
                        height: parent.height
                        spacing: 8 * browserView.scaleFactor

                        Item {
                            width: 16 * browserView.scaleFactor
                            height: width
                            anchors.verticalCenter: parent.verticalCenter

                            Image {
                                id: lockIcon
                                anchors.fill: parent
                                source: "qrc:/assets/lock.png"
                                fillMode: Image.PreserveAspectFit
                                visible: false
                            }

                            ColorOverlay {
                                anchors.fill: lockIcon
                                source: lockIcon
                                color: browserView.textColor
                            }
                        }

                        Text {
                            objectName: "urlLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, header.width - 136 * browserView.scaleFactor)
                            text: webView.url
                            font.pixelSize: 16 * browserView.scaleFactor
                            color: browserView.textColor
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            clip: true
                            elide: Text.ElideRight
                        }
                    }
                }

                Item {
                    Layout.preferredWidth: 56 * browserView.scaleFactor
                    Layout.fillHeight: true

                    NormalButton {
                        objectName: "refreshButton"
                        anchors.fill: parent
                        scaleFactor: browserView.scaleFactor
                        imageSource: "qrc:/assets/refresh.png"
                        imageColor: browserView.buttonColor
                        onClicked: webView.reload()
                    }
                }
            }

            Rectangle {
                objectName: "progressLine"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                height: 2 * browserView.scaleFactor
                width: webView.loadProgress / 100 * header.width
                color: browserView.buttonColor
                visible: webView.loadProgress < 100
            }
        }

        WebView {
            id: webView
            objectName: "webView"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: toast.height

            ToastMessage {
                id: toast
                objectName: "toast"
                anchors.bottom: parent.bottom
                width: parent.width
                scaleFactor: browserView.scaleFactor
            }
        }

        Rectangle {
            id: footer
            objectName: "footer"
            Layout.fillWidth: true
            Layout.preferredHeight: 48 * browserView.scaleFactor
            color: browserView.paneColor

            readonly property real spacerWidth: (width - 224 * browserView.scaleFactor) / 3

            Row {
                anchors.fill: parent

                Item {
                    width: 56 * browserView.scaleFactor
                    height: parent.height

                    NormalButton {
                        objectName: "backButton"
                        anchors.fill: parent
                        scaleFactor: browserView.scaleFactor
                        enabled: webView.canGoBack
                        imageSource: "qrc:/assets/back.png"
                        imageColor: enabled ? browserView.buttonColor : browserView.disabledColor
                        onClicked: webView.goBack()
                    }
                }

                Item {
                    objectName: "spacer"
                    width: footer.spacerWidth
                    height: parent.height
                }

                Item {
                    width: 56 * browserView.scaleFactor
                    height: parent.height

                    NormalButton {
                        objectName: "forwardButton"
                        anchors.fill: parent
                        scaleFactor: browserView.scaleFactor
                        enabled: webView.canGoForward
                        imageSource: "qrc:/assets/next.png"
                        imageColor: enabled ? browserView.buttonColor : browserView.disabledColor
                        onClicked: webView.goForward()
                    }
                }

                Item {
                    width: footer.spacerWidth
                    height: parent.height
                }

                Item {
                    width: 56 * browserView.scaleFactor
                    height: parent.height

                    NormalButton {
                        objectName: "shareButton"
                        anchors.fill: parent
                        scaleFactor: browserView.scaleFactor
                        imageSource: "qrc:/assets/share.png"
                        imageColor: browserView.buttonColor
                        onClicked: Qt.openUrlExternally(webView.url)
                    }
                }

                Item {
                    width: footer.spacerWidth
                    height: parent.height
                }

                Item {
                    width: 56 * browserView.scaleFactor
                    height: parent.height

                    NormalButton {
                        objectName: "copyButton"
                        anchors.fill: parent
                        scaleFactor: browserView.scaleFactor
                        imageSource: "qrc:/assets/copy.png"
                        imageColor: browserView.buttonColor
                        onClicked: {
                            if (Corvala.clipboard.copy(webView.url.toString()))
                                toast.displayToast(qsTr("Copied to clipboard"));
                        }
                    }
                }
            }
        }
    }
}
