<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Åpne i </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Velg blant alternativene</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Del via</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Datatypen støttes ikke</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operasjonen støttes ikke</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plattformen støttes ikke</translation>
    </message>
</context>
</TS>
