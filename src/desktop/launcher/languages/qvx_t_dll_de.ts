<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QVX_T_Liste</name>
    <message>
        <source>Access denied, file cannot be read.</source>
        <translation>Zugriff verweigert, die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The name is a folder, not a file to be read.</source>
        <translation>Der Name ist ein Ordner, keine Datei, die gelesen werden kann.</translation>
    </message>
    <message>
        <source>The name is a socket, not a file to be read.</source>
        <translation>Der Name ist ein Socket, keine Datei, die gelesen werden kann.</translation>
    </message>
    <message>
        <source>The name is no regular file (a pipe or a device): it is not read.</source>
        <translation>Der Name ist keine gewöhnliche Datei (eine Pipe oder ein Gerät): er wird nicht gelesen.</translation>
    </message>
    <message>
        <source>Read error, file is not complete, possibly !</source>
        <translation>Lesefehler, die Datei ist möglicherweise unvollständig!</translation>
    </message>
    <message>
        <source>Write error, the file cannot be written.</source>
        <translation>Schreibfehler, die Datei kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The file is too large to be read (more than %1 MB).</source>
        <translation>Die Datei ist zu groß zum Lesen (mehr als %1 MB).</translation>
    </message>
    <message>
        <source>The file was read as Windows-1252, as not all its bytes are UTF-8. Windows-1252 cannot hold %1 in line %2; written as UTF-8, the file's other lines would change their bytes. The file was not written.</source>
        <translation>Die Datei wurde als Windows-1252 gelesen, da nicht alle ihre Bytes UTF-8 sind. Windows-1252 kann %1 in Zeile %2 nicht aufnehmen; als UTF-8 geschrieben, änderten sich die Bytes der übrigen Zeilen der Datei. Die Datei wurde nicht geschrieben.</translation>
    </message>
</context>
<context>
    <name>QVX_T_DefaultsFile</name>
    <message>
        <source>Another program is storing this file just now: its settings were not stored.</source>
        <translation>Ein anderes Programm speichert diese Datei gerade: ihre Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>No lock can be made beside this file: its settings were not stored.</source>
        <translation>Neben dieser Datei kann keine Sperre angelegt werden: ihre Einstellungen wurden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>QVX_T_Messages</name>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>can not be executed.</source>
        <translation>kann nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Possibly a dll file or a ohter component is missing.</source>
        <translation>Möglicherweise fehlt eine Bibliothek oder ein anderer Bestandteil.</translation>
    </message>
</context>
<context>
    <name>QVX_T_EnvironmentDialogs</name>
    <message>
        <source>Archive</source>
        <translation>Archivieren</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>Database Backup</source>
        <translation>Datenbanksicherung</translation>
    </message>
    <message>
        <source>Support Request</source>
        <translation>Supportanfrage</translation>
    </message>
    <message>
        <source>Defaults Editor</source>
        <translation>Voreinstellungen bearbeiten</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Clean Locks</source>
        <translation>Sperren aufräumen</translation>
    </message>
    <message>
        <source>This function is not available in this version.</source>
        <translation>Diese Funktion ist in dieser Version nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>QVX_T_FilePick</name>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
</context>
<context>
    <name>QuorvexDefWidget</name>
    <message>
        <source>Definition files</source>
        <translation>Definitionsdateien</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Letzte Änderung</translation>
    </message>
    <message>
        <source>File location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Project directory</source>
        <translation>Projektverzeichnis</translation>
    </message>
    <message>
        <source>Local computer</source>
        <translation>Lokaler Rechner</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>CD rom</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Read only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>not exist</source>
        <translation>nicht vorhanden</translation>
    </message>
    <message>
        <source>Set Read Only</source>
        <translation>Schreibschutz setzen</translation>
    </message>
    <message>
        <source>Set Read Write</source>
        <translation>Schreibschutz aufheben</translation>
    </message>
    <message>
        <source>Edit File</source>
        <translation>Datei bearbeiten</translation>
    </message>
    <message>
        <source>Edit All Files</source>
        <translation>Alle Dateien bearbeiten</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Datei löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete really ?</source>
        <translation>Wirklich löschen?</translation>
    </message>
    <message>
        <source>Access error: File is not deleted.</source>
        <translation>Zugriffsfehler: Die Datei wurde nicht gelöscht.</translation>
    </message>
    <message>
        <source>Access error: The state of the file is not changed.</source>
        <translation>Zugriffsfehler: Der Zustand der Datei wurde nicht geändert.</translation>
    </message>
    <message>
        <source>This is no longer the file listed: a folder, a link or another kind of entry has taken its place. Its state is not changed.</source>
        <translation>Dies ist nicht mehr die aufgeführte Datei: Ein Ordner, eine Verknüpfung oder ein anderer Eintrag steht an ihrer Stelle. Ihr Zustand wird nicht geändert.</translation>
    </message>
</context>
<context>
    <name>SaveToQuorvexDefDialog</name>
    <message>
        <source>Save Settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>To make sure settings are active, requires to remove identical</source>
        <translation>Damit die Einstellungen wirksam werden, müssen gleiche</translation>
    </message>
    <message>
        <source>settings in top level arranged &quot;quorvex.def&quot;.  </source>
        <translation>Einstellungen in vorrangigen &quot;quorvex.def&quot; entfernt werden.  </translation>
    </message>
    <message>
        <source>Remove identical settings automatically ?</source>
        <translation>Gleiche Einstellungen automatisch entfernen?</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation>Keine Datei ausgewählt!</translation>
    </message>
</context>
<context>
    <name>qvx::t::PageSettingsDialog</name>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Frame:</source>
        <translation>Rahmen:</translation>
    </message>
    <message>
        <source>Foot line:</source>
        <translation>Fußzeile:</translation>
    </message>
    <message>
        <source>Logo:</source>
        <translation>Logo:</translation>
    </message>
    <message>
        <source>No frame</source>
        <translation>Kein Rahmen</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>Frame, second kind</source>
        <translation>Rahmen, zweite Art</translation>
    </message>
    <message>
        <source>ZTV-K frame</source>
        <translation>ZTV-K-Rahmen</translation>
    </message>
    <message>
        <source>ZTV-ING frame</source>
        <translation>ZTV-ING-Rahmen</translation>
    </message>
    <message>
        <source>Other frame (%1)</source>
        <translation>Anderer Rahmen (%1)</translation>
    </message>
</context>
<context>
    <name>TLProperties</name>
    <message>
        <source>Line %1 holds %2, half of a UTF-16 pair without its other half, which only UTF-16 can hold: Windows-1252 cannot hold it, so the file is written as UTF-8 (without signature), where it becomes a replacement mark.</source>
        <translation>Zeile %1 enthält %2, die Hälfte eines UTF-16-Paares ohne die andere Hälfte, die nur UTF-16 darstellen kann: Windows-1252 kann sie nicht darstellen, daher wird die Datei als UTF-8 (ohne Signatur) geschrieben, wo sie zu einem Ersatzzeichen wird.</translation>
    </message>
    <message>
        <source>Line %1 holds %2, half of a UTF-16 pair without its other half, which only UTF-16 can hold: written as %3, it becomes a replacement mark.</source>
        <translation>Zeile %1 enthält %2, die Hälfte eines UTF-16-Paares ohne die andere Hälfte, die nur UTF-16 darstellen kann: als %3 geschrieben, wird sie zu einem Ersatzzeichen.</translation>
    </message>
    <message>
        <source>The file was read as Windows-1252, as not all its bytes are UTF-8. Written as %1, each line keeps the characters shown, so a line that holds UTF-8 changes its bytes: line %2 is written as %3, where a UTF-8 reader of the file shows %4 now.</source>
        <translation>Die Datei wurde als Windows-1252 gelesen, da nicht alle ihre Bytes UTF-8 sind. Als %1 geschrieben, behält jede Zeile die angezeigten Zeichen, so dass eine Zeile mit UTF-8 ihre Bytes ändert: Zeile %2 wird als %3 geschrieben, wo ein UTF-8-Leser der Datei jetzt %4 zeigt.</translation>
    </message>
    <message>
        <source>Windows-1252 cannot hold %1 in line %2: the file is written as UTF-8 (without signature), so that no character is lost.</source>
        <translation>Windows-1252 kann %1 in Zeile %2 nicht darstellen: die Datei wird als UTF-8 (ohne Signatur) geschrieben, damit kein Zeichen verloren geht.</translation>
    </message>
    <message>
        <source>Choose %1 all the same?</source>
        <translation>Trotzdem %1 wählen?</translation>
    </message>
    <message>
        <source>Advanced Save Options</source>
        <translation>Erweiterte Speicheroptionen</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>Filename:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Read as:</source>
        <translation>Gelesen als:</translation>
    </message>
    <message>
        <source>Write to:</source>
        <translation>Schreiben als:</translation>
    </message>
    <message>
        <source>ANSI</source>
        <translation>ANSI</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 (without signature)</source>
        <translation>UTF-8 (ohne Signatur)</translation>
    </message>
    <message>
        <source>UTF-16 (big endian)</source>
        <translation>UTF-16 (Big Endian)</translation>
    </message>
    <message>
        <source>UTF-16 (little endian)</source>
        <translation>UTF-16 (Little Endian)</translation>
    </message>
    <message>
        <source>without signature</source>
        <translation>ohne Signatur</translation>
    </message>
    <message>
        <source>Signature:</source>
        <translation>Signatur:</translation>
    </message>
    <message>
        <source>UTF-32 (big endian)</source>
        <translation>UTF-32 (Big Endian)</translation>
    </message>
    <message>
        <source>UTF-32 (little endian)</source>
        <translation>UTF-32 (Little Endian)</translation>
    </message>
</context>
<context>
    <name>ShowLogData</name>
    <message>
        <source>Search in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Root directory</source>
        <translation>Stammverzeichnis</translation>
    </message>
    <message>
        <source>Up directory</source>
        <translation>Übergeordnetes Verzeichnis</translation>
    </message>
    <message>
        <source>Change directory</source>
        <translation>Verzeichnis wechseln</translation>
    </message>
    <message>
        <source>Help Files</source>
        <translation>Hilfedateien</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>&amp;German</source>
        <translation>&amp;Deutsch</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Englisch</translation>
    </message>
    <message>
        <source>Log Files</source>
        <translation>Protokolldateien</translation>
    </message>
    <message>
        <source> files found</source>
        <translation> Dateien gefunden</translation>
    </message>
    <message>
        <source>Choose a directory</source>
        <translation>Verzeichnis wählen</translation>
    </message>
</context>
<context>
    <name>QVX_T_Parser</name>
    <message>
        <source>DRALIX - parsing ...</source>
        <translation>DRALIX - Analyse ...</translation>
    </message>
    <message>
        <source>DRALIX - parsing  %1 %</source>
        <translation>DRALIX - Analyse  %1 %</translation>
    </message>
    <message>
        <source>DRALIX - parsing done ...</source>
        <translation>DRALIX - Analyse beendet ...</translation>
    </message>
    <message>
        <source>Generate file (%1): %2 ...</source>
        <translation>Erzeuge Datei (%1): %2 ...</translation>
    </message>
</context>
<context>
    <name>QVX_T_Print</name>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>No line fits on a page: it holds 1 line, and the header takes %1. Choose a smaller printer font or larger paper.</source>
        <translation>Auf eine Seite passt keine Zeile: sie fasst 1 Zeile, und der Kopf braucht %1. Wählen Sie eine kleinere Druckerschrift oder ein größeres Papier.</translation>
    </message>
    <message>
        <source>No line fits on a page: it holds %1 lines, and the header takes %2. Choose a smaller printer font or larger paper.</source>
        <translation>Auf eine Seite passt keine Zeile: sie fasst %1 Zeilen, und der Kopf braucht %2. Wählen Sie eine kleinere Druckerschrift oder ein größeres Papier.</translation>
    </message>
    <message>
        <source>No line fits on a page. Choose a smaller printer font or larger paper.</source>
        <translation>Auf eine Seite passt keine Zeile. Wählen Sie eine kleinere Druckerschrift oder ein größeres Papier.</translation>
    </message>
    <message>
        <source>No line fits on a page: the margins leave no room on the paper. Choose smaller margins.</source>
        <translation>Auf eine Seite passt keine Zeile: die Ränder lassen auf dem Papier keinen Platz. Wählen Sie kleinere Ränder.</translation>
    </message>
    <message>
        <source>No line fits on a page: the printer font is too small to print. Choose a larger printer font.</source>
        <translation>Auf eine Seite passt keine Zeile: die Druckerschrift ist zu klein zum Drucken. Wählen Sie eine größere Druckerschrift.</translation>
    </message>
</context>
<context>
    <name>QVX_T_QuorvexActions</name>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>E&amp;xplorer</source>
        <translation>E&amp;xplorer</translation>
    </message>
    <message>
        <source>C&amp;ommand Shell</source>
        <translation>&amp;Eingabeaufforderung</translation>
    </message>
    <message>
        <source>&amp;Archive...</source>
        <translation>&amp;Archivieren...</translation>
    </message>
    <message>
        <source>&amp;Clean...</source>
        <translation>&amp;Aufräumen...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau...</translation>
    </message>
    <message>
        <source>Printer Set&amp;up...</source>
        <translation>Drucker ein&amp;richten...</translation>
    </message>
    <message>
        <source>Pa&amp;ge Setup...</source>
        <translation>Seiten&amp;layout...</translation>
    </message>
    <message>
        <source>&amp;Calculate</source>
        <translation>&amp;Berechnen</translation>
    </message>
    <message>
        <source>Text Editor</source>
        <translation>Texteditor</translation>
    </message>
    <message>
        <source>&amp;System Visualisation</source>
        <translation>&amp;Systemvisualisierung</translation>
    </message>
    <message>
        <source>System Visualisation</source>
        <translation>Systemvisualisierung</translation>
    </message>
    <message>
        <source>Report Browser</source>
        <translation>Berichtsbrowser</translation>
    </message>
    <message>
        <source>Database &amp;Information</source>
        <translation>Datenbank-&amp;Information</translation>
    </message>
    <message>
        <source>Database &amp;Backup...</source>
        <translation>Datenbank&amp;sicherung...</translation>
    </message>
    <message>
        <source>Database &amp;Clean...</source>
        <translation>Datenbank &amp;aufräumen...</translation>
    </message>
    <message>
        <source>&amp;Clean Locks</source>
        <translation>Sperren &amp;aufheben</translation>
    </message>
    <message>
        <source>&amp;Export to DAT...</source>
        <translation>&amp;Export nach DAT...</translation>
    </message>
    <message>
        <source>Global &amp;Options...</source>
        <translation>Globale &amp;Optionen...</translation>
    </message>
    <message>
        <source>&amp;Project Options...</source>
        <translation>&amp;Projektoptionen...</translation>
    </message>
    <message>
        <source>&amp;User Options...</source>
        <translation>&amp;Benutzeroptionen...</translation>
    </message>
    <message>
        <source>&amp;IFC Import/Export...</source>
        <translation>&amp;IFC Import/Export...</translation>
    </message>
    <message>
        <source>Documentation...</source>
        <translation>Dokumentation...</translation>
    </message>
    <message>
        <source>Log Files...</source>
        <translation>Protokolldateien...</translation>
    </message>
    <message>
        <source>Verification Manual - Design</source>
        <translation>Verifikationshandbuch - Bemessung</translation>
    </message>
    <message>
        <source>Verification Manual - Mechanical</source>
        <translation>Verifikationshandbuch - Mechanik</translation>
    </message>
    <message>
        <source>Basics Manual</source>
        <translation>Grundlagenhandbuch</translation>
    </message>
    <message>
        <source>Quorvex Support Wizard...</source>
        <translation>Quorvex Support-Assistent...</translation>
    </message>
    <message>
        <source>Start Up Window</source>
        <translation>Startfenster</translation>
    </message>
    <message>
        <source>Diagnosis...</source>
        <translation>Diagnose...</translation>
    </message>
    <message>
        <source>Associate Quorvex file extensions</source>
        <translation>Quorvex-Dateiendungen zuordnen</translation>
    </message>
    <message>
        <source>Remote Support Session</source>
        <translation>Fernwartungssitzung</translation>
    </message>
    <message>
        <source>Info About...</source>
        <translation>Info über...</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>Arrange &amp;vertical</source>
        <translation>&amp;Vertikal anordnen</translation>
    </message>
    <message>
        <source>Arrange &amp;horizontal</source>
        <translation>&amp;Horizontal anordnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close all</source>
        <translation>Alle schließen</translation>
    </message>
    <message>
        <source>CS - View</source>
        <translation>CS - Ansicht</translation>
    </message>
    <message>
        <source>XZ - View</source>
        <translation>XZ - Ansicht</translation>
    </message>
    <message>
        <source>YZ - View</source>
        <translation>YZ - Ansicht</translation>
    </message>
    <message>
        <source>XY - View</source>
        <translation>XY - Ansicht</translation>
    </message>
    <message>
        <source>3D - View</source>
        <translation>3D - Ansicht</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>Perspektive</translation>
    </message>
    <message>
        <source>Zoom - Border</source>
        <translation>Zoom - Rand</translation>
    </message>
    <message>
        <source>Database Tools</source>
        <translation>Datenbankwerkzeuge</translation>
    </message>
    <message>
        <source>Main System</source>
        <translation>Hauptsystem</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Schnitt</translation>
    </message>
    <message>
        <source>Tallos</source>
        <translation>Tallos</translation>
    </message>
    <message>
        <source>VelMORA</source>
        <translation>VelMORA</translation>
    </message>
    <message>
        <source>Quorvex Lumesk</source>
        <translation>Quorvex Lumesk</translation>
    </message>
    <message>
        <source>Quorvex Tutorials</source>
        <translation>Quorvex Tutorials</translation>
    </message>
</context>
<context>
    <name>@default</name>
    <message>
        <source>Help Toolbar</source>
        <translation>Hilfe-Werkzeugleiste</translation>
    </message>
</context>
</TS>
