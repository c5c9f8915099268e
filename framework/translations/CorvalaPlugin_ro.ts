<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ro" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Anulare</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Deschidere în </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Selectați dintre opțiuni</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Partajare prin</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Tip de date neacceptat</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operațiune neacceptată</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Platformă neacceptată</translation>
    </message>
</context>
</TS>
