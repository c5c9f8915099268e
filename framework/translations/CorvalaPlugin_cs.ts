<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Otevřít v </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Vyberte z možností</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Sdílet přes</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Nepodporovaný datový typ</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Nepodporovaná operace</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nepodporovaná platforma</translation>
    </message>
</context>
</TS>
