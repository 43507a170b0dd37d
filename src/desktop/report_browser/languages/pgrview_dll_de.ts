<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>PgrDoc</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Open file for reading failed.</source>
        <translation>Die Datei kann nicht zum Lesen geöffnet werden.</translation>
    </message>
    <message>
        <source>RPQ-Dump</source>
        <translation>RPQ-Dump</translation>
    </message>
    <message>
        <source>RPQ-Dump created:</source>
        <translation>RPQ-Dump erstellt:</translation>
    </message>
    <message>
        <source>Sorry, no RPQ files available.</source>
        <translation>Leider sind keine RPQ-Dateien vorhanden.</translation>
    </message>
</context>
<context>
    <name>RpqFile</name>
    <message>
        <source>Open Metafile Workstation failed !</source>
        <translation>Öffnen der Metafile-Workstation fehlgeschlagen !</translation>
    </message>
</context>
<context>
    <name>RpqModel</name>
    <message>
        <source>Available modules: %1</source>
        <translation>Vorhandene Module: %1</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Conclusion</source>
        <translation>Schlussbemerkung</translation>
    </message>
    <message>
        <source>Error in Module %1</source>
        <translation>Fehler im Modul %1</translation>
    </message>
    <message>
        <source>Errors/Warnings</source>
        <translation>Fehler/Warnungen</translation>
    </message>
    <message>
        <source>GKS error: type = %1, clear pos %2 of %3</source>
        <translation>GKS-Fehler: Typ = %1, Clear-Position %2 von %3</translation>
    </message>
    <message>
        <source>GKS error: type = %1, module: %2</source>
        <translation>GKS-Fehler: Typ = %1, Modul: %2</translation>
    </message>
    <message>
        <source>Input Data</source>
        <translation>Eingabedaten</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>Einleitung</translation>
    </message>
    <message>
        <source>PICTURES</source>
        <translation>BILDER</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Readed modules: %1</source>
        <translation>Gelesene Module: %1</translation>
    </message>
    <message>
        <source>Table of Contents</source>
        <translation>Inhaltsverzeichnis</translation>
    </message>
    <message>
        <source>The file may be too large (%1 MB).</source>
        <translation>Die Datei ist vielleicht zu groß (%1 MB).</translation>
    </message>
    <message>
        <source>Unexpected error while reading file: %1</source>
        <translation>Unerwarteter Fehler beim Lesen der Datei: %1</translation>
    </message>
</context>
</TS>
