<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_HK" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>沒有錯誤</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>未啟用大約/精確位置權限</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>藍牙無法使用</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>藍牙已關閉</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>缺少位置權限。無法搜尋</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation>不是有效的 UUID。</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>無法開始區域監察</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>無法停止區域監察</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>無法開始區域測距</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>無法停止區域測距</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>不支援的主要及次要參數組合</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>建立工作階段失敗</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>此平台目前不支援信標監察及測距</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy 控制器已中斷連線</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>藍牙無法使用或已關閉</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>正在搜尋裝置。請於完成後再試</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>藍牙適配器已關閉，請在搜尋裝置前將其開啟</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>寫入或讀取裝置時發生錯誤</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>發生不明錯誤</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>不支援的平台</translation>
    </message>
</context>
</TS>
