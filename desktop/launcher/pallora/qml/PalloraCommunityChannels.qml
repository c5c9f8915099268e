import QtQuick 2.12

// The community panel's channels in bar order: three community-site feeds, the video channel and the
// product account's posts. %1 in a feed is the community group id.
QtObject {
    property string communitySiteUrl

    readonly property var channels: [
        { label: qsTr("All Fendrel"), tooltip: qsTr("All Fendrel"), icon: "fendrel", sourceName: "fendrel",
          feed: communitySiteUrl + "/groups/feeds/allcontent?socialGroup=%1" },
        { label: qsTr("Fendrel Questions"), tooltip: qsTr("Fendrel Questions"), icon: "fendrel_questions",
          sourceName: "fendrel", feed: communitySiteUrl + "/groups/feeds/unansweredthreads?socialGroup=%1" },
        { label: qsTr("Fendrel Blogs"), tooltip: qsTr("Fendrel Blogs"), icon: "blog", sourceName: "fendrel",
          feed: communitySiteUrl + "/groups/feeds/blogs?socialGroup=%1" },
        { label: qsTr("YouTube"), tooltip: qsTr("YouTube Videos"), icon: "youtube", sourceName: "youtube", feed: "" },
        { label: qsTr("Tweets"), tooltip: qsTr("Tweets"), icon: "twitter", sourceName: "twitter", feed: "" }
    ]
    // Per channel: new content seen since the panel started.
    property var newContent: [false, false, false, false, false]

    function setNewContent(index, value) {
        var flags = newContent.slice()
        flags[index] = value
        newContent = flags
    }
}
