<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>使用以下应用打开： </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>从选项中选择</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>分享方式</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>不支持的数据类型</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>不支持的操作</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>不支持的平台</translation>
    </message>
</context>
</TS>
