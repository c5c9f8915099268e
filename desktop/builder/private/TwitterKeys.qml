pragma Singleton
import QtQml 2.12
import Terrik.Corvala 1.0

import "deployment.js" as Deployment

// The community feed's app-only credentials. Nothing is compiled in: they come from the deployment
// file, and this build's is empty.
QtObject {
    readonly property string twitterConsumerKey: Deployment.value(Corvala, "twitterConsumerKey", "")
    readonly property string twitterSecretKey: Deployment.value(Corvala, "twitterSecretKey", "")
}
