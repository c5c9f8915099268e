<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
