<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CQvxCntrlDlg</name>
    <message>
        <source>Quorvex color palettes</source>
        <translation>Quorvex-Farbpaletten</translation>
    </message>
    <message>
        <source>Screen black</source>
        <translation>Bildschirm schwarz</translation>
    </message>
    <message>
        <source>Screen white</source>
        <translation>Bildschirm weiß</translation>
    </message>
    <message>
        <source>Printer color</source>
        <translation>Drucker farbig</translation>
    </message>
    <message>
        <source>Printer colors to line thickness</source>
        <translation>Druckerfarben als Linienstärken</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Default values</source>
        <translation>Standardwerte</translation>
    </message>
</context>
<context>
    <name>CQvxCntrlDlgEx</name>
    <message>
        <source>Quorvex color palettes</source>
        <translation>Quorvex-Farbpaletten</translation>
    </message>
    <message>
        <source>&amp;Default styles</source>
        <translation>&amp;Standardstile</translation>
    </message>
    <message>
        <source>&amp;All styles</source>
        <translation>&amp;Alle Stile</translation>
    </message>
    <message>
        <source>with &amp;thickness</source>
        <translation>mit &amp;Strichstärke</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Farbe...</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Defaultlines are the fastest to draw.</source>
        <translation>Standardlinien werden am schnellsten gezeichnet.</translation>
    </message>
    <message>
        <source>The second choice offers more styles.</source>
        <translation>Die zweite Wahl bietet mehr Stile.</translation>
    </message>
    <message>
        <source>Only the third has them with thickness.</source>
        <translation>Nur die dritte hat sie mit Strichstärke.</translation>
    </message>
    <message>
        <source>Default styles are three to ten times faster.</source>
        <translation>Standardstile sind drei- bis zehnmal schneller.</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
</context>
<context>
    <name>CPalettenName</name>
    <message>
        <source>New Palette</source>
        <translation>Neue Palette</translation>
    </message>
    <message>
        <source>Name of Palette:</source>
        <translation>Name der Palette:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QVX_G_Export</name>
    <message>
        <source>Execute JVX</source>
        <translation>JVX ausführen</translation>
    </message>
    <message>
        <source>Grafic export...</source>
        <translation>Grafikexport...</translation>
    </message>
    <message>
        <source>Export aborted</source>
        <translation>Export abgebrochen</translation>
    </message>
    <message>
        <source>Export finished</source>
        <translation>Export beendet</translation>
    </message>
    <message>
        <source>Export graphics</source>
        <translation>Grafik exportieren</translation>
    </message>
    <message>
        <source>Error during export:
</source>
        <translation>Fehler beim Export:
</translation>
    </message>
    <message>
        <source>No pictures in RPQ file</source>
        <translation>Keine Bilder in der RPQ-Datei</translation>
    </message>
    <message>
        <source>Invalid/unknown export graphic type</source>
        <translation>Ungültiger/unbekannter Grafiktyp für den Export</translation>
    </message>
    <message>
        <source>Invalid RPQ name</source>
        <translation>Ungültiger RPQ-Name</translation>
    </message>
    <message>
        <source>Invalid picture selection</source>
        <translation>Ungültige Bildauswahl</translation>
    </message>
    <message>
        <source>Export program JVX.EXE was not found</source>
        <translation>Das Exportprogramm JVX.EXE wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Export with program JVX.EXE was finished with errors</source>
        <translation>Der Export mit dem Programm JVX.EXE endete mit Fehlern</translation>
    </message>
</context>
</TS>
