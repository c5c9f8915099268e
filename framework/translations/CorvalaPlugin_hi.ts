<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Open in </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Select from options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Share Via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported data type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported platform</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
