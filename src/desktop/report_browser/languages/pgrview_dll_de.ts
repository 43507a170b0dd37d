<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AnimationSelectionDialog</name>
    <message>
        <source>All Pictures</source>
        <translation>Alle Bilder</translation>
    </message>
    <message>
        <source>Animation Selection</source>
        <translation>Animationsauswahl</translation>
    </message>
    <message>
        <source>Modul</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Selection to do Animation</source>
        <translation>Auswahl für die Animation</translation>
    </message>
    <message>
        <source>from</source>
        <translation>von</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
</context>
<context>
    <name>AnimationSettingsDialog</name>
    <message>
        <source>Animation Settings</source>
        <translation>Animationseinstellungen</translation>
    </message>
    <message>
        <source>Interval between frames</source>
        <translation>Intervall zwischen den Bildern</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>PgrDoc</name>
    <message>
        <source>%1 files have been new created. Should they be reloaded?</source>
        <translation>%1 Dateien wurden neu erstellt. Sollen sie neu geladen werden?</translation>
    </message>
    <message>
        <source>File is no valid Quorvex result file.</source>
        <translation>Die Datei ist keine gültige Quorvex-Ergebnisdatei.</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>For a faster handling of the result file you may choose between two options:</source>
        <translation>Für eine schnellere Bearbeitung der Ergebnisdatei können Sie zwischen zwei Möglichkeiten wählen:</translation>
    </message>
    <message>
        <source>Large File</source>
        <translation>Große Datei</translation>
    </message>
    <message>
        <source>List of open files</source>
        <translation>Liste der geöffneten Dateien</translation>
    </message>
    <message>
        <source>Load all data</source>
        <translation>Alle Daten laden</translation>
    </message>
    <message>
        <source>Load all data, this might take some time.</source>
        <translation>Alle Daten laden, das kann einige Zeit dauern.</translation>
    </message>
    <message>
        <source>Load module tree</source>
        <translation>Modulbaum laden</translation>
    </message>
    <message>
        <source>Load module tree, to load on-demand using the context menu.</source>
        <translation>Modulbaum laden, um bei Bedarf über das Kontextmenü nachzuladen.</translation>
    </message>
    <message>
        <source>Please select the file to be copied.</source>
        <translation>Bitte wählen Sie die zu kopierende Datei.</translation>
    </message>
    <message>
        <source>Read file: %1 ...</source>
        <translation>Datei lesen: %1 ...</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Size: %1 MB</source>
        <translation>Größe: %1 MB</translation>
    </message>
    <message>
        <source>The file could not be copied to:</source>
        <translation>Die Datei konnte nicht kopiert werden nach:</translation>
    </message>
    <message>
        <source>The project is just calculated. The data can be read only</source>
        <translation>Das Projekt wird gerade berechnet. Die Daten können erst</translation>
    </message>
    <message>
        <source>This file exceeds the limit filesize set in menu </source>
        <translation>Diese Datei überschreitet die Grenzgröße, die eingestellt ist im Menü </translation>
    </message>
    <message>
        <source>This file has been new created. Should it be reloaded?</source>
        <translation>Diese Datei wurde neu erstellt. Soll sie neu geladen werden?</translation>
    </message>
    <message>
        <source>User Options</source>
        <translation>Benutzeroptionen</translation>
    </message>
    <message>
        <source>on finishing the calculation.</source>
        <translation>nach Ende der Berechnung gelesen werden.</translation>
    </message>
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
<context>
    <name>BaseView</name>
    <message>
        <source>Page %1 / %2</source>
        <translation>Seite %1 / %2</translation>
    </message>
    <message>
        <source>Picture %1 / %2</source>
        <translation>Bild %1 / %2</translation>
    </message>
</context>
<context>
    <name>JvxView</name>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
</context>
<context>
    <name>PrintLayout</name>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
</context>
<context>
    <name>RpqView</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>RtfPrint</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The RTF file &quot;%1&quot; cannot be opened for writing.</source>
        <translation>Die RTF-Datei &quot;%1&quot; kann nicht zum Schreiben geöffnet werden.</translation>
    </message>
</context>
</TS>
