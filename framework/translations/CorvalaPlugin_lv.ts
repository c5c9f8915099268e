<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="lv" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Atcelt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Labi</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Atvērt ar </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Izvēlieties no opcijām</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Kopīgot, izmantojot</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Neatbalstīts datu tips</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Neatbalstīta darbība</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Neatbalstīta platforma</translation>
    </message>
</context>
</TS>
