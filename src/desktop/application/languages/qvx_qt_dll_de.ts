<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>OK</source>
        <comment>Dialog</comment>
        <translation type="vanished">OK</translation>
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
        <source>No program to show %1 files could be started.</source>
        <translation>Es konnte kein Programm zum Anzeigen von %1-Dateien gestartet werden.</translation>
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
    <message>
        <source>The file name contains a directory which does not exist.</source>
        <translation>Der Dateiname enthält einen Ordner, der nicht existiert.</translation>
    </message>
    <message>
        <source>Invalid filename (this name is a reseverd device name).</source>
        <translation>Ungültiger Dateiname (dieser Name ist ein reservierter Gerätename).</translation>
    </message>
    <message>
        <source>Invalid filename, a filename cannot contain any of the
following characters: %1</source>
        <translation>Ungültiger Dateiname, ein Dateiname darf keines der
folgenden Zeichen enthalten: %1</translation>
    </message>
    <message>
        <source>Filename includes invalid characters.</source>
        <translation>Der Dateiname enthält ungültige Zeichen.</translation>
    </message>
    <message>
        <source>Cannot open file.</source>
        <translation>Die Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Some data could not be saved. Please inform the support with this project file.</source>
        <translation>Einige Daten konnten nicht gespeichert werden. Bitte wenden Sie sich mit dieser Projektdatei an den Support.</translation>
    </message>
    <message>
        <source>Quorvex: Error</source>
        <translation>Quorvex: Fehler</translation>
    </message>
    <message>
        <source>Variable name is not allowed!</source>
        <translation>Dieser Variablenname ist nicht zulässig!</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Could not replace %1, which is no regular file.</source>
        <translation>%1 konnte nicht ersetzt werden, da es keine gewöhnliche Datei ist.</translation>
    </message>
    <message>
        <source>Could not save %1, a link that the system cannot follow to its end.</source>
        <translation>%1 konnte nicht gespeichert werden: eine Verknüpfung, die das System nicht bis zu ihrem Ziel verfolgen kann.</translation>
    </message>
    <message>
        <source>Could not save %1, a link to a name that only a folder can have.</source>
        <translation>%1 konnte nicht gespeichert werden: eine Verknüpfung auf einen Namen, den nur ein Ordner haben kann.</translation>
    </message>
    <message>
        <source>Could not save %1, a link that would be saved over another file than it leads to.</source>
        <translation>%1 konnte nicht gespeichert werden: eine Verknüpfung, bei der eine andere Datei überschrieben würde als die, auf die sie verweist.</translation>
    </message>
    <message>
        <source>Existing file %1 is not writable</source>
        <translation>Die vorhandene Datei %1 ist schreibgeschützt</translation>
    </message>
</context>
<context>
    <name>QVX_QT4_ComboBox</name>
    <message>
        <source>*VARIES*</source>
        <translation>*VERSCHIEDEN*</translation>
    </message>
</context>
<context>
    <name>QVX_QT_BusyDialog</name>
    <message>
        <source>This operation will perhaps take a few minutes or more.</source>
        <translation>Dieser Vorgang dauert vielleicht einige Minuten oder länger.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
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
<context>
    <name>QVX_QT_InfoText</name>
    <message>
        <source>Restart is required to activate.</source>
        <translation>Zum Aktivieren ist ein Neustart nötig.</translation>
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
    <message>
        <source>The log %1 cannot be shown: %2</source>
        <translation>Das Protokoll %1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>there is no such file.</source>
        <translation>eine solche Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>it is a folder, not a file.</source>
        <translation>es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>it is a named pipe, not a file.</source>
        <translation>es ist eine benannte Pipe, keine Datei.</translation>
    </message>
    <message>
        <source>it is a device, not a file.</source>
        <translation>es ist ein Gerät, keine Datei.</translation>
    </message>
    <message>
        <source>it is a socket, not a file.</source>
        <translation>es ist ein Socket, keine Datei.</translation>
    </message>
    <message>
        <source>it cannot be read (%1).</source>
        <translation>es kann nicht gelesen werden (%1).</translation>
    </message>
</context>
<context>
    <name>QVX_QT_MessageBox</name>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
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
    <name>QVX_QT_PushButton</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Neu...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Eigenschaften...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation>Löschen...</translation>
    </message>
</context>
<context>
    <name>QVX_QT_SearchDialog</name>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Match whole text</source>
        <translation>Nur ganzen Text</translation>
    </message>
    <message>
        <source>Use wild cards</source>
        <translation>Platzhalter verwenden</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriges</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächstes</translation>
    </message>
    <message>
        <source>Search options</source>
        <translation>Suchoptionen</translation>
    </message>
</context>
<context>
    <name>QVX_QT_StatusBar</name>
    <message>
        <source>&amp;Statusbar</source>
        <translation>&amp;Statusleiste</translation>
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
    <name>QVX_QT_TableWidget</name>
    <message>
        <source>Copy To Clipboard...</source>
        <translation>In die Zwischenablage kopieren...</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Extent</source>
        <translation>Umfang</translation>
    </message>
    <message>
        <source>Selected Values</source>
        <translation>Ausgewählte Werte</translation>
    </message>
    <message>
        <source>All Values</source>
        <translation>Alle Werte</translation>
    </message>
    <message>
        <source>Additional Data</source>
        <translation>Zusätzliche Angaben</translation>
    </message>
    <message>
        <source>Column Titles</source>
        <translation>Spaltentitel</translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Configured Copy</source>
        <translation>Kopieren wie eingestellt</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Deactivate Conditional Formatting</source>
        <translation>Bedingte Formatierung ausschalten</translation>
    </message>
    <message>
        <source>Activate Conditional Formatting</source>
        <translation>Bedingte Formatierung einschalten</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>QVX_QT_ToolButton</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Neu...</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Eigenschaften...</translation>
    </message>
    <message>
        <source>System Visualisation...</source>
        <translation>Systemdarstellung...</translation>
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
    <name>TableExportDialog</name>
    <message>
        <source>Settings made in this dialog will be also applied when the shortcut CTRL+K is used for copy into the clipboard.</source>
        <translation>Die Einstellungen dieses Dialogs gelten auch, wenn mit der Tastenkombination STRG+K in die Zwischenablage kopiert wird.</translation>
    </message>
</context>
<context>
    <name>QVX_QT_Application</name>
    <message>
        <source>Recent File List</source>
        <translation>Liste der zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>%1 does not exist.

Should the file name be removed from the recent file list?</source>
        <translation>%1 existiert nicht.

Soll der Dateiname aus der Liste der zuletzt geöffneten Dateien entfernt werden?</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Seiten&amp;ansicht</translation>
    </message>
    <message>
        <source>Printer Set&amp;up...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
</context>
<context>
    <name>QVX_QT_PreviewWidget</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorherige</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Waiting for %1 to take the printed file...</source>
        <translation>Warten, bis %1 die gedruckte Datei annimmt...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Error while creating the PDF file.</source>
        <translation>Fehler beim Erzeugen der PDF-Datei.</translation>
    </message>
    <message>
        <source>The RTF file &quot;%1&quot; could not be written.</source>
        <translation>Die RTF-Datei &quot;%1&quot; konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; does not exist.</source>
        <translation>Die Datei &quot;%1&quot; existiert nicht.</translation>
    </message>
    <message>
        <source>Error: The document has no pages from %1 to %2, its pages are numbered %3 to %4. Printing aborted.</source>
        <translation>Fehler: Das Dokument hat keine Seiten von %1 bis %2, seine Seiten sind von %3 bis %4 nummeriert. Der Druck wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>PreviewWidgetView</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
</context>
<context>
    <name>QVX_QT_PrintDialog</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Eigenschaften...</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Directly to Printer</source>
        <translation>Direkt zum Drucker</translation>
    </message>
    <message>
        <source>Generate PDF File</source>
        <translation>PDF-Datei erzeugen</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation>Alle Seiten</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Current Page</source>
        <translation>Aktuelle Seite</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Seiten:</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>bis:</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>Exemplare</translation>
    </message>
    <message>
        <source>Number of copies:</source>
        <translation>Anzahl Exemplare:</translation>
    </message>
    <message>
        <source>Order (last page first)</source>
        <translation>Reihenfolge (letzte Seite zuerst)</translation>
    </message>
    <message>
        <source>Adaptation</source>
        <translation>Anpassung</translation>
    </message>
    <message>
        <source>Pages per Page:</source>
        <translation>Seiten pro Blatt:</translation>
    </message>
    <message>
        <source>1 Page</source>
        <translation>1 Seite</translation>
    </message>
    <message>
        <source>2 Pages</source>
        <translation>2 Seiten</translation>
    </message>
    <message>
        <source>4 Pages</source>
        <translation>4 Seiten</translation>
    </message>
    <message>
        <source>Print black and white</source>
        <translation>Schwarzweiß drucken</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Pagesize</source>
        <translation>Papierformat</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Print only adapted pages</source>
        <translation>Nur angepasste Seiten drucken</translation>
    </message>
    <message>
        <source>Try to adjust printer</source>
        <translation>Drucker anzupassen versuchen</translation>
    </message>
    <message>
        <source>Adjust page</source>
        <translation>Seite anpassen</translation>
    </message>
    <message>
        <source>Ask for changes</source>
        <translation>Vor Änderungen fragen</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Pagesize %1 x %2 mm</source>
        <translation>Papierformat %1 x %2 mm</translation>
    </message>
    <message>
        <source>Failed to access printer properties</source>
        <translation>Zugriff auf die Druckereigenschaften fehlgeschlagen</translation>
    </message>
    <message>
        <source>Please configure your network printer via Windows Control Center.</source>
        <translation>Bitte richten Sie Ihren Netzwerkdrucker über die Systemsteuerung ein.</translation>
    </message>
    <message>
        <source>Output Filename</source>
        <translation>Ausgabedatei</translation>
    </message>
    <message>
        <source>No file for the PDF output can be made in
%1.</source>
        <translation>In
%1
kann keine Datei für die PDF-Ausgabe angelegt werden.</translation>
    </message>
    <message>
        <source>PDF Files</source>
        <translation>PDF-Dateien</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The document has no pages from %1 on: its pages are numbered %2 to %3.</source>
        <translation>Das Dokument hat ab %1 keine Seiten: seine Seiten sind von %2 bis %3 nummeriert.</translation>
    </message>
</context>
<context>
    <name>QVX_QT_PaperAdaptionDialog</name>
    <message>
        <source>Do not print</source>
        <translation>Nicht drucken</translation>
    </message>
    <message>
        <source>Adjust page</source>
        <translation>Seite anpassen</translation>
    </message>
    <message>
        <source>Try to adjust printer</source>
        <translation>Drucker anzupassen versuchen</translation>
    </message>
    <message>
        <source>Paper adaption</source>
        <translation>Papieranpassung</translation>
    </message>
</context>
<context>
    <name>QVX_QT_PageNumbering</name>
    <message>
        <source>Page Numbering</source>
        <translation>Seitennummerierung</translation>
    </message>
    <message>
        <source>Only Text:</source>
        <translation>Nur Text:</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>First Page:</source>
        <translation>Erste Seite:</translation>
    </message>
    <message>
        <source>Current Page:</source>
        <translation>Aktuelle Seite:</translation>
    </message>
    <message>
        <source>Page #</source>
        <translation>Seite #</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>DRALIX input PAGE...</source>
        <translation>DRALIX-Eingabe PAGE...</translation>
    </message>
    <message>
        <source>Continous Page</source>
        <translation>Fortlaufende Seite</translation>
    </message>
</context>
<context>
    <name>QVX_QT_DateNotification</name>
    <message>
        <source>Date Notification</source>
        <translation>Datumsangabe</translation>
    </message>
    <message>
        <source>Date of calculation</source>
        <translation>Datum der Berechnung</translation>
    </message>
    <message>
        <source>Date of today</source>
        <translation>Heutiges Datum</translation>
    </message>
</context>
<context>
    <name>QVX_QT_PrintMargins</name>
    <message>
        <source>Print Margins</source>
        <translation>Druckränder</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Pagesize %1 x %2 mm</source>
        <translation>Papierformat %1 x %2 mm</translation>
    </message>
    <message>
        <source>Changing these settings may require a recalculation in order to properly display graphics to scale.</source>
        <translation>Nach einer Änderung dieser Einstellungen kann eine Neuberechnung nötig sein, damit Grafiken maßstäblich erscheinen.</translation>
    </message>
</context>
<context>
    <name>QVX_QT_Collector</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>E&amp;xtras</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Quorvex</source>
        <translation>&amp;Quorvex</translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>QVX_QT_MainWindow</name>
    <message>
        <source>Restore default</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>Taskbar</source>
        <translation>Taskleiste</translation>
    </message>
</context>
<context>
    <name>QVX_QT_DimensionsDialog</name>
    <message>
        <source>Dimensions</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Standard units (m, kN, sec with some historic deviations)</source>
        <translation>Standardeinheiten (m, kN, sec mit einigen historischen Abweichungen)</translation>
    </message>
    <message>
        <source>German buildings (sections in cm, system in m)</source>
        <translation>Hochbau (Querschnitte in cm, System in m)</translation>
    </message>
    <message>
        <source>German steel construction, (sections mm,cm2,dm4, system in m)</source>
        <translation>Stahlbau (Querschnitte mm,cm2,dm4, System in m)</translation>
    </message>
    <message>
        <source>Bridge construction (like 0 but internal forces in MN instead of kN)</source>
        <translation>Brückenbau (wie 0, aber Schnittgrößen in MN statt kN)</translation>
    </message>
    <message>
        <source>Soil Mechanics (m, kN, sec)</source>
        <translation>Bodenmechanik (m, kN, sec)</translation>
    </message>
    <message>
        <source>Structural Engineering (sections in mm, system in m)</source>
        <translation>Ingenieurbau (Querschnitte in mm, System in m)</translation>
    </message>
    <message>
        <source>Metric system (All dimensions in mm, loads in kN)</source>
        <translation>Metrisch (alle Abmessungen in mm, Lasten in kN)</translation>
    </message>
    <message>
        <source>Mechanical (All dimensions in mm, loads in N)</source>
        <translation>Maschinenbau (alle Abmessungen in mm, Lasten in N)</translation>
    </message>
</context>
<context>
    <name>TaskButton</name>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Close all</source>
        <translation>Alle schließen</translation>
    </message>
    <message>
        <source>Close all but this</source>
        <translation>Alle außer diesem schließen</translation>
    </message>
    <message>
        <source>Close all left</source>
        <translation>Alle links davon schließen</translation>
    </message>
    <message>
        <source>Close all right</source>
        <translation>Alle rechts davon schließen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>QVX_QT_StartUp</name>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Recent File List</source>
        <translation>Zuletzt geöffnete Dateien</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Ressourcen</translation>
    </message>
    <message>
        <source>Quorvex Web Portal</source>
        <translation>Quorvex Webportal</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Chapter 0: Welcome</source>
        <translation>Kapitel 0: Willkommen</translation>
    </message>
    <message>
        <source>Chapter 1: Starting a new Project</source>
        <translation>Kapitel 1: Ein neues Projekt beginnen</translation>
    </message>
    <message>
        <source>Chapter 2: Input of Materials and Cross Sections</source>
        <translation>Kapitel 2: Eingabe von Materialien und Querschnitten</translation>
    </message>
    <message>
        <source>Chapter 3: Graphical Input of System and Loads</source>
        <translation>Kapitel 3: Grafische Eingabe von System und Lasten</translation>
    </message>
    <message>
        <source>Chapter 4: Define Combinations</source>
        <translation>Kapitel 4: Kombinationen festlegen</translation>
    </message>
    <message>
        <source>Chapter 5: Linear Analysis and Superpositioning</source>
        <translation>Kapitel 5: Lineare Berechnung und Superposition</translation>
    </message>
    <message>
        <source>Chapter 6: Design of Area and Beam Elements</source>
        <translation>Kapitel 6: Bemessung von Flächen- und Stabelementen</translation>
    </message>
    <message>
        <source>Chapter 7: Result Documentation</source>
        <translation>Kapitel 7: Ergebnisdokumentation</translation>
    </message>
    <message>
        <source>Chapter 8: Help</source>
        <translation>Kapitel 8: Hilfe</translation>
    </message>
</context>
</TS>
