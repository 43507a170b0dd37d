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
        <source>(%1 earlier lines not shown)</source>
        <translation>(%1 frühere Zeilen nicht angezeigt)</translation>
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
    <message>
        <source>The output file is the RPQ file itself</source>
        <translation>Die Ausgabedatei ist die RPQ-Datei selbst</translation>
    </message>
</context>
<context>
    <name>QVX_G_ExportDialog</name>
    <message>
        <source>Export graphics</source>
        <translation>Grafik exportieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Umfang</translation>
    </message>
    <message>
        <source>Pen Scale</source>
        <translation>Stiftskalierung</translation>
    </message>
    <message>
        <source>Outputfile</source>
        <translation>Ausgabedatei</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Selects the export type of the graphic format file</source>
        <translation>Wählt den Exporttyp der Grafikdatei</translation>
    </message>
    <message>
        <source>All pictures</source>
        <translation>Alle Bilder</translation>
    </message>
    <message>
        <source>Current picture</source>
        <translation>Aktuelles Bild</translation>
    </message>
    <message>
        <source>Selected pictures</source>
        <translation>Ausgewählte Bilder</translation>
    </message>
    <message>
        <source>Select pictures</source>
        <translation>Bilder auswählen</translation>
    </message>
    <message>
        <source>Single pictures must be delimited by comma
and picture ranges by hyphen e.g. 1,3,5-12</source>
        <translation>Einzelne Bilder werden durch Komma
und Bildbereiche durch Bindestrich getrennt, z. B. 1,3,5-12</translation>
    </message>
    <message>
        <source>simple</source>
        <translation>einfach</translation>
    </message>
    <message>
        <source>small</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>thick</source>
        <translation>dick</translation>
    </message>
    <message>
        <source>large</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>separate file for each graphic</source>
        <translation>eigene Datei für jede Grafik</translation>
    </message>
    <message>
        <source>set all coordinates on origin size (scale factor 1:1)</source>
        <translation>alle Koordinaten in Originalgröße (Maßstab 1:1)</translation>
    </message>
    <message>
        <source>suppress pictures frame</source>
        <translation>Bildrahmen unterdrücken</translation>
    </message>
    <message>
        <source>set all coordinates on origin transformation (no rotation or perspective)</source>
        <translation>alle Koordinaten ohne Ansichtstransformation (keine Drehung oder Perspektive)</translation>
    </message>
    <message>
        <source>set all colours on black/white</source>
        <translation>alle Farben schwarz/weiß</translation>
    </message>
    <message>
        <source>suppress all structure lines</source>
        <translation>alle Systemlinien unterdrücken</translation>
    </message>
    <message>
        <source>Check this to generate a separate file for each single graphic. 
File names will created with an additionally ordering number.</source>
        <translation>Erzeugt für jede einzelne Grafik eine eigene Datei. 
Die Dateinamen erhalten eine zusätzliche laufende Nummer.</translation>
    </message>
    <message>
        <source>Check this to set all coordinates on origin size (scale factor 1:1).</source>
        <translation>Setzt alle Koordinaten auf Originalgröße (Maßstab 1:1).</translation>
    </message>
    <message>
        <source>Check this to suppress pictures frame, 
e.g. the frames lines and frames texts.</source>
        <translation>Unterdrückt den Bildrahmen, 
z. B. die Rahmenlinien und Rahmentexte.</translation>
    </message>
    <message>
        <source>Check this to set all coordinates on origin transformation. 
Rotation or perspective is switched off.</source>
        <translation>Setzt alle Koordinaten ohne Ansichtstransformation. 
Drehung und Perspektive werden abgeschaltet.</translation>
    </message>
    <message>
        <source>Check this to set all colours on black/white, 
but fill areas are permanent coloured.</source>
        <translation>Setzt alle Farben auf schwarz/weiß, 
Füllflächen bleiben jedoch farbig.</translation>
    </message>
    <message>
        <source>Check this to suppress all structure lines.
Only the results are presented.</source>
        <translation>Unterdrückt alle Systemlinien.
Nur die Ergebnisse werden dargestellt.</translation>
    </message>
    <message>
        <source>
Useful e.g. for reimported DXF files.</source>
        <translation>
Nützlich z. B. für wieder eingelesene DXF-Dateien.</translation>
    </message>
    <message>
        <source>
This option could take some time because a new calculation is necessary.</source>
        <translation>
Diese Option kann etwas dauern, weil eine neue Berechnung nötig ist.</translation>
    </message>
    <message>
        <source>Select pictures: Invalid input:
</source>
        <translation>Bilder auswählen: Ungültige Eingabe:
</translation>
    </message>
    <message>
        <source>No pictures in RPQ file</source>
        <translation>Keine Bilder in der RPQ-Datei</translation>
    </message>
    <message>
        <source>Empty input, selected pictures were not defined</source>
        <translation>Leere Eingabe, es wurden keine Bilder ausgewählt</translation>
    </message>
    <message>
        <source>Missing number before "%1"</source>
        <translation>Fehlende Zahl vor "%1"</translation>
    </message>
    <message>
        <source>Invalid number "%1"</source>
        <translation>Ungültige Zahl "%1"</translation>
    </message>
    <message>
        <source>Unknown picture "%1" (to small)</source>
        <translation>Unbekanntes Bild "%1" (zu klein)</translation>
    </message>
    <message>
        <source>Unknown picture "%1" (to big)</source>
        <translation>Unbekanntes Bild "%1" (zu groß)</translation>
    </message>
    <message>
        <source>Picture numbers must be input in ascending order ("%1")</source>
        <translation>Bildnummern müssen aufsteigend eingegeben werden ("%1")</translation>
    </message>
    <message>
        <source>The output file
"%1"
is a folder.
Please enter a file name.</source>
        <translation>Die Ausgabedatei
"%1"
ist ein Ordner.
Bitte geben Sie einen Dateinamen ein.</translation>
    </message>
    <message>
        <source>New path
"%1"
could not be created.
Please use an other path.</source>
        <translation>Neuer Pfad
"%1"
konnte nicht angelegt werden.
Bitte einen anderen Pfad verwenden.</translation>
    </message>
    <message>
        <source>AUTOCAD ASCII 2D World Coordinate System (M 1:1) (*.dxf)</source>
        <translation>AUTOCAD ASCII 2D Weltkoordinatensystem (M 1:1) (*.dxf)</translation>
    </message>
    <message>
        <source>AUTOCAD Binary 2D World Coordinate System (M 1:1) (*.dxf)</source>
        <translation>AUTOCAD Binär 2D Weltkoordinatensystem (M 1:1) (*.dxf)</translation>
    </message>
    <message>
        <source>AUTOCAD ASCII 2D (*.dxf)</source>
        <translation>AUTOCAD ASCII 2D (*.dxf)</translation>
    </message>
    <message>
        <source>AUTOCAD Binary 2D (*.dxf)</source>
        <translation>AUTOCAD Binär 2D (*.dxf)</translation>
    </message>
    <message>
        <source>HPGL Portrait (*.hgl)</source>
        <translation>HPGL Hochformat (*.hgl)</translation>
    </message>
    <message>
        <source>HPGL Landscape (*.hgl)</source>
        <translation>HPGL Querformat (*.hgl)</translation>
    </message>
    <message>
        <source>HPGL2 Portrait (*.hgl)</source>
        <translation>HPGL2 Hochformat (*.hgl)</translation>
    </message>
    <message>
        <source>HPGL2 Landscape (*.hgl)</source>
        <translation>HPGL2 Querformat (*.hgl)</translation>
    </message>
    <message>
        <source>PCL 5 300 dpi (*.pcl)</source>
        <translation>PCL 5 300 dpi (*.pcl)</translation>
    </message>
    <message>
        <source>Portable Network Grafic (*.png)</source>
        <translation>Portable Network Graphics (*.png)</translation>
    </message>
    <message>
        <source>Postscript (*.ps)</source>
        <translation>Postscript (*.ps)</translation>
    </message>
    <message>
        <source>Postscript Landscape (*.ps)</source>
        <translation>Postscript Querformat (*.ps)</translation>
    </message>
    <message>
        <source>TOLVAN Metafile Format (*.sdp)</source>
        <translation>TOLVAN-Metadateiformat (*.sdp)</translation>
    </message>
    <message>
        <source>Windows Enhanced Metafile Format (*.emf)</source>
        <translation>Windows Enhanced Metafile (*.emf)</translation>
    </message>
    <message>
        <source>Windows Metafile Format (*.wmf)</source>
        <translation>Windows Metafile (*.wmf)</translation>
    </message>
    <message>
        <source>Windows Bitmap (*.bmp)</source>
        <translation>Windows Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Tagged Image File Format (*.tiff)</source>
        <translation>Tagged Image File Format (*.tiff)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>QVX_G_PaletteStore</name>
    <message>
        <source>Another program is storing palettes just now.</source>
        <translation>Ein anderes Programm speichert gerade Paletten.</translation>
    </message>
    <message>
        <source>The palettes could not be stored in the settings.</source>
        <translation>Die Paletten konnten nicht in den Einstellungen gespeichert werden.</translation>
    </message>
    <message>
        <source>Your changes are kept here: try again, or cancel them.</source>
        <translation>Ihre Änderungen bleiben hier erhalten: versuchen Sie es erneut, oder verwerfen Sie sie.</translation>
    </message>
</context>
</TS>
