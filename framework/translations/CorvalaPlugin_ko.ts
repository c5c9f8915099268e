<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>다음에서 열기: </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>옵션에서 선택</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>공유 방법</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>지원되지 않는 데이터 형식</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>지원되지 않는 작업</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>지원되지 않는 플랫폼</translation>
    </message>
</context>
</TS>
