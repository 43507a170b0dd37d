<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>OK</source>
        <comment>Dialog</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>cannot be executed.</source>
        <translation>kann nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Perhaps a DLL is missing or an other component is corrupted.</source>
        <translation>Vielleicht fehlt eine Bibliothek, oder ein anderer Bestandteil ist beschädigt.</translation>
    </message>
    <message>
        <source>does not exist.</source>
        <translation>existiert nicht.</translation>
    </message>
    <message>
        <source>Please check if the file exists and if the path is correct.</source>
        <translation>Bitte prüfen Sie, ob die Datei existiert und der Pfad stimmt.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tip of The Day</source>
        <translation>Tipp des Tages</translation>
    </message>
    <message>
        <source>Did you know ...</source>
        <translation>Wussten Sie schon ...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Show again</source>
        <translation>Wieder anzeigen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cannot open: %1</source>
        <translation>Kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>not available</source>
        <translation>nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>QVX_QT_Ok</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Process immediately</source>
        <translation>Sofort verarbeiten</translation>
    </message>
    <message>
        <source>DAT will always be generated</source>
        <translation>Die DAT-Datei wird immer erzeugt</translation>
    </message>
</context>
<context>
    <name>QVX_QT_FontSelector</name>
    <message>
        <source>Font Name</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Font Style</source>
        <translation>Schriftschnitt</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Schriftgrad</translation>
    </message>
</context>
<context>
    <name>QVX_QT_ExtendedComboWidget</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Delete current multi-selection?</source>
        <translation>Aktuelle Mehrfachauswahl löschen?</translation>
    </message>
</context>
<context>
    <name>QVX_QT_InfoText</name>
    <message>
        <source>Restart is required to activate.</source>
        <translation>Zum Aktivieren ist ein Neustart nötig.</translation>
    </message>
</context>
<context>
    <name>QVX_QT_TreeView</name>
    <message>
        <source>&amp;Expand All</source>
        <translation>Alle &amp;aufklappen</translation>
    </message>
    <message>
        <source>&amp;Collapse All</source>
        <translation>Alle &amp;zuklappen</translation>
    </message>
</context>
<context>
    <name>QVX_QT_LogBrowser</name>
    <message>
        <source>Log File</source>
        <translation>Protokolldatei</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>Vorheriges suchen</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Nächstes suchen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>QVX_QT_TabDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Process immediately</source>
        <translation>Sofort verarbeiten</translation>
    </message>
    <message>
        <source>Apply on:</source>
        <comment>Anwenden auf:</comment>
        <translation>Anwenden auf:</translation>
    </message>
</context>
<context>
    <name>QVX_QT_HelpBrowser</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Manual about </source>
        <translation>Handbuch zu </translation>
    </message>
</context>
</TS>
