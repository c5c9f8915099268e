<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Plataforma no admitida</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Sin errores</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>El permiso biométrico no está habilitado</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometría no disponible</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometría no activada</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Confirme la huella digital para continuar</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Toque el sensor</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Huella digital no reconocida. Inténtelo de nuevo</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Huella digital reconocida</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Configuración biométrica no válida</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>La biometría no está activa</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Usuario no autorizado en el dominio</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Error al enumerar las unidades biométricas</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Autenticación</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Seleccione la unidad biométrica, haga clic en Aceptar y deslice el dedo por el sensor</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Código de acceso no activado</translation>
    </message>
</context>
</TS>
