.pragma library

// The record icons as glyphs every font has.
function glyph(icon) {
    switch (icon) {
    case "check": return "\u2714";
    case "close": return "\u2716";
    case "warning": return "\u26A0";
    case "info": return "\u2139";
    case "process1": return "\u25D4";
    case "process2": return "\u25D1";
    case "process3": return "\u25D5";
    }
    return "\u2022";
}
