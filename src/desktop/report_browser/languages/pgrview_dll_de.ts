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
        <source>The chapter settings of the document cannot be kept under this name: the file under it holds none, and it is left as it stands.</source>
        <translation>Die Kapiteleinstellungen des Dokuments können unter diesem Namen nicht gespeichert werden: Die Datei unter ihm enthält keine, sie bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The chapter settings of the document cannot be kept under this name: what stands under it is no file.</source>
        <translation>Die Kapiteleinstellungen des Dokuments können unter diesem Namen nicht gespeichert werden: Was unter ihm steht, ist keine Datei.</translation>
    </message>
    <message>
        <source>This file holds the chapter settings of the document.</source>
        <translation>Diese Datei enthält die Kapiteleinstellungen des Dokuments.</translation>
    </message>
    <message>
        <source>This file holds the input data of the document.</source>
        <translation>Diese Datei enthält die Eingabedaten des Dokuments.</translation>
    </message>
    <message>
        <source>Error: The changes are not saved.</source>
        <translation>Fehler: Die Änderungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>The edit variable &quot;%1&quot; can not be resolved.</source>
        <translation>Die Eingabevariable &quot;%1&quot; kann nicht aufgelöst werden.</translation>
    </message>
    <message>
        <source>Unkown Error: The changes are not saved.</source>
        <translation>Unbekannter Fehler: Die Änderungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Maybe the file &quot;%1&quot;
is empty or write protected.</source>
        <translation>Eventuell ist die Datei &quot;%1&quot;
leer oder schreibgeschützt.</translation>
    </message>
    <message>
        <source>There are changes in the Template data.</source>
        <translation>Die Vorlagendaten wurden geändert.</translation>
    </message>
    <message>
        <source>Do you like to save changed data in file: %1</source>
        <translation>Sollen die geänderten Daten in der Datei %1 gespeichert werden?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Error while reading dat file.</source>
        <translation>Fehler beim Lesen der Eingabedatei.</translation>
    </message>
    <message>
        <source>Maybe the file &quot;%1&quot;
is empty or not readable.</source>
        <translation>Eventuell ist die Datei &quot;%1&quot;
leer oder nicht lesbar.</translation>
    </message>
    <message>
        <source>Error: No template file.</source>
        <translation>Fehler: Keine Vorlagendatei.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot;
contains no statement PROG TEMPLATE.</source>
        <translation>Die Datei &quot;%1&quot;
enthält keine Anweisung PROG TEMPLATE.</translation>
    </message>
    <message>
        <source>Refresh Template</source>
        <translation>Vorlage aktualisieren</translation>
    </message>
    <message>
        <source>Execute PROG TEMPLATE ...</source>
        <translation>PROG TEMPLATE wird ausgeführt ...</translation>
    </message>
    <message>
        <source>Error: The template could not be run.</source>
        <translation>Fehler: Die Vorlage konnte nicht gerechnet werden.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; does not start.</source>
        <translation>Das Programm &quot;%1&quot; startet nicht.</translation>
    </message>
    <message>
        <source>The module name &quot;%1&quot; holds &quot;%2&quot;, which the project shell reads as a switch.</source>
        <translation>Der Modulname &quot;%1&quot; enthält &quot;%2&quot;, das die Projektshell als Schalter liest.</translation>
    </message>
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
    <message>
        <source>This file is a report of the document.</source>
        <translation>Diese Datei ist eine RPQ-Datei des Dokuments.</translation>
    </message>
    <message>
        <source>This file is a report.</source>
        <translation>Diese Datei ist eine RPQ-Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no pseudo extension: it names no file of the report.</source>
        <translation>&quot;%1&quot; ist keine Pseudoerweiterung: es bezeichnet keine Datei des Berichts.</translation>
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
    <message>
        <source>Open file for reading failed.</source>
        <translation>Die Datei kann nicht zum Lesen geöffnet werden.</translation>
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
        <source>At this point it is not possible to insert a line.</source>
        <translation>An dieser Stelle kann keine Zeile eingefügt werden.</translation>
    </message>
    <message>
        <source>At this point it is not possible to delete a line.</source>
        <translation>An dieser Stelle kann keine Zeile gelöscht werden.</translation>
    </message>
    <message>
        <source>Activated page breaks</source>
        <translation>Aktivierte Seitenumbrüche</translation>
    </message>
    <message>
        <source>Removed page breaks</source>
        <translation>Entfernte Seitenumbrüche</translation>
    </message>
    <message>
        <source>There are %1 page breaks activated.</source>
        <translation>Es wurden %1 Seitenumbrüche aktiviert.</translation>
    </message>
    <message>
        <source>There are %1 page breaks removed.</source>
        <translation>Es wurden %1 Seitenumbrüche entfernt.</translation>
    </message>
    <message>
        <source>Top of file reached.</source>
        <translation>Dateianfang erreicht.</translation>
    </message>
    <message>
        <source>End of file reached.</source>
        <translation>Dateiende erreicht.</translation>
    </message>
    <message>
        <source>Search string: &quot;%1&quot; could not be found.</source>
        <translation>Der Suchtext &quot;%1&quot; wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>No %1 found</source>
        <translation>Keine %1 gefunden</translation>
    </message>
    <message>
        <source>but it exists several deactivated chapters which contain %1.</source>
        <translation>aber es gibt deaktivierte Kapitel, die %1 enthalten.</translation>
    </message>
    <message>
        <source>Not Found...</source>
        <translation>Nicht gefunden...</translation>
    </message>
    <message>
        <source>New Page</source>
        <translation>Neue Seite</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Export to text file ...</source>
        <translation>Export in Textdatei ...</translation>
    </message>
    <message>
        <source>reduced scale factor</source>
        <translation>verkleinerter Maßstab</translation>
    </message>
    <message>
        <source>At this point it is not possible to mark a word.</source>
        <translation>An dieser Stelle kann kein Wort markiert werden.</translation>
    </message>
    <message>
        <source>Activate page breaks inside: %1</source>
        <translation>Seitenumbrüche aktivieren in: %1</translation>
    </message>
    <message>
        <source>Delete page breaks inside: %1</source>
        <translation>Seitenumbrüche löschen in: %1</translation>
    </message>
    <message>
        <source>Mark Word</source>
        <translation>Wort markieren</translation>
    </message>
    <message>
        <source>Mark Line</source>
        <translation>Zeile markieren</translation>
    </message>
    <message>
        <source>Mark Selection</source>
        <translation>Auswahl markieren</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>Unmark</source>
        <translation>Markierung entfernen</translation>
    </message>
    <message>
        <source>Format pages in progress, please wait...</source>
        <translation>Die Seiten werden formatiert, bitte warten...</translation>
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
    <name>RtfPrint</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>The RTF file &quot;%1&quot; cannot be opened for writing.</source>
        <translation>Die RTF-Datei &quot;%1&quot; kann nicht zum Schreiben geöffnet werden.</translation>
    </message>
    <message>
        <source>The RTF file &quot;%1&quot; could not be written.</source>
        <translation>Die RTF-Datei &quot;%1&quot; konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>PgrView</name>
    <message>
        <source>Search Text Foreward</source>
        <translation>Text vorwärts suchen</translation>
    </message>
    <message>
        <source>Search Text Backward</source>
        <translation>Text rückwärts suchen</translation>
    </message>
    <message>
        <source>Search Errors Foreward</source>
        <translation>Fehler vorwärts suchen</translation>
    </message>
    <message>
        <source>Search Errors Backward</source>
        <translation>Fehler rückwärts suchen</translation>
    </message>
    <message>
        <source>Search Warnings Foreward</source>
        <translation>Warnungen vorwärts suchen</translation>
    </message>
    <message>
        <source>Search Warnings Backward</source>
        <translation>Warnungen rückwärts suchen</translation>
    </message>
    <message>
        <source>Search Errors...</source>
        <translation>Fehler suchen...</translation>
    </message>
    <message>
        <source>Search Warnings...</source>
        <translation>Warnungen suchen...</translation>
    </message>
    <message>
        <source>The file does not contain any error.</source>
        <translation>Die Datei enthält keine Fehler.</translation>
    </message>
    <message>
        <source>The file does not contain any warning.</source>
        <translation>Die Datei enthält keine Warnungen.</translation>
    </message>
    <message>
        <source>All errors are hidden, but for searching the errors must be displayed.</source>
        <translation>Alle Fehler sind ausgeblendet, zum Suchen müssen sie angezeigt werden.</translation>
    </message>
    <message>
        <source>Show all errors and start searching?</source>
        <translation>Alle Fehler anzeigen und die Suche starten?</translation>
    </message>
    <message>
        <source>All warnings are hidden, but for searching the warnings must be displayed.</source>
        <translation>Alle Warnungen sind ausgeblendet, zum Suchen müssen sie angezeigt werden.</translation>
    </message>
    <message>
        <source>Show all warnings and start searching?</source>
        <translation>Alle Warnungen anzeigen und die Suche starten?</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>&amp;Animation</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Document</source>
        <translation>&amp;Dokument</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Load Module</source>
        <translation>Modul &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen...</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Aktivieren</translation>
    </message>
    <message>
        <source>Activate All Page Breaks</source>
        <translation>Alle Seitenumbrüche aktivieren</translation>
    </message>
    <message>
        <source>Activate Page Breaks</source>
        <translation>Seitenumbrüche aktivieren</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>Captions</source>
        <translation>Überschriften</translation>
    </message>
    <message>
        <source>Change search direction</source>
        <translation>Suchrichtung wechseln</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Close Splitting</source>
        <translation>Teilung aufheben</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Control of Input</source>
        <translation>Eingabekontrolle</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy to Excel</source>
        <translation>Nach Excel kopieren</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Delete All Page Breaks</source>
        <translation>Alle Seitenumbrüche löschen</translation>
    </message>
    <message>
        <source>Delete Line</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Delete Page Break</source>
        <translation>Seitenumbruch löschen</translation>
    </message>
    <message>
        <source>Delete Page Breaks</source>
        <translation>Seitenumbrüche löschen</translation>
    </message>
    <message>
        <source>Edit Caption...</source>
        <translation>Überschrift bearbeiten...</translation>
    </message>
    <message>
        <source>Edit Text...</source>
        <translation>Text bearbeiten...</translation>
    </message>
    <message>
        <source>Error: %1 load failed!</source>
        <translation>Fehler: %1 konnte nicht geladen werden!</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Export to PDF...</source>
        <translation>Als PDF exportieren...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Exported Pictures</source>
        <translation>Exportierte Bilder</translation>
    </message>
    <message>
        <source>Exported Text</source>
        <translation>Exportierter Text</translation>
    </message>
    <message>
        <source>First Picture</source>
        <translation>Erstes Bild</translation>
    </message>
    <message>
        <source>Go To...</source>
        <translation>Gehe zu...</translation>
    </message>
    <message>
        <source>Go to Page</source>
        <translation>Gehe zu Seite</translation>
    </message>
    <message>
        <source>Go to Picture</source>
        <translation>Gehe zu Bild</translation>
    </message>
    <message>
        <source>Graphic</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Help Report Browser</source>
        <translation>Hilfe Report-Browser</translation>
    </message>
    <message>
        <source>Hide &amp;Contents</source>
        <translation>&amp;Inhalt ausblenden</translation>
    </message>
    <message>
        <source>Insert Graphic...</source>
        <translation>Grafik einfügen...</translation>
    </message>
    <message>
        <source>Insert Line</source>
        <translation>Zeile einfügen</translation>
    </message>
    <message>
        <source>Insert Page Break</source>
        <translation>Seitenumbruch einfügen</translation>
    </message>
    <message>
        <source>Insert Table of Contents</source>
        <translation>Inhaltsverzeichnis einfügen</translation>
    </message>
    <message>
        <source>Insert Text...</source>
        <translation>Text einfügen...</translation>
    </message>
    <message>
        <source>Last Picture</source>
        <translation>Letztes Bild</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>List of Graphics</source>
        <translation>Liste der Grafiken</translation>
    </message>
    <message>
        <source>Modul</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Next Picture</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Open Template...</source>
        <translation>Vorlage öffnen...</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Page &amp;Height</source>
        <translation>Seiten&amp;höhe</translation>
    </message>
    <message>
        <source>Page &amp;Width</source>
        <translation>Seiten&amp;breite</translation>
    </message>
    <message>
        <source>Page (%1 to %2)</source>
        <translation>Seite (%1 bis %2)</translation>
    </message>
    <message>
        <source>Page Frame</source>
        <translation>Seitenrahmen</translation>
    </message>
    <message>
        <source>Page layout is updated from quorvex.def</source>
        <translation>Seitenlayout wurde aus quorvex.def aktualisiert</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Picture (%1 to %2)</source>
        <translation>Bild (%1 bis %2)</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Previous Picture</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Read: %1...</source>
        <translation>Lesen: %1...</translation>
    </message>
    <message>
        <source>Refresh Template</source>
        <translation>Vorlage aktualisieren</translation>
    </message>
    <message>
        <source>Refresh: %1...</source>
        <translation>Aktualisieren: %1...</translation>
    </message>
    <message>
        <source>Remove Table of Contents</source>
        <translation>Inhaltsverzeichnis entfernen</translation>
    </message>
    <message>
        <source>Remove Text</source>
        <translation>Text entfernen</translation>
    </message>
    <message>
        <source>Remove all Marks</source>
        <translation>Alle Markierungen entfernen</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Links drehen</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rechts drehen</translation>
    </message>
    <message>
        <source>S&amp;chedule</source>
        <translation>S&amp;tahlliste</translation>
    </message>
    <message>
        <source>Save Graphic As...</source>
        <translation>Grafik speichern unter...</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search Errors</source>
        <translation>Fehler suchen</translation>
    </message>
    <message>
        <source>Search Text</source>
        <translation>Text suchen</translation>
    </message>
    <message>
        <source>Search Warnings</source>
        <translation>Warnungen suchen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Selection...</source>
        <translation>Auswahl...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Show &amp;Contents</source>
        <translation>&amp;Inhalt einblenden</translation>
    </message>
    <message>
        <source>Split Horizontal</source>
        <translation>Horizontal teilen</translation>
    </message>
    <message>
        <source>Split Vertical</source>
        <translation>Vertikal teilen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text Files</source>
        <translation>Textdateien</translation>
    </message>
    <message>
        <source>Text file: &quot;%1&quot; created.</source>
        <translation>Textdatei: &quot;%1&quot; erstellt.</translation>
    </message>
    <message>
        <source>There are %1 picture(s) exported.</source>
        <translation>Es wurden %1 Bild(er) exportiert.</translation>
    </message>
    <message>
        <source>These files could not be written:</source>
        <translation>Diese Dateien konnten nicht geschrieben werden:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Toggle Result/Graphic</source>
        <translation>Ergebnis/Grafik umschalten</translation>
    </message>
    <message>
        <source>Toggle to &amp;Graphic</source>
        <translation>Umschalten auf &amp;Grafik</translation>
    </message>
    <message>
        <source>Toggle to &amp;Results</source>
        <translation>Umschalten auf &amp;Ergebnisse</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Undo All Modifications</source>
        <translation>Alle Änderungen rückgängig</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>White Layout</source>
        <translation>Weißes Layout</translation>
    </message>
    <message>
        <source>With Frame</source>
        <translation>Mit Rahmen</translation>
    </message>
    <message>
        <source>ZTV-K Frame</source>
        <translation>ZTV-K-Rahmen</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom Back</source>
        <translation>Zoom zurück</translation>
    </message>
    <message>
        <source>Zoom Page</source>
        <translation>Zoom Seite</translation>
    </message>
</context>
<context>
    <name>PgrDialog</name>
    <message>
        <source>Report Browser - </source>
        <translation>Report-Browser - </translation>
    </message>
</context>
<context>
    <name>RpqTree</name>
    <message>
        <source>%1 degree, clockwise</source>
        <translation>%1 Grad, im Uhrzeigersinn</translation>
    </message>
    <message>
        <source>%1 x %2 mm, Format %3 (%4 x %5 mm)</source>
        <translation>%1 x %2 mm, Format %3 (%4 x %5 mm)</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&lt;none&gt;</source>
        <translation>&lt;keine&gt;</translation>
    </message>
    <message>
        <source>Byte</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Calculation:</source>
        <translation>Berechnung:</translation>
    </message>
    <message>
        <source>Chapter</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Chapter:</source>
        <translation>Kapitel:</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Dralix data</source>
        <translation>Dralix-Daten</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>File info:</source>
        <translation>Dateiinfo:</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Generated contents</source>
        <translation>Generiertes Inhaltsverzeichnis</translation>
    </message>
    <message>
        <source>Kind of Picture:</source>
        <translation>Art des Bildes:</translation>
    </message>
    <message>
        <source>Kind of Text:</source>
        <translation>Art des Textes:</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Module:</source>
        <translation>Modul:</translation>
    </message>
    <message>
        <source>PGR Id:</source>
        <translation>PGR-Id:</translation>
    </message>
    <message>
        <source>PGR file:</source>
        <translation>PGR-Datei:</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>Seite:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Seiten:</translation>
    </message>
    <message>
        <source>Per &lt;&lt;LINK&gt;&gt; inserted picture</source>
        <translation>Per &lt;&lt;LINK&gt;&gt; eingefügtes Bild</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Quorvex jvx picture</source>
        <translation>Quorvex-jvx-Bild</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Drehung:</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Subchapter</source>
        <translation>Unterkapitel</translation>
    </message>
    <message>
        <source>Temporary copy from clipboard, created by VelMora</source>
        <translation>Temporäre Kopie aus der Zwischenablage, erstellt von VelMora</translation>
    </message>
    <message>
        <source>User defined dralix text</source>
        <translation>Benutzerdefinierter Dralix-Text</translation>
    </message>
    <message>
        <source>User defined input text</source>
        <translation>Benutzerdefinierter Eingabetext</translation>
    </message>
    <message>
        <source>User inserted graphic from file</source>
        <translation>Vom Benutzer eingefügte Grafik aus Datei</translation>
    </message>
    <message>
        <source>User inserted picture from clipboard</source>
        <translation>Vom Benutzer eingefügtes Bild aus der Zwischenablage</translation>
    </message>
    <message>
        <source>automatic turned by Report Browser</source>
        <translation>automatisch gedreht vom Report-Browser</translation>
    </message>
    <message>
        <source>is used</source>
        <translation>wird verwendet</translation>
    </message>
    <message>
        <source>no rotation</source>
        <translation>keine Drehung</translation>
    </message>
    <message>
        <source>not used</source>
        <translation>nicht verwendet</translation>
    </message>
</context>
<context>
    <name>TreeArea</name>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>blau</translation>
    </message>
    <message>
        <source>red</source>
        <translation>rot</translation>
    </message>
    <message>
        <source>green</source>
        <translation>grün</translation>
    </message>
    <message>
        <source>cyan</source>
        <translation>cyan</translation>
    </message>
    <message>
        <source>magenta</source>
        <translation>magenta</translation>
    </message>
    <message>
        <source>gray</source>
        <translation>grau</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Special Texts</source>
        <translation>Sondertexte</translation>
    </message>
    <message>
        <source>View control of input</source>
        <translation>Eingabekontrolle anzeigen</translation>
    </message>
    <message>
        <source>View errors</source>
        <translation>Fehler anzeigen</translation>
    </message>
    <message>
        <source>View warnings</source>
        <translation>Warnungen anzeigen</translation>
    </message>
    <message>
        <source>View statistics</source>
        <translation>Statistik anzeigen</translation>
    </message>
    <message>
        <source>View legends</source>
        <translation>Legenden anzeigen</translation>
    </message>
    <message>
        <source>Legends with smaller font</source>
        <translation>Legenden mit kleinerer Schrift</translation>
    </message>
    <message>
        <source>Requires a reload of the file.</source>
        <translation>Erfordert ein erneutes Laden der Datei.</translation>
    </message>
    <message>
        <source>These special texts are to be printed in color</source>
        <translation>Diese Sondertexte farbig drucken</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print all pages</source>
        <translation>Alle Seiten drucken</translation>
    </message>
    <message>
        <source>Print current page</source>
        <translation>Aktuelle Seite drucken</translation>
    </message>
    <message>
        <source>Large Files</source>
        <translation>Große Dateien</translation>
    </message>
    <message>
        <source>Limit of large file size:</source>
        <translation>Grenze für große Dateien:</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Files exceeding this limit can be partially loaded on-demand</source>
        <translation>Dateien über dieser Grenze können bei Bedarf teilweise geladen werden</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Priority for chapter settings</source>
        <translation>Priorität für Kapiteleinstellungen</translation>
    </message>
    <message>
        <source>Modified chapter settings will be saved and restored.</source>
        <translation>Geänderte Kapiteleinstellungen werden gespeichert und wiederhergestellt.</translation>
    </message>
    <message>
        <source>If the chapter has errors or warnings, the chapter will be forced activated.</source>
        <translation>Enthält ein Kapitel Fehler oder Warnungen, wird es zwangsweise aktiviert.</translation>
    </message>
    <message>
        <source>Report Browser</source>
        <translation>Ergebnisbrowser</translation>
    </message>
</context>
<context>
    <name>SearchDlg</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Look for</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Erros</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>From Cursor</source>
        <translation>Ab Cursor</translation>
    </message>
    <message>
        <source>Around</source>
        <translation>Rundum</translation>
    </message>
    <message>
        <source>Full Text</source>
        <translation>Gesamter Text</translation>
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
        <source>Backwards</source>
        <translation>Rückwärts</translation>
    </message>
</context>
<context>
    <name>TagEditDialog</name>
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
    <name>InputDlg</name>
    <message>
        <source>Input Text</source>
        <translation>Text eingeben</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Insert after: &quot;%1&quot;</source>
        <translation>Einfügen nach: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>There is no title defined. Please input a title first.</source>
        <translation>Es ist kein Titel definiert. Bitte zuerst einen Titel eingeben.</translation>
    </message>
</context>
<context>
    <name>EntryCommands</name>
    <message>
        <source>The graphic holds no module: nothing was inserted.</source>
        <translation>Die Grafik enthält kein Modul: Es wurde nichts eingefügt.</translation>
    </message>
    <message>
        <source>Should be the selected item &quot;%1&quot; realy removed?</source>
        <translation>Soll der ausgewählte Eintrag &quot;%1&quot; wirklich entfernt werden?</translation>
    </message>
    <message>
        <source>Remove Text</source>
        <translation>Text entfernen</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Beschriftung bearbeiten</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Use as picture caption</source>
        <translation>Als Bildunterschrift verwenden</translation>
    </message>
    <message>
        <source>Error: The picture could not be written to &quot;%1&quot;.</source>
        <translation>Fehler: Das Bild konnte nicht nach &quot;%1&quot; geschrieben werden.</translation>
    </message>
    <message>
        <source>Error: The picture &quot;%1&quot; claims more than %2 million pixels.</source>
        <translation>Fehler: Das Bild &quot;%1&quot; gibt mehr als %2 Millionen Pixel an.</translation>
    </message>
    <message>
        <source>Error: The picture on the clipboard claims more than %1 million pixels.</source>
        <translation>Fehler: Das Bild in der Zwischenablage gibt mehr als %1 Millionen Pixel an.</translation>
    </message>
    <message>
        <source>Error: No picture could be read from &quot;%1&quot;.</source>
        <translation>Fehler: Aus &quot;%1&quot; konnte kein Bild gelesen werden.</translation>
    </message>
    <message>
        <source>There are no Quorvex graphic data available in the clipboard.</source>
        <translation>In der Zwischenablage sind keine Quorvex-Grafikdaten vorhanden.</translation>
    </message>
    <message>
        <source>Hint: You use two different projects.</source>
        <translation>Hinweis: Sie verwenden zwei verschiedene Projekte.</translation>
    </message>
    <message>
        <source>Should the graphic from project &quot;%1&quot;
into project &quot;%2&quot;
be inserted?</source>
        <translation>Soll die Grafik aus dem Projekt &quot;%1&quot;
in das Projekt &quot;%2&quot;
eingefügt werden?</translation>
    </message>
    <message>
        <source>Insert Graphic to RPQ</source>
        <translation>Grafik in RPQ einfügen</translation>
    </message>
    <message>
        <source>Image from Clipboard</source>
        <translation>Bild aus der Zwischenablage</translation>
    </message>
    <message>
        <source>Hint:</source>
        <translation>Hinweis:</translation>
    </message>
    <message>
        <source>The imported graphics should be available for a recalculation.
Therefore it must be complemented in the input file.</source>
        <translation>Die importierten Grafiken sollen für eine Neuberechnung verfügbar sein.
Dazu muss die Eingabedatei ergänzt werden.</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; with the graphic data supplement?</source>
        <translation>Datei &quot;%1&quot; um die Grafikdaten ergänzen?</translation>
    </message>
    <message>
        <source>Append Data</source>
        <translation>Daten anhängen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>&quot;%1&quot; existiert nicht.</translation>
    </message>
    <message>
        <source>Should be create a new file?</source>
        <translation>Soll eine neue Datei angelegt werden?</translation>
    </message>
    <message>
        <source>Error while reading dat file.</source>
        <translation>Fehler beim Lesen der Eingabedatei.</translation>
    </message>
    <message>
        <source>Maybe the file &quot;%1&quot;
is empty or not readable.</source>
        <translation>Eventuell ist die Datei &quot;%1&quot;
leer oder nicht lesbar.</translation>
    </message>
    <message>
        <source>Open file for reading failed.</source>
        <translation>Die Datei kann nicht zum Lesen geöffnet werden.</translation>
    </message>
</context>
</TS>
