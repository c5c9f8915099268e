#!/usr/bin/env python3
"""Writes translations/CorvalaAuthenticationPlugin_<locale>.ts from the table below.
Run from the module folder: python3 tools/make_catalogues.py"""
import os
from xml.sax.saxutils import escape

LOCALES = ["ar", "bs", "ca", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "he", "hi", "hr", "hu",
           "id", "it", "ja", "ko", "lt", "lv", "nb_NO", "nl", "pl", "pt_BR", "pt_PT", "ro", "ru", "sl", "sr",
           "sv", "th", "tr", "vi", "zh_CN", "zh_HK", "zh_TW"]

SOURCES = ["Platform not supported", "No Error", "Biometric permission is not enabled",
           "Biometric not available", "Biometric not activated", "Sign in", "Cancel",
           "Confirm fingerprint to continue", "Touch Sensor", "Fingerprint not recognized. Try again",
           "Fingerprint Recognized", "Invalid Biometric setting", "Biometric is not active",
           "Unauthroized user in domain", "Enumeration of Biometric units failed", "OK", "Authentication",
           "Select biometric unit and click OK & swipe finger on the sensor", "Passcode not activated"]

# The en and hi catalogues stay empty.
T = {
    "de": ["Plattform nicht unterstützt", "Kein Fehler", "Biometrische Berechtigung ist nicht aktiviert",
           "Biometrie nicht verfügbar", "Biometrie nicht aktiviert", "Anmelden", "Abbrechen",
           "Fingerabdruck bestätigen, um fortzufahren", "Sensor berühren",
           "Fingerabdruck nicht erkannt. Erneut versuchen", "Fingerabdruck erkannt",
           "Ungültige biometrische Einstellung", "Biometrie ist nicht aktiv", "Nicht autorisierter Benutzer in der Domäne",
           "Auflistung der biometrischen Geräte fehlgeschlagen", "OK", "Authentifizierung",
           "Biometrisches Gerät auswählen, auf OK klicken und Finger über den Sensor ziehen", "Kennwort nicht aktiviert"],
    "fr": ["Plateforme non prise en charge", "Aucune erreur", "L'autorisation biométrique n'est pas activée",
           "Biométrie non disponible", "Biométrie non activée", "Se connecter", "Annuler",
           "Confirmez l'empreinte digitale pour continuer", "Touchez le capteur",
           "Empreinte digitale non reconnue. Réessayez", "Empreinte digitale reconnue",
           "Paramètre biométrique non valide", "La biométrie n'est pas active", "Utilisateur non autorisé dans le domaine",
           "Échec de l'énumération des unités biométriques", "OK", "Authentification",
           "Sélectionnez l'unité biométrique, cliquez sur OK et passez le doigt sur le capteur", "Code secret non activé"],
    "es": ["Plataforma no admitida", "Sin errores", "El permiso biométrico no está habilitado",
           "Biometría no disponible", "Biometría no activada", "Iniciar sesión", "Cancelar",
           "Confirme la huella digital para continuar", "Toque el sensor",
           "Huella digital no reconocida. Inténtelo de nuevo", "Huella digital reconocida",
           "Configuración biométrica no válida", "La biometría no está activa", "Usuario no autorizado en el dominio",
           "Error al enumerar las unidades biométricas", "Aceptar", "Autenticación",
           "Seleccione la unidad biométrica, haga clic en Aceptar y deslice el dedo por el sensor", "Código de acceso no activado"],
    "it": ["Piattaforma non supportata", "Nessun errore", "L'autorizzazione biometrica non è abilitata",
           "Biometria non disponibile", "Biometria non attivata", "Accedi", "Annulla",
           "Conferma l'impronta digitale per continuare", "Tocca il sensore",
           "Impronta digitale non riconosciuta. Riprova", "Impronta digitale riconosciuta",
           "Impostazione biometrica non valida", "La biometria non è attiva", "Utente non autorizzato nel dominio",
           "Enumerazione delle unità biometriche non riuscita", "OK", "Autenticazione",
           "Seleziona l'unità biometrica, fai clic su OK e passa il dito sul sensore", "Codice non attivato"],
    "pt_BR": ["Plataforma não suportada", "Nenhum erro", "A permissão biométrica não está habilitada",
              "Biometria não disponível", "Biometria não ativada", "Entrar", "Cancelar",
              "Confirme a impressão digital para continuar", "Toque no sensor",
              "Impressão digital não reconhecida. Tente novamente", "Impressão digital reconhecida",
              "Configuração biométrica inválida", "A biometria não está ativa", "Usuário não autorizado no domínio",
              "Falha ao enumerar as unidades biométricas", "OK", "Autenticação",
              "Selecione a unidade biométrica, clique em OK e passe o dedo no sensor", "Código de acesso não ativado"],
    "nl": ["Platform niet ondersteund", "Geen fout", "Biometrische toestemming is niet ingeschakeld",
           "Biometrie niet beschikbaar", "Biometrie niet geactiveerd", "Aanmelden", "Annuleren",
           "Bevestig vingerafdruk om door te gaan", "Raak de sensor aan",
           "Vingerafdruk niet herkend. Probeer het opnieuw", "Vingerafdruk herkend",
           "Ongeldige biometrische instelling", "Biometrie is niet actief", "Onbevoegde gebruiker in domein",
           "Opsommen van biometrische eenheden mislukt", "OK", "Verificatie",
           "Selecteer een biometrische eenheid, klik op OK en veeg met uw vinger over de sensor", "Toegangscode niet geactiveerd"],
}


def write(locale):
    translations = T.get(locale)
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<!DOCTYPE TS>',
             f'<TS version="2.1" language="{locale}">', '<context>', '    <name>QObject</name>']
    for i, source in enumerate(SOURCES):
        lines.append('    <message>')
        lines.append(f'        <source>{escape(source)}</source>')
        if translations:
            lines.append(f'        <translation>{escape(translations[i])}</translation>')
        else:
            lines.append('        <translation type="unfinished"></translation>')
        lines.append('    </message>')
    lines += ['</context>', '</TS>', '']
    path = os.path.join("translations", f"CorvalaAuthenticationPlugin_{locale}.ts")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


for locale in LOCALES:
    write(locale)
