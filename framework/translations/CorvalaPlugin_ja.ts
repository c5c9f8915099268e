<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Open in </source>
        <translation>次で開く: </translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Select from options</source>
        <translation>オプションから選択</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Share Via</source>
        <translation>共有方法</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported data type</source>
        <translation>サポートされていないデータ型</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported operation</source>
        <translation>サポートされていない操作</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported platform</source>
        <translation>サポートされていないプラットフォーム</translation>
    </message>
</context>
</TS>
