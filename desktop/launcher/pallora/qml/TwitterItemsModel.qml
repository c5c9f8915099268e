import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge.Private 1.0 as Private

import "qrc:/imports/Terrik/Pallforge/Private/deployment.js" as Deployment

// The product account's recent posts: an app-only bearer token, then a search for the account's posts.
Item {
    id: twitterModel

    property string sourceName: "twitter"
    property string apiUrl: Deployment.value(Corvala, "twitterApiUrl", "https://api.twitter.com")
    property string accountHandle: Deployment.value(Corvala, "twitterAccount", "")
    property string consumerKey: Private.TwitterKeys.twitterConsumerKey
    property string consumerSecret: Private.TwitterKeys.twitterSecretKey
    property string bearerToken
    property bool isLoading: false
    property bool noTweets: false
    property alias model: statusesModel

    signal ready()

    Component.onCompleted: requestToken()

    function requestToken() {
        if (consumerKey === "" || consumerSecret === "")
            return
        isLoading = true
        tokenRequest.headers.json = {
            "Content-Type": "application/x-www-form-urlencoded;charset=UTF-8",
            "Authorization": "Basic " + Qt.btoa(consumerKey + ":" + consumerSecret)
        }
        tokenRequest.send({ grant_type: "client_credentials" })
    }

    function reload() {
        statusesModel.clear()
        if (bearerToken === "") {
            requestToken()
            return
        }
        isLoading = true
        noTweets = false
        searchRequest.headers.json = { "Authorization": "Bearer " + bearerToken }
        searchRequest.url = apiUrl + "/1.1/search/tweets.json?q=" + encodeURIComponent("from:@" + accountHandle)
            + "&count=20&include_entities=false"
        searchRequest.send()
    }

    onBearerTokenChanged: if (bearerToken !== "") reload()

    function statusAt(index) {
        return statusesModel.get(index)
    }

    NetworkRequest {
        id: tokenRequest

        url: twitterModel.apiUrl + "/oauth2/token"
        method: "POST"
        responseType: "json"
        onReadyStateChanged: {
            if (readyState !== NetworkRequest.ReadyStateComplete)
                return
            var answer = response
            if (answer && answer.token_type && answer.access_token)
                twitterModel.bearerToken = answer.access_token
            else
                twitterModel.isLoading = false
        }
    }

    NetworkRequest {
        id: searchRequest

        method: "GET"
        responseType: "text"
        onReadyStateChanged: {
            if (readyState !== NetworkRequest.ReadyStateComplete)
                return
            var answer = null
            try {
                answer = JSON.parse(responseText)
            } catch (e) {
                twitterModel.noTweets = true
                twitterModel.isLoading = false
                twitterModel.ready()
                return
            }
            if (!answer || !Array.isArray(answer.statuses)) {
                console.log("no statuses")
                twitterModel.isLoading = false
                return
            }
            for (var i = 0; i < answer.statuses.length; i++)
                statusesModel.append({ status: answer.statuses[i] })
            twitterModel.noTweets = answer.statuses.length === 0
            twitterModel.isLoading = false
            twitterModel.ready()
        }
    }

    ListModel {
        id: statusesModel
    }
}
