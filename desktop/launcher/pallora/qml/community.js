.pragma library

// The community panel's memory of what it showed: per channel the newest entry's id seen last.

// A history with one empty entry per channel, when none is stored.
function initialHistory(channels, stored) {
    if (Array.isArray(stored) && stored.length > 0)
        return stored
    return channels.map(function(channel, index) { return { channel: index, guid: "", sourceName: channel.sourceName } })
}

// {history, isNew}: new content when the channel had seen an entry and the newest differs; the newest is
// remembered either way. A first look (empty guid) is never new.
function checkNewContent(history, channelIndex, newestId) {
    var copy = history.map(function(entry) {
        return { channel: entry.channel, guid: entry.guid, sourceName: entry.sourceName }
    })
    var isNew = false
    for (var i = 0; i < copy.length; i++) {
        if (copy[i].channel !== channelIndex)
            continue
        isNew = newestId !== undefined && newestId !== null && newestId !== ""
                && copy[i].guid !== "" && copy[i].guid !== newestId
        if (newestId)
            copy[i].guid = newestId
    }
    return { history: copy, isNew: isNew }
}
