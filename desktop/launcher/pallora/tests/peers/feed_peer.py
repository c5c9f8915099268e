#!/usr/bin/env python3
"""Reads a feed file with python3-feedparser and prints its entries as JSON: title, link, guid
(the entry id; for Atom the link, as the video model keys it) and description (the RSS description or
the Media RSS description). The peer reader of the community models' fixtures."""
import json
import sys

import feedparser

feed = feedparser.parse(sys.argv[1])
entries = []
for entry in feed.entries:
    atom = feed.version.startswith("atom")
    entries.append({
        "title": entry.get("title", ""),
        "link": entry.get("link", ""),
        "guid": entry.get("link", "") if atom else entry.get("id", ""),
        "description": entry.get("media_description", entry.get("summary", "")) if atom
        else entry.get("summary", ""),
    })
print(json.dumps(entries))
