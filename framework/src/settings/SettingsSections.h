#pragma once

class QSettings;

// Qt reads the sections of an INI store only when a key in them is first asked for, and looks the
// section up by the key's name: a section whose name extends another's ("[a\b]" beside "[a]", or a
// damaged line "[a\" running on to a "]" further down) hides the keys of the shorter one that sort after
// it, until a write parses and rewrites the whole file. Both settings stores parse the whole file when
// they open or re-read it, so a key reads the same before a write as after it.
class SettingsSections
{
public:
    SettingsSections() = delete;

    static void parseAll(QSettings &settings);
};
