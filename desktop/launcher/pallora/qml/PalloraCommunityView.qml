import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge.Controls 1.0

import "community.js" as Community
import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// The community panel: the selected channel's entries, reloaded every 15 minutes while shown; a newest
// entry other than the one seen last time marks new content.
Pane {
    id: view

    property string title
    property int groupId: 0
    property string groupUrl
    property string fontFamily
    property bool newContent: false
    property string communitySiteUrl: Deployment.value(Corvala, "communitySiteUrl", "")
    property string videoFeedUrl: Deployment.value(Corvala, "videoFeedUrl", "")
    property var settings: Corvala.settings
    property int reloadInterval: 900000
    property int channelIndex: -1
    property var history: []
    readonly property var channel: channelIndex >= 0 ? channelsObject.channels[channelIndex] : null
    readonly property string shownSource: channel ? channel.sourceName : ""
    readonly property bool loading: shownSource === "fendrel" ? fendrelModel.isLoading
                                    : shownSource === "youtube" ? youTubeModel.isLoading
                                    : shownSource === "twitter" ? twitterModel.isLoading : false
    property alias channels: channelsObject
    property alias fendrelModel: fendrelModel
    property alias youTubeModel: youTubeModel
    property alias twitterModel: twitterModel
    property alias fendrelTimer: fendrelTimer
    property alias youTubeTimer: youTubeTimer
    property alias twitterTimer: twitterTimer
    property alias bar: channelsBar
    property bool noTweetsShown: false

    signal newContentAvailable(int channel)
    signal closePanel()

    clip: true
    palette.windowText: PalloraTheme.primaryForeground
    background: Rectangle {
        color: PalloraTheme.secondaryBackground
    }

    onNewContentAvailable: {
        newContent = true
        channelsObject.setNewContent(channel, true)
    }

    Component.onCompleted: {
        var stored = settings.value("FendrelChannelGuids", [])
        var empty = !Array.isArray(stored) || stored.length === 0
        history = Community.initialHistory(channelsObject.channels, empty ? [] : stored)
        if (empty)
            settings.setValue("FendrelChannelGuids", history)
        var index = Number(settings.value("FendrelChannelIndex", 0))
        select(index >= 0 && index < channelsObject.channels.length ? Math.floor(index) : 0)
    }

    function feedFor(index) {
        var entry = channelsObject.channels[index]
        var feed = entry.sourceName === "fendrel" ? entry.feed : channelsObject.channels[0].feed
        return feed.arg(groupId)
    }

    function select(index) {
        channelIndex = index
        channelsBar.currentIndex = index
        settings.setValue("FendrelChannelIndex", index)
        newContent = false
        // Only the model shown keeps its timer running.
        fendrelTimer.stop()
        youTubeTimer.stop()
        twitterTimer.stop()
        reload()
    }

    function reload() {
        if (shownSource === "fendrel") {
            var feed = feedFor(channelIndex)
            if (String(fendrelModel.source) === feed)
                fendrelModel.reload()
            else
                fendrelModel.source = feed
        } else if (shownSource === "youtube") {
            if (String(youTubeModel.source) === videoFeedUrl)
                youTubeModel.reload()
            else
                youTubeModel.source = videoFeedUrl
        } else if (shownSource === "twitter") {
            noTweetsShown = false
            twitterModel.reload()
        }
    }

    function checkNewContent(newestId) {
        var result = Community.checkNewContent(history, channelIndex, newestId)
        history = result.history
        settings.setValue("FendrelChannelGuids", history)
        if (result.isNew)
            newContentAvailable(channelIndex)
    }

    PalloraCommunityChannels {
        id: channelsObject

        communitySiteUrl: view.communitySiteUrl
    }

    FendrelItemsModel {
        id: fendrelModel

        source: ""
        onReady: {
            if (view.shownSource !== "fendrel")
                return
            fendrelTimer.restart()
            view.checkNewContent(count > 0 ? get(0).guid : "")
        }
    }

    YouTubeItemsModel {
        id: youTubeModel

        source: ""
        onReady: {
            if (view.shownSource !== "youtube")
                return
            youTubeTimer.restart()
            view.checkNewContent(count > 0 ? get(0).link : "")
        }
    }

    TwitterItemsModel {
        id: twitterModel

        onReady: {
            if (view.shownSource !== "twitter")
                return
            if (noTweets || model.count === 0) {
                // One empty item: the list shows the text in its place.
                model.clear()
                model.append({ status: {} })
                view.noTweetsShown = true
            } else {
                view.noTweetsShown = false
                var first = statusAt(0).status
                view.checkNewContent(first ? first.id_str : "")
            }
            twitterTimer.restart()
        }
    }

    Timer {
        id: fendrelTimer

        interval: view.reloadInterval
        onTriggered: fendrelModel.reload()
    }

    Timer {
        id: youTubeTimer

        interval: view.reloadInterval
        onTriggered: youTubeModel.reload()
    }

    Timer {
        id: twitterTimer

        interval: view.reloadInterval
        onTriggered: twitterModel.reload()
    }

    ColumnLayout {
        anchors.fill: parent

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                textFormat: Text.StyledText
                font.family: view.fontFamily
                font.bold: true
                text: view.groupUrl !== "" ? '<a href="%1">%2</a>'.arg(Community.escapeHtml(view.groupUrl))
                                                                .arg(Community.escapeHtml(view.title))
                                           : Community.escapeHtml(view.title)
                onLinkActivated: {
                    if (/^https?:\/\//i.test(link))
                        Qt.openUrlExternally(link)
                }
            }
            ToolButton {
                objectName: "closePanelButton"
                text: "\u2715"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Close Panel")
                onClicked: view.closePanel()
            }
        }

        PalloraCommunityChannelsBar {
            id: channelsBar

            Layout.fillWidth: true
            channels: channelsObject.channels
            newContent: channelsObject.newContent
            onCurrentIndexChanged: {
                if (currentIndex !== view.channelIndex)
                    view.select(currentIndex)
            }
            onReload: view.reload()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: fendrelList

                anchors.fill: parent
                clip: true
                visible: view.shownSource === "fendrel"
                model: fendrelModel
                onMovingChanged: if (moving) view.newContent = false
                delegate: FendrelItemDelegate {
                    width: fendrelList.width
                    title: model.title
                    link: model.link
                    dateToText: model.dateToText
                    replyCount: model.replyCount
                    description: model.description
                    communitySiteUrl: view.communitySiteUrl
                    fontFamily: view.fontFamily
                }
            }

            ListView {
                id: youTubeList

                anchors.fill: parent
                clip: true
                visible: view.shownSource === "youtube"
                model: youTubeModel
                onMovingChanged: if (moving) view.newContent = false
                delegate: YouTubeItemDelegate {
                    width: youTubeList.width
                    title: model.title
                    link: model.link
                    description: model.description
                    fontFamily: view.fontFamily
                }
            }

            ListView {
                id: twitterList

                anchors.fill: parent
                clip: true
                visible: view.shownSource === "twitter"
                model: twitterModel.model
                onMovingChanged: if (moving) view.newContent = false
                delegate: TwitterItemDelegate {
                    objectName: empty ? "noTweetsItem" : ""
                    width: twitterList.width
                    status: model.status
                    emptyText: qsTr(":( no tweets")
                    fontFamily: view.fontFamily
                }
            }

            BusyIndicator {
                anchors.centerIn: parent
                running: view.loading
                visible: running
            }
        }
    }
}
