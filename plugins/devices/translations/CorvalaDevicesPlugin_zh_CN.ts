<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>无错误</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>未启用大致/精确位置权限</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>蓝牙不可用</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>蓝牙已关闭</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>缺少位置权限。无法搜索</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation>不是有效的 UUID。</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>无法开始区域监测</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>无法停止区域监测</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>无法开始区域测距</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>无法停止区域测距</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>不支持的主要和次要参数组合</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>创建会话失败</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>此平台目前不支持信标监测和测距</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy 控制器已断开连接</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>蓝牙不可用或已关闭</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>正在发现设备。请在完成后重试</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>蓝牙适配器已关闭，请在发现设备前将其打开</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>写入或读取设备时出错</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>发生未知错误</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>不支持的平台</translation>
    </message>
</context>
</TS>
