<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ResourceFile</name>
    <message>
        <source>The Resource file name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML error on line %1, col %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &lt;RCC&gt; root element is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &lt;qresource&gt; element is missing.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
