<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>У реду</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Отвори у </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Изаберите међу опцијама</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Подели путем</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Неподржан тип података</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Неподржана операција</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Неподржана платформа</translation>
    </message>
</context>
</TS>
