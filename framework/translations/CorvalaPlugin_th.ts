<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Cancel</source>
        <translation>ยกเลิก</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>OK</source>
        <translation>ตกลง</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Open in </source>
        <translation>เปิดใน </translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Select from options</source>
        <translation>เลือกจากตัวเลือก</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Share Via</source>
        <translation>แชร์ผ่าน</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported data type</source>
        <translation>ชนิดข้อมูลที่ไม่รองรับ</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported operation</source>
        <translation>การดำเนินการที่ไม่รองรับ</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported platform</source>
        <translation>แพลตฟอร์มที่ไม่รองรับ</translation>
    </message>
</context>
</TS>
