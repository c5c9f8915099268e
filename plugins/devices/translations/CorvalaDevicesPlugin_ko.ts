<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>오류 없음</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>대략적/정확한 위치 권한이 활성화되어 있지 않습니다</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth를 사용할 수 없습니다</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth가 꺼져 있습니다</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>위치 권한이 없습니다. 검색할 수 없습니다</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation>은(는) 유효한 UUID가 아닙니다.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>지역 모니터링을 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>지역 모니터링을 중지할 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>지역 거리 측정을 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>지역 거리 측정을 중지할 수 없습니다</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>지원되지 않는 major 및 minor 매개변수 조합입니다</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>세션을 만들지 못했습니다</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>이 플랫폼은 현재 비콘 모니터링 및 거리 측정을 지원하지 않습니다</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy 컨트롤러 연결이 끊어졌습니다</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth를 사용할 수 없거나 전원이 꺼져 있습니다</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>장치 검색이 진행 중입니다. 완료된 후 다시 시도하십시오</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Bluetooth 어댑터의 전원이 꺼져 있습니다. 검색하기 전에 켜십시오</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>장치에 쓰거나 장치에서 읽는 중 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>알 수 없는 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>지원되지 않는 플랫폼</translation>
    </message>
</context>
</TS>
