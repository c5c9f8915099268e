import Terrik.Corvala 1.0

NetworkRequestHeaders {
    userAgent: "Agent/1"
}
