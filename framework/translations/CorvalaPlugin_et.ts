<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Tühista</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Ava rakenduses </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Vali valikute hulgast</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Jaga kasutades</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Toetamata andmetüüp</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Toetamata toiming</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Toetamata platvorm</translation>
    </message>
</context>
</TS>
