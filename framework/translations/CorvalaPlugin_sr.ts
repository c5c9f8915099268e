<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>OK</source>
        <translation>У реду</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Open in </source>
        <translation>Отвори у </translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Select from options</source>
        <translation>Изаберите између опција</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Share Via</source>
        <translation>Дели преко</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported data type</source>
        <translation>Неподржани тип података</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported operation</source>
        <translation>Неподржана операција</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported platform</source>
        <translation>Неподржана платформа</translation>
    </message>
</context>
</TS>
