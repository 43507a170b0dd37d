<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QVX_H_LineEdit</name>
    <message>
        <source>*VARIES*</source>
        <translation>*VERSCHIEDEN*</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>too large to show in any unit</source>
        <translation>zu groß für jede Einheit</translation>
    </message>
    <message>
        <source>%1 (too large to show in any unit)</source>
        <translation>%1 (zu groß für jede Einheit)</translation>
    </message>
    <message>
        <source>value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>the 1st value</source>
        <translation>der 1. Wert</translation>
    </message>
    <message>
        <source>the 2nd value</source>
        <translation>der 2. Wert</translation>
    </message>
    <message>
        <source>the %1th value</source>
        <translation>der %1. Wert</translation>
    </message>
    <message>
        <source>is ok</source>
        <translation>ist in Ordnung</translation>
    </message>
    <message>
        <source>was not changed</source>
        <translation>wurde nicht geändert</translation>
    </message>
    <message>
        <source>the input is empty</source>
        <translation>die Eingabe ist leer</translation>
    </message>
    <message>
        <source> is not an integer!&#10;Please input an integer.</source>
        <translation> ist keine ganze Zahl!&#10;Bitte eine ganze Zahl eingeben.</translation>
    </message>
    <message>
        <source> is not a number!&#10;Please input a number.</source>
        <translation> ist keine Zahl!&#10;Bitte eine Zahl eingeben.</translation>
    </message>
    <message>
        <source> is too small!</source>
        <translation> ist zu klein!</translation>
    </message>
    <message>
        <source> is too big!&#10;</source>
        <translation> ist zu groß!&#10;</translation>
    </message>
    <message>
        <source>and was adapted to the limits&#10;</source>
        <translation>und wurde an die Grenzen angepasst&#10;</translation>
    </message>
    <message>
        <source>Invalid input &apos;%1&apos; :&#10;</source>
        <translation>Ungültige Eingabe &apos;%1&apos; :&#10;</translation>
    </message>
    <message>
        <source>Input &apos;%1&apos; :&#10;</source>
        <translation>Eingabe &apos;%1&apos; :&#10;</translation>
    </message>
    <message>
        <source>Please input </source>
        <translation>Bitte eingeben: </translation>
    </message>
    <message>
        <source>a number from %1 to %2</source>
        <translation>eine Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>an integer from %1 to %2</source>
        <translation>eine ganze Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>a number %1 than %2</source>
        <translation>eine Zahl %1 als %2</translation>
    </message>
    <message>
        <source>an integer %1 than %2</source>
        <translation>eine ganze Zahl %1 als %2</translation>
    </message>
    <message>
        <source>an exponent from %1 to %2</source>
        <translation>einen Exponenten von %1 bis %2</translation>
    </message>
    <message>
        <source>a text with a length from %1 to %2</source>
        <translation>einen Text mit einer Länge von %1 bis %2</translation>
    </message>
    <message>
        <source>an exponent %1 than %2</source>
        <translation>einen Exponenten %1 als %2</translation>
    </message>
    <message>
        <source>a text with a length %1 than %2</source>
        <translation>einen Text mit einer Länge %1 als %2</translation>
    </message>
    <message>
        <source>greater</source>
        <translation>größer</translation>
    </message>
    <message>
        <source>less</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <source>empty text is invalid!&#10;Please input a not empty text.</source>
        <translation>leerer Text ist ungültig!&#10;Bitte einen nicht leeren Text eingeben.</translation>
    </message>
    <message>
        <source>Formula is invalid</source>
        <translation>Die Formel ist ungültig</translation>
    </message>
    <message>
        <source>Variable is not defined</source>
        <translation>Die Variable ist nicht definiert</translation>
    </message>
    <message>
        <source>too many values</source>
        <translation>zu viele Werte</translation>
    </message>
    <message>
        <source>too few values</source>
        <translation>zu wenige Werte</translation>
    </message>
    <message>
        <source>Unit %1</source>
        <translation>Einheit %1</translation>
    </message>
    <message>
        <source>unit is compatible with</source>
        <translation>Einheit ist kompatibel mit</translation>
    </message>
    <message>
        <source>Edit variables</source>
        <translation>Variablen bearbeiten</translation>
    </message>
    <message>
        <source>possible input failure</source>
        <translation>möglicher Eingabefehler</translation>
    </message>
    <message>
        <source> , only the first one will used</source>
        <translation> , nur der erste wird verwendet</translation>
    </message>
    <message>
        <source> , only the first %1 ones will used</source>
        <translation> , nur die ersten %1 werden verwendet</translation>
    </message>
    <message>
        <source> , values missing</source>
        <translation> , Werte fehlen</translation>
    </message>
    <message>
        <source> , %1 value(s) missing</source>
        <translation> , %1 Wert(e) fehlen</translation>
    </message>
    <message>
        <source>the line length was adapted to the limits</source>
        <translation>die Zeilenlänge wurde an die Grenzen angepasst</translation>
    </message>
    <message>
        <source>the sign of increment does not match to the FROM TO input</source>
        <translation>das Vorzeichen der Schrittweite passt nicht zur VON-BIS-Eingabe</translation>
    </message>
    <message>
        <source>the space between multiplier %1 and left brace %2 should be empty</source>
        <translation>zwischen Multiplikator %1 und linker Klammer %2 darf nichts stehen</translation>
    </message>
    <message>
        <source>have to many right braces %1, left braces %2 missing</source>
        <translation>zu viele rechte Klammern %1, linke Klammern %2 fehlen</translation>
    </message>
    <message>
        <source>have to many left braces %1, right braces %2 missing</source>
        <translation>zu viele linke Klammern %1, rechte Klammern %2 fehlen</translation>
    </message>
    <message>
        <source>text is to short!&#10;</source>
        <translation>Text ist zu kurz!&#10;</translation>
    </message>
    <message>
        <source>text is to long!&#10;</source>
        <translation>Text ist zu lang!&#10;</translation>
    </message>
    <message>
        <source> is invalid (e.g. may be in use)</source>
        <translation> ist ungültig (z. B. bereits vergeben)</translation>
    </message>
    <message>
        <source>text is invalid (e.g. may be in use)</source>
        <translation>Text ist ungültig (z. B. bereits vergeben)</translation>
    </message>
    <message>
        <source>the value before multiplier %1 is invalid (e.g. is not a positive integer)</source>
        <translation>der Wert vor Multiplikator %1 ist ungültig (z. B. keine positive ganze Zahl)</translation>
    </message>
    <message>
        <source>the number of increments is invalid (e.g. is not a positive integer)</source>
        <translation>die Anzahl der Schritte ist ungültig (z. B. keine positive ganze Zahl)</translation>
    </message>
    <message>
        <source>the space after multiplier %1 is empty</source>
        <translation>nach Multiplikator %1 steht nichts</translation>
    </message>
    <message>
        <source>the input is incomplete (found &quot;-&quot; or &quot;.&quot; or &quot;-.&quot;)</source>
        <translation>die Eingabe ist unvollständig (&quot;-&quot;, &quot;.&quot; oder &quot;-.&quot; gefunden)</translation>
    </message>
    <message>
        <source>exponent is not an integer!&#10;Please input an exponent as integer.</source>
        <translation>Exponent ist keine ganze Zahl!&#10;Bitte einen ganzzahligen Exponenten eingeben.</translation>
    </message>
    <message>
        <source>exponent is to small!&#10;</source>
        <translation>Exponent ist zu klein!&#10;</translation>
    </message>
    <message>
        <source>exponent is to big!&#10;</source>
        <translation>Exponent ist zu groß!&#10;</translation>
    </message>
    <message>
        <source>invalid non ASCII character</source>
        <translation>ungültiges Zeichen außerhalb von ASCII</translation>
    </message>
    <message>
        <source>&quot;,&quot; (comma) is not a valid decimal point, please use &quot;.&quot; (point)</source>
        <translation>&quot;,&quot; (Komma) ist kein gültiges Dezimaltrennzeichen, bitte &quot;.&quot; (Punkt) verwenden</translation>
    </message>
    <message>
        <source>input text is to long!&#10;</source>
        <translation>Eingabetext ist zu lang!&#10;</translation>
    </message>
    <message>
        <source>a variable to a maximum of 16 characters (without &quot;=&quot;)</source>
        <translation>eine Variable mit höchstens 16 Zeichen (ohne &quot;=&quot;)</translation>
    </message>
    <message>
        <source>the unit which was defined for the variable is not allowed.</source>
        <translation>die für die Variable festgelegte Einheit ist nicht zulässig.</translation>
    </message>
    <message>
        <source>the space between right brace %1 and seperator %2 or after the last right brace should be empty</source>
        <translation>zwischen rechter Klammer %1 und Trennzeichen %2 oder nach der letzten rechten Klammer darf nichts stehen</translation>
    </message>
    <message>
        <source>the space between (or after the last or before the first) seperator %1 should be valid (not empty)</source>
        <translation>zwischen Trennzeichen %1 (oder nach dem letzten oder vor dem ersten) muss ein gültiger Wert stehen (nicht leer)</translation>
    </message>
    <message>
        <source>the variable name is invalid&#10;the first character must be a letter,&#10;the following characters may be a letter (A-Z), a number (0-9) or the sign &quot;_&quot; </source>
        <translation>der Variablenname ist ungültig&#10;das erste Zeichen muss ein Buchstabe sein,&#10;die folgenden Zeichen dürfen Buchstaben (A-Z), Ziffern (0-9) oder das Zeichen &quot;_&quot; sein </translation>
    </message>
    <message>
        <source>The variables could not be read:</source>
        <translation>Die Variablen konnten nicht gelesen werden:</translation>
    </message>
    <message>
        <source>mutiple input allowed with forms:&lt;br&gt;braces(+multiplier) &apos;2*(13.4,7.2)&apos; create the numbers 13.4,7.2,13.4,7.2&lt;br&gt;loop with increment &apos;1 36 10&apos; create the numbers 1,11,21,31,36&lt;br&gt;loop with numbers of increment &apos;1 36 #5&apos; create the numbers 1,8,15,22,29,36</source>
        <translation>Mehrfacheingabe in diesen Formen möglich:&lt;br&gt;Klammern (+Multiplikator) &apos;2*(13.4,7.2)&apos; ergibt die Zahlen 13.4,7.2,13.4,7.2&lt;br&gt;Schleife mit Schrittweite &apos;1 36 10&apos; ergibt die Zahlen 1,11,21,31,36&lt;br&gt;Schleife mit Anzahl der Schritte &apos;1 36 #5&apos; ergibt die Zahlen 1,8,15,22,29,36</translation>
    </message>
    <message>
        <source>DRALIX input allowed:&lt;br&gt;variables e.g. #xi  #hn(5)  #next(#n+1)&lt;br&gt;arithmetic expressions  *  /  -  +  **  &amp;  |&lt;br&gt;arithmetic functions sin() cos() tan() sqr() abs() log()...</source>
        <translation>DRALIX-Eingabe möglich:&lt;br&gt;Variablen z. B. #xi  #hn(5)  #next(#n+1)&lt;br&gt;arithmetische Ausdrücke  *  /  -  +  **  &amp;  |&lt;br&gt;arithmetische Funktionen sin() cos() tan() sqr() abs() log()...</translation>
    </message>
    <message>
        <source>DRALIX variable input allowed:&lt;br&gt;one variable e.g. =xi or&lt;br&gt; value calculated from a formula e.g. #next(#n+1)/2 &lt;br&gt;arithmetic functions sin() cos() tan() sqr() abs() log()...</source>
        <translation>DRALIX-Variableneingabe möglich:&lt;br&gt;eine Variable z. B. =xi oder&lt;br&gt; ein aus einer Formel berechneter Wert z. B. #next(#n+1)/2 &lt;br&gt;arithmetische Funktionen sin() cos() tan() sqr() abs() log()...</translation>
    </message>
</context>
<context>
    <name>QVX_H_VariablesWidget</name>
    <message>
        <source>Every scope number is taken: no scope can be added.</source>
        <translation>Alle Bereichsnummern sind vergeben: es kann kein Bereich hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Import Variables on axis</source>
        <translation>Variablen von Achse importieren</translation>
    </message>
    <message>
        <source>Axis:</source>
        <translation>Achse:</translation>
    </message>
    <message>
        <source>&amp;Add to section</source>
        <translation>Zum &amp;Abschnitt hinzufügen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Move to</source>
        <translation>Verschieben nach</translation>
    </message>
    <message>
        <source>Invald change</source>
        <translation>Ungültige Änderung</translation>
    </message>
    <message>
        <source>Comment is too long: the file keeps at most 32 bytes!</source>
        <translation>Der Kommentar ist zu lang: die Datei speichert höchstens 32 Bytes!</translation>
    </message>
    <message>
        <source>Variable name is not valid or already in use!</source>
        <translation>Der Variablenname ist ungültig oder wird bereits verwendet!</translation>
    </message>
    <message>
        <source>New Variable Group (Scope)</source>
        <translation>Neue Variablengruppe (Bereich)</translation>
    </message>
    <message>
        <source>Enter the name of the new Variable Group:</source>
        <translation>Geben Sie den Namen der neuen Variablengruppe ein:</translation>
    </message>
    <message>
        <source>Scope name is not allowed!</source>
        <translation>Der Bereichsname ist nicht zulässig!</translation>
    </message>
    <message>
        <source>Identical Scope Name</source>
        <translation>Gleicher Bereichsname</translation>
    </message>
    <message>
        <source>Invalid Scope Name %1, Name already exists...</source>
        <translation>Ungültiger Bereichsname %1, der Name existiert bereits...</translation>
    </message>
    <message>
        <source>No Accept</source>
        <translation>Nicht übernommen</translation>
    </message>
    <message>
        <source>Scope &apos;%1&apos; can not be deleted!</source>
        <translation>Der Bereich &apos;%1&apos; kann nicht gelöscht werden!</translation>
    </message>
    <message>
        <source>Delete Scope</source>
        <translation>Bereich löschen</translation>
    </message>
    <message>
        <source>Are you sure to delete:%1</source>
        <translation>Wirklich löschen:%1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Some lists in the scope are used in functons. The scope can not be deleted.</source>
        <comment>Der scope enthält Listen, die bei Funktionen verwendet werden und kann nicht gelöscht werden.</comment>
        <translation>Einige Listen des Bereichs werden in Funktionen verwendet. Der Bereich kann nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Move &apos;%1&apos; to scope:</source>
        <translation>&apos;%1&apos; in den Bereich verschieben:</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variablen</translation>
    </message>
    <message>
        <source>New Scope</source>
        <translation>Neuer Bereich</translation>
    </message>
    <message>
        <source>New &amp;Variable</source>
        <translation>Neue &amp;Variable</translation>
    </message>
    <message>
        <source>&amp;Delete Variable</source>
        <translation>Variable &amp;löschen</translation>
    </message>
    <message>
        <source>Identical Variable Name</source>
        <translation>Gleicher Variablenname</translation>
    </message>
    <message>
        <source>Invalid Variable Name &apos;#%1&apos;, Variable already exists...</source>
        <translation>Ungültiger Variablenname &apos;#%1&apos;, die Variable existiert bereits...</translation>
    </message>
    <message>
        <source>The list:%1 is already used in function:%2 and can not be deleted!</source>
        <translation>Die Liste:%1 wird bereits in der Funktion:%2 verwendet und kann nicht gelöscht werden!</translation>
    </message>
    <message>
        <source>Imported from Axis %1</source>
        <translation>Importiert von Achse %1</translation>
    </message>
    <message>
        <source>Function name:</source>
        <translation>Funktionsname:</translation>
    </message>
    <message>
        <source>Variable name:</source>
        <translation>Variablenname:</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Array</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>The variables could not be read: another program may be using the file, or it is damaged. Nothing is changed.</source>
        <translation>Die Variablen konnten nicht gelesen werden: ein anderes Programm verwendet die Datei vielleicht, oder sie ist beschädigt. Es wird nichts geändert.</translation>
    </message>
    <message>
        <source>The variables could not be saved: another program may be using the file, or it is damaged or full. Your changes are kept; press OK again to save them, or Cancel to leave them.</source>
        <translation>Die Variablen konnten nicht gespeichert werden: ein anderes Programm verwendet die Datei vielleicht, oder sie ist beschädigt oder voll. Ihre Änderungen bleiben erhalten; drücken Sie erneut OK, um sie zu speichern, oder Abbrechen, um sie zu verwerfen.</translation>
    </message>
    <message>
        <source>This scope is not available</source>
        <translation>Dieser Bereich ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>The variable &quot;%1&quot; of the scope &quot;%2&quot; cannot be edited here. %3 Nothing is changed.</source>
        <translation>Die Variable &quot;%1&quot; des Bereichs &quot;%2&quot; kann hier nicht bearbeitet werden. %3 Es wird nichts geändert.</translation>
    </message>
    <message>
        <source>Its name is longer than 16 bytes.</source>
        <translation>Ihr Name ist länger als 16 Bytes.</translation>
    </message>
    <message>
        <source>Its name is empty, or only &quot;#&quot;.</source>
        <translation>Ihr Name ist leer oder nur &quot;#&quot;.</translation>
    </message>
    <message>
        <source>Its name begins with &quot;#&quot;, which the editor takes away.</source>
        <translation>Ihr Name beginnt mit &quot;#&quot;, das der Editor entfernt.</translation>
    </message>
    <message>
        <source>Its name holds a zero byte or bytes that are no text.</source>
        <translation>Ihr Name enthält ein Nullbyte oder Bytes, die kein Text sind.</translation>
    </message>
    <message>
        <source>Another variable of a scope of this name has the same name in capitals.</source>
        <translation>Eine andere Variable eines Bereichs dieses Namens hat in Großbuchstaben denselben Namen.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Functions</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
</context>
<context>
    <name>QVX_H_InputDialog</name>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
</context>
<context>
    <name>QVX_H_NewNumberDialog</name>
    <message>
        <source>New number:</source>
        <translation>Neue Nummer:</translation>
    </message>
    <message>
        <source>Already used</source>
        <translation>Bereits vergeben</translation>
    </message>
    <message>
        <source>This number is already used! Please choose another one.</source>
        <translation>Diese Nummer ist bereits vergeben! Bitte wählen Sie eine andere.</translation>
    </message>
</context>
<context>
    <name>QVX_H_ComboDefault</name>
    <message>
        <source>default</source>
        <translation>Vorgabe</translation>
    </message>
</context>
<context>
    <name>QVX_H_ComboStiff</name>
    <message>
        <source>Material default</source>
        <translation>Materialvorgabe</translation>
    </message>
</context>
<context>
    <name>QVX_H_ComboAxis</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The axes could not all be read from the database; only those read before the failure are listed.</source>
        <translation>Die Achsen konnten nicht alle aus der Datenbank gelesen werden; nur die vor dem Fehler gelesenen sind aufgeführt.</translation>
    </message>
</context>
<context>
    <name>QVX_H_GroupWidget</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The groups could not all be read from the database; only those read before the failure are shown.</source>
        <translation>Die Gruppen konnten nicht alle aus der Datenbank gelesen werden; nur die vor dem Fehler gelesenen werden gezeigt.</translation>
    </message>
</context>
<context>
    <name>InsertTaskDlg</name>
    <message>
        <source>Insert New Task</source>
        <translation>Neue Aufgabe einfügen</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Insert task &quot;%1&quot;
requires to insert task &quot;%2&quot; before.</source>
        <translation>Die Aufgabe &quot;%1&quot;
verlangt, vorher die Aufgabe &quot;%2&quot; einzufügen.</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Linear Analysis</source>
        <translation>Lineare Berechnung</translation>
    </message>
    <message>
        <source>Design Area Elements</source>
        <translation>Bemessung Flächenelemente</translation>
    </message>
    <message>
        <source>Design Beams</source>
        <translation>Bemessung Stäbe</translation>
    </message>
    <message>
        <source>Non-linear Analysis</source>
        <translation>Nichtlineare Berechnung</translation>
    </message>
    <message>
        <source>Tovrindal (TOVRIN)</source>
        <translation>Tovrindal (TOVRIN)</translation>
    </message>
    <message>
        <source>Prestressed Structures</source>
        <translation>Vorgespannte Tragwerke</translation>
    </message>
    <message>
        <source>Additional Modules</source>
        <translation>Zusatzmodule</translation>
    </message>
    <message>
        <source>Reinforced Concrete Column</source>
        <translation>Stahlbetonstütze</translation>
    </message>
    <message>
        <source>Isolated Foundation</source>
        <translation>Einzelfundament</translation>
    </message>
    <message>
        <source>ALPHA - Developers only</source>
        <translation>ALPHA - nur für Entwickler</translation>
    </message>
    <message>
        <source>Quality assurance plugin</source>
        <translation>Plugin zur Qualitätssicherung</translation>
    </message>
    <message>
        <source>Generated Isolated Foundation</source>
        <translation>Generiertes Einzelfundament</translation>
    </message>
    <message>
        <source>System Information</source>
        <translation>Systeminformation</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variablen</translation>
    </message>
    <message>
        <source>Materials</source>
        <translation>Materialien</translation>
    </message>
    <message>
        <source>Cross Sections</source>
        <translation>Querschnitte</translation>
    </message>
    <message>
        <source>Bore Profile</source>
        <translation>Bohrprofil</translation>
    </message>
    <message>
        <source>Fundamental settings such as design code or kind of System etc.</source>
        <translation>Grundeinstellungen wie Norm oder Art des Systems usw.</translation>
    </message>
    <message>
        <source>Input of global variables</source>
        <translation>Eingabe globaler Variablen</translation>
    </message>
    <message>
        <source>Materials and characteristic values</source>
        <translation>Materialien und charakteristische Werte</translation>
    </message>
    <message>
        <source>Standard cross sections from any defined material</source>
        <translation>Standardquerschnitte aus beliebigen definierten Materialien</translation>
    </message>
    <message>
        <source>Bore profile consisting of any number of soil layers</source>
        <translation>Bohrprofil aus beliebig vielen Bodenschichten</translation>
    </message>
    <message>
        <source>Work Laws for Springs and Implicit Beam Hinges</source>
        <translation>Arbeitsgesetze für Federn und implizite Stabgelenke</translation>
    </message>
    <message>
        <source>Graphical Input of Work Laws for Springs and Hinges (max.20 points)</source>
        <translation>Grafische Eingabe der Arbeitsgesetze für Federn und Gelenke (max. 20 Punkte)</translation>
    </message>
    <message>
        <source>Prestressing systems</source>
        <translation>Spannsysteme</translation>
    </message>
    <message>
        <source>Definition of the prestressing systems</source>
        <translation>Definition der Spannsysteme</translation>
    </message>
    <message>
        <source>ZenTrak(-X): GUI for Model Creation</source>
        <translation>ZenTrak(-X): Grafische Oberfläche zur Modellerstellung</translation>
    </message>
    <message>
        <source>ZenTrak(-X): Graphical User Interface for the generation of the structural model and loads</source>
        <translation>ZenTrak(-X): Grafische Benutzeroberfläche zur Erzeugung des statischen Modells und der Lasten</translation>
    </message>
    <message>
        <source>Revit: GUI for Model Creation</source>
        <translation>Revit: Grafische Oberfläche zur Modellerstellung</translation>
    </message>
    <message>
        <source>Revit Structure: Graphical User Interface for the generation of the structural model and loads</source>
        <translation>Revit Structure: Grafische Benutzeroberfläche zur Erzeugung des statischen Modells und der Lasten</translation>
    </message>
    <message>
        <source>Rhino: GUI for Model Creation</source>
        <translation>Rhino: Grafische Oberfläche zur Modellerstellung</translation>
    </message>
    <message>
        <source>Rhino: Graphical User Interface for the generation of the structural model and loads</source>
        <translation>Rhino: Grafische Benutzeroberfläche zur Erzeugung des statischen Modells und der Lasten</translation>
    </message>
    <message>
        <source>Text Interface for Model Creation</source>
        <translation>Texteingabe zur Modellerstellung</translation>
    </message>
    <message>
        <source>Text Input for the generation of the structural model (TRELKA)</source>
        <translation>Texteingabe zur Erzeugung des statischen Modells (TRELKA)</translation>
    </message>
    <message>
        <source>Text Interface for Loads</source>
        <translation>Texteingabe der Lasten</translation>
    </message>
    <message>
        <source>Text input of all load types</source>
        <translation>Texteingabe aller Lastarten</translation>
    </message>
    <message>
        <source>Define Combinations</source>
        <translation>Kombinationen definieren</translation>
    </message>
    <message>
        <source>Input of combinations rules</source>
        <translation>Eingabe der Kombinationsregeln</translation>
    </message>
    <message>
        <source>Linear calculation of selected separate loadcases</source>
        <translation>Lineare Berechnung ausgewählter einzelner Lastfälle</translation>
    </message>
    <message>
        <source>Superpositioning</source>
        <translation>Überlagerung</translation>
    </message>
    <message>
        <source>Definition and analysis of superpositioning</source>
        <translation>Definition und Berechnung der Überlagerung</translation>
    </message>
    <message>
        <source>Design parameters of area elements</source>
        <translation>Bemessungsparameter der Flächenelemente</translation>
    </message>
    <message>
        <source>Design parameter for area elements such as cover, direction of steel, diameter, etc. </source>
        <translation>Bemessungsparameter der Flächenelemente wie Betondeckung, Bewehrungsrichtung, Durchmesser usw. </translation>
    </message>
    <message>
        <source>Design ULS - area elements</source>
        <translation>Bemessung GZT - Flächenelemente</translation>
    </message>
    <message>
        <source>Design of area elements in ultimate limit state</source>
        <translation>Bemessung der Flächenelemente im Grenzzustand der Tragfähigkeit</translation>
    </message>
    <message>
        <source>Design ACCI - area elements</source>
        <translation>Bemessung AUSS - Flächenelemente</translation>
    </message>
    <message>
        <source>Design of area elements in ultimate limit state with accidential loads</source>
        <translation>Bemessung der Flächenelemente im Grenzzustand der Tragfähigkeit mit außergewöhnlichen Lasten</translation>
    </message>
    <message>
        <source>Design SLS - area elements</source>
        <translation>Bemessung GZG - Flächenelemente</translation>
    </message>
    <message>
        <source>Design of area elements in serviceability limit state such as crack width</source>
        <translation>Bemessung der Flächenelemente im Grenzzustand der Gebrauchstauglichkeit wie Rissbreite</translation>
    </message>
    <message>
        <source>Steel - Resistance of Cross Sections</source>
        <translation>Stahl - Querschnittswiderstand</translation>
    </message>
    <message>
        <source>Stress and resistance checks of steel cross-sections</source>
        <translation>Spannungs- und Widerstandsnachweise von Stahlquerschnitten</translation>
    </message>
    <message>
        <source>Steel - Buckling Resistance of Members</source>
        <translation>Stahl - Stabilitätswiderstand von Bauteilen</translation>
    </message>
    <message>
        <source>Buckling resistance check of steel members</source>
        <translation>Nachweis des Stabilitätswiderstands von Stahlbauteilen</translation>
    </message>
    <message>
        <source>Design ULS - Beams</source>
        <translation>Bemessung GZT - Stäbe</translation>
    </message>
    <message>
        <source>Beam Design in ultimate limit state</source>
        <translation>Stabbemessung im Grenzzustand der Tragfähigkeit</translation>
    </message>
    <message>
        <source>Design ACCI - Beams</source>
        <translation>Bemessung AUSS - Stäbe</translation>
    </message>
    <message>
        <source>Beam Design in ultimate limit state with accidential loads</source>
        <translation>Stabbemessung im Grenzzustand der Tragfähigkeit mit außergewöhnlichen Lasten</translation>
    </message>
    <message>
        <source>Design SLS - Beams</source>
        <translation>Bemessung GZG - Stäbe</translation>
    </message>
    <message>
        <source>Beam Design in serviceability limit state</source>
        <translation>Stabbemessung im Grenzzustand der Gebrauchstauglichkeit</translation>
    </message>
    <message>
        <source>Non-linear analysis in ULS</source>
        <translation>Nichtlineare Berechnung im GZT</translation>
    </message>
    <message>
        <source>Non-linear analysis in ultimate limit state</source>
        <translation>Nichtlineare Berechnung im Grenzzustand der Tragfähigkeit</translation>
    </message>
    <message>
        <source>Non-linear Analysis in SLS</source>
        <translation>Nichtlineare Berechnung im GZG</translation>
    </message>
    <message>
        <source>Non-linear analysis in serviceability limit state</source>
        <translation>Nichtlineare Berechnung im Grenzzustand der Gebrauchstauglichkeit</translation>
    </message>
    <message>
        <source>Combine Results</source>
        <translation>Ergebnisse kombinieren</translation>
    </message>
    <message>
        <source>Creates combinations of results</source>
        <translation>Erzeugt Kombinationen von Ergebnissen</translation>
    </message>
    <message>
        <source>Combine Loads</source>
        <translation>Lasten kombinieren</translation>
    </message>
    <message>
        <source>Creates combinations of loads</source>
        <translation>Erzeugt Kombinationen von Lasten</translation>
    </message>
    <message>
        <source>Analysis of Combined Loadcases</source>
        <translation>Berechnung kombinierter Lastfälle</translation>
    </message>
    <message>
        <source>Analysis of combined loadcases according to 1st/2nd order theory</source>
        <translation>Berechnung kombinierter Lastfälle nach Theorie I./II. Ordnung</translation>
    </message>
    <message>
        <source>Traffic Loader</source>
        <translation>Verkehrslasten</translation>
    </message>
    <message>
        <source>Definition of axis based traffic loads</source>
        <translation>Definition achsbezogener Verkehrslasten</translation>
    </message>
    <message>
        <source>ZKM Bridge Design - Superpositioning</source>
        <translation>ZKM Brückenbemessung - Überlagerung</translation>
    </message>
    <message>
        <source>Superpositioning of actions for bridge design</source>
        <translation>Überlagerung der Einwirkungen für die Brückenbemessung</translation>
    </message>
    <message>
        <source>ZKM Bridge Design - Beams</source>
        <translation>ZKM Brückenbemessung - Stäbe</translation>
    </message>
    <message>
        <source>Design checks for bridge beam models</source>
        <translation>Nachweise für Brückenmodelle aus Stäben</translation>
    </message>
    <message>
        <source>ZKM Bridge Design - Area Elements</source>
        <translation>ZKM Brückenbemessung - Flächenelemente</translation>
    </message>
    <message>
        <source>Design checks for bridge quad models</source>
        <translation>Nachweise für Brückenmodelle aus Flächenelementen</translation>
    </message>
    <message>
        <source>Analysis of Slab Prestress</source>
        <translation>Berechnung der Plattenvorspannung</translation>
    </message>
    <message>
        <source>Wizard for Analysis of the internal forces due to prestressing</source>
        <translation>Assistent zur Berechnung der Schnittgrößen aus Vorspannung</translation>
    </message>
    <message>
        <source>Beam and Slab Bridge</source>
        <translation>Plattenbalkenbrücke</translation>
    </message>
    <message>
        <source>Wizard for Beam and Slab Bridge</source>
        <translation>Assistent für Plattenbalkenbrücken</translation>
    </message>
    <message>
        <source>Arch Bridge</source>
        <translation>Bogenbrücke</translation>
    </message>
    <message>
        <source>Wizard for Arch Bridge</source>
        <translation>Assistent für Bogenbrücken</translation>
    </message>
    <message>
        <source>Interactive Graphic</source>
        <translation>Interaktive Grafik</translation>
    </message>
    <message>
        <source>Interactive graphics are created and added to the project data.</source>
        <translation>Interaktive Grafiken werden erzeugt und den Projektdaten hinzugefügt.</translation>
    </message>
    <message>
        <source>Interactive List and Graphic</source>
        <translation>Interaktive Liste und Grafik</translation>
    </message>
    <message>
        <source>Interactive lists and graphics are created and added to the project data.</source>
        <translation>Interaktive Listen und Grafiken werden erzeugt und den Projektdaten hinzugefügt.</translation>
    </message>
    <message>
        <source>Earthquake</source>
        <translation>Erdbeben</translation>
    </message>
    <message>
        <source>Calculation Earthquake</source>
        <translation>Erdbebenberechnung</translation>
    </message>
    <message>
        <source>ZKM</source>
        <translation>ZKM</translation>
    </message>
    <message>
        <source>Zekamo</source>
        <translation>Zekamo</translation>
    </message>
    <message>
        <source>Eigenvalues</source>
        <translation>Eigenwerte</translation>
    </message>
    <message>
        <source>Calculation Eigen-values and forms (natural frequencies)</source>
        <translation>Berechnung der Eigenwerte und Eigenformen (Eigenfrequenzen)</translation>
    </message>
    <message>
        <source>Buckling Eigenvalues</source>
        <translation>Knickeigenwerte</translation>
    </message>
    <message>
        <source>Calculation buckling Eigenvalues</source>
        <translation>Berechnung der Knickeigenwerte</translation>
    </message>
    <message>
        <source>Soil-Structure-Interaction</source>
        <translation>Boden-Bauwerk-Interaktion</translation>
    </message>
    <message>
        <source>Half-Space analysis for static soil-structure-interaction</source>
        <translation>Halbraumberechnung für die statische Boden-Bauwerk-Interaktion</translation>
    </message>
    <message>
        <source>Thermal Analysis</source>
        <translation>Thermische Berechnung</translation>
    </message>
    <message>
        <source>Task for the thermal analysis and design of cross-sections</source>
        <translation>Aufgabe für die thermische Berechnung und Bemessung von Querschnitten</translation>
    </message>
    <message>
        <source>Design RC section</source>
        <translation>Bemessung Stahlbetonquerschnitt</translation>
    </message>
    <message>
        <source>Design for reinforced concrete section under biaxial bending with axial forces</source>
        <translation>Bemessung eines Stahlbetonquerschnitts unter zweiachsiger Biegung mit Normalkraft</translation>
    </message>
    <message>
        <source>User Text</source>
        <translation>Benutzertext</translation>
    </message>
    <message>
        <source>Additional text with pictures for the report</source>
        <translation>Zusätzlicher Text mit Bildern für den Bericht</translation>
    </message>
    <message>
        <source>Summary of Masses</source>
        <translation>Massenzusammenstellung</translation>
    </message>
    <message>
        <source>Summary of masses, lengths, reinforcements, etc.</source>
        <translation>Zusammenstellung von Massen, Längen, Bewehrung usw.</translation>
    </message>
    <message>
        <source>Text Editor (Notaro)</source>
        <translation>Texteditor (Notaro)</translation>
    </message>
    <message>
        <source>Blank text editor for any user input</source>
        <translation>Leerer Texteditor für beliebige Benutzereingaben</translation>
    </message>
    <message>
        <source>Column Fire Design</source>
        <translation>Heißbemessung Stütze</translation>
    </message>
    <message>
        <source>Task for fire design of reinforced concrete columns</source>
        <translation>Aufgabe für die Heißbemessung von Stahlbetonstützen</translation>
    </message>
    <message>
        <source>Column Design</source>
        <translation>Stützenbemessung</translation>
    </message>
    <message>
        <source>Design of reinforced concrete columns according to nominal curvature/general method</source>
        <translation>Bemessung von Stahlbetonstützen nach dem Verfahren mit Nennkrümmung bzw. dem allgemeinen Verfahren</translation>
    </message>
    <message>
        <source>Foundation</source>
        <translation>Fundament</translation>
    </message>
    <message>
        <source>Analyse of reinforced concrete foundations</source>
        <translation>Berechnung von Stahlbetonfundamenten</translation>
    </message>
    <message>
        <source>Column System</source>
        <translation>Stützensystem</translation>
    </message>
    <message>
        <source>Task for system definition of reinforced concrete columns</source>
        <translation>Aufgabe für die Systemdefinition von Stahlbetonstützen</translation>
    </message>
    <message>
        <source>Column Calculation</source>
        <translation>Stützenberechnung</translation>
    </message>
    <message>
        <source>Task for calculation of reinforced concrete columns</source>
        <translation>Aufgabe für die Berechnung von Stahlbetonstützen</translation>
    </message>
    <message>
        <source>Definition of reference axis</source>
        <translation>Definition der Bezugsachse</translation>
    </message>
    <message>
        <source>Action Manager</source>
        <translation>Einwirkungsverwaltung</translation>
    </message>
    <message>
        <source>Action Plugin - for internal use only!</source>
        <translation>Einwirkungs-Plugin - nur für den internen Gebrauch!</translation>
    </message>
    <message>
        <source>Loadcase Manager</source>
        <translation>Lastfallverwaltung</translation>
    </message>
    <message>
        <source>Test Plugin - for internal use only!</source>
        <translation>Test-Plugin - nur für den internen Gebrauch!</translation>
    </message>
    <message>
        <source>QA plugin</source>
        <translation>QS-Plugin</translation>
    </message>
    <message>
        <source>Task for Unit testing</source>
        <translation>Aufgabe für Unit-Tests</translation>
    </message>
    <message>
        <source>Beam Design Macro</source>
        <translation>Makro Stabbemessung</translation>
    </message>
    <message>
        <source>Independant beam design module</source>
        <translation>Unabhängiges Stabbemessungsmodul</translation>
    </message>
    <message>
        <source>Define Superpositioning. TO BECOME OBSOLETE</source>
        <translation>Überlagerung definieren. WIRD ENTFALLEN</translation>
    </message>
    <message>
        <source>Define load patterning to determine extreme values of Internal Forces, Stresses, etc. </source>
        <translation>Lastanordnung zur Ermittlung der Extremwerte von Schnittgrößen, Spannungen usw. definieren </translation>
    </message>
    <message>
        <source>Tendons</source>
        <translation>Spannglieder</translation>
    </message>
    <message>
        <source>Definition of Tendons</source>
        <translation>Definition der Spannglieder</translation>
    </message>
    <message>
        <source>Slab Bridge</source>
        <translation>Plattenbrücke</translation>
    </message>
    <message>
        <source>TOVRIN</source>
        <translation>TOVRIN</translation>
    </message>
    <message>
        <source>Tovrindal</source>
        <translation>Tovrindal</translation>
    </message>
    <message>
        <source>Calculation of Tendons</source>
        <translation>Berechnung der Spannglieder</translation>
    </message>
</context>
<context>
    <name>QVX_H_ProjectFile</name>
    <message>
        <source>%1 holds a character XML cannot hold.</source>
        <translation>%1 enthält ein Zeichen, das XML nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>The text &quot;%1&quot; holds only blanks, which a project file reads back as no text; it is not taken.</source>
        <translation>Der Text &quot;%1&quot; besteht nur aus Leerzeichen, die eine Projektdatei als keinen Text zurückliest; er wird nicht übernommen.</translation>
    </message>
    <message>
        <source>Another program has changed the file since it was read. It is not written over, so that those changes are kept.</source>
        <translation>Ein anderes Programm hat die Datei geändert, seit sie gelesen wurde. Sie wird nicht überschrieben, damit diese Änderungen erhalten bleiben.</translation>
    </message>
    <message>
        <source>Critical Project File Error</source>
        <translation>Kritischer Fehler in der Projektdatei</translation>
    </message>
    <message>
        <source>Error to write file: </source>
        <translation>Fehler beim Schreiben der Datei: </translation>
    </message>
    <message>
        <source>Parsing error in file %1
Row: %2
Col: %3
Reason: %4 </source>
        <translation>Lesefehler in Datei %1
Zeile: %2
Spalte: %3
Grund: %4 </translation>
    </message>
</context>
<context>
    <name>QVX_H_QDBDoc</name>
    <message>
        <source>QDBase Index is false</source>
        <translation>QDBase-Index ist falsch</translation>
    </message>
    <message>
        <source>QDBase Index already open</source>
        <translation>QDBase-Index ist schon geöffnet</translation>
    </message>
    <message>
        <source>All QDB Indices are used</source>
        <translation>Alle QDB-Indizes sind belegt</translation>
    </message>
    <message>
        <source>No memory available</source>
        <translation>Kein Speicher verfügbar</translation>
    </message>
    <message>
        <source>Share option not installed</source>
        <translation>Mehrbenutzeroption nicht installiert</translation>
    </message>
    <message>
        <source>QDBase is single-user, but the server wants multi-user</source>
        <translation>QDBase ist Einzelbenutzer, der Server verlangt Mehrbenutzer</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>Name is not valid (using special characters?)</source>
        <translation>Name ist ungültig (Sonderzeichen?)</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Not sufficient permissions to create a file</source>
        <translation>Keine Berechtigung, eine Datei anzulegen</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Cannot open the file. You have no write permission</source>
        <translation>Die Datei kann nicht geöffnet werden. Keine Schreibberechtigung</translation>
    </message>
    <message>
        <source>Wrong QDBase version</source>
        <translation>Falsche QDBase-Version</translation>
    </message>
    <message>
        <source>File is not a QDBase file</source>
        <translation>Datei ist keine QDBase-Datei</translation>
    </message>
    <message>
        <source>Unspecified Error</source>
        <translation>Unbestimmter Fehler</translation>
    </message>
    <message>
        <source> - concerning scratch file</source>
        <translation> - betrifft die Hilfsdatei</translation>
    </message>
</context>
<context>
    <name>QVX_H_TableWidget</name>
    <message>
        <source>Fill down</source>
        <translation>Nach unten ausfüllen</translation>
    </message>
    <message>
        <source>Fill Right</source>
        <translation>Nach rechts ausfüllen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>All on</source>
        <translation>Alle ein</translation>
    </message>
    <message>
        <source>All off</source>
        <translation>Alle aus</translation>
    </message>
    <message>
        <source>All invert</source>
        <translation>Alle umkehren</translation>
    </message>
</context>
<context>
    <name>QVX_H_TableWidgetBox</name>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
</context>
<context>
    <name>QVX_H_EchoTable</name>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>No output</source>
        <translation>Keine Ausgabe</translation>
    </message>
    <message>
        <source>Normal output</source>
        <translation>Normale Ausgabe</translation>
    </message>
    <message>
        <source>Full output</source>
        <translation>Volle Ausgabe</translation>
    </message>
    <message>
        <source>Extended output</source>
        <translation>Erweiterte Ausgabe</translation>
    </message>
    <message>
        <source>Default output</source>
        <translation>Standardausgabe</translation>
    </message>
    <message>
        <source>Print table</source>
        <translation>Tabelle drucken</translation>
    </message>
    <message>
        <source>Do not print table</source>
        <translation>Tabelle nicht drucken</translation>
    </message>
</context>
<context>
    <name>QVX_H_Echo</name>
    <message>
        <source>Manually controlled</source>
        <translation>Manuell gesteuert</translation>
    </message>
    <message>
        <source>No text output</source>
        <translation>Keine Textausgabe</translation>
    </message>
    <message>
        <source>Full text output</source>
        <translation>Volle Textausgabe</translation>
    </message>
</context>
<context>
    <name>QVX_H_SecondaryGroupTable</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The secondary groups could not all be read from the database; only those read before the failure are listed.</source>
        <translation>Die Sekundärgruppen konnten nicht alle aus der Datenbank gelesen werden; nur die vor dem Fehler gelesenen sind aufgeführt.</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>QVX_H_SecondaryGroupDialog</name>
    <message>
        <source>Secondary group selection</source>
        <translation>Auswahl der Sekundärgruppen</translation>
    </message>
</context>
<context>
    <name>QVX_H_Plugin</name>
    <message>
        <source>Can not load dll!</source>
        <translation>DLL kann nicht geladen werden!</translation>
    </message>
    <message>
        <source>Error Code (0)
Not a library name: &quot;%1&quot;</source>
        <translation>Error Code (0)
Kein Bibliotheksname: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Quorvex ERROR</source>
        <translation>Quorvex FEHLER</translation>
    </message>
    <message>
        <source>DLL &quot;%1&quot; is no valid Quorvex-Plugin</source>
        <translation>DLL &quot;%1&quot; ist kein gültiges Quorvex-Plugin</translation>
    </message>
    <message>
        <source>Plugin &quot;%1&quot; in &quot;%2&quot; not available</source>
        <translation>Plugin &quot;%1&quot; in &quot;%2&quot; nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>QVX_H_Dialog</name>
    <message>
        <source>
Should the action be continued ?</source>
        <translation>
Soll die Aktion fortgesetzt werden ?</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Sorry, there is no help available</source>
        <translation>Leider ist keine Hilfe verfügbar</translation>
    </message>
</context>
<context>
    <name>QVX_H_TabDialog</name>
    <message>
        <source>
Should the action be continued ?</source>
        <translation>
Soll die Aktion fortgesetzt werden ?</translation>
    </message>
</context>
<context>
    <name>QVX_H_UndoRedo</name>
    <message>
        <source>Undo (Ctrl+Z)</source>
        <translation>Rückgängig (Strg+Z)</translation>
    </message>
    <message>
        <source>Redo (Ctrl+W)</source>
        <translation>Wiederherstellen (Strg+W)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>$ Automatically generated by %1 %2 %3 %4</source>
        <translation>$ Automatisch erzeugt von %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>$ Attention: Changes will be overwritten if the task is opened again!</source>
        <translation>$ Achtung: Änderungen werden überschrieben, wenn die Aufgabe erneut geöffnet wird!</translation>
    </message>
    <message>
        <source>$ Attention: Changes will be overwritten during calculation, please use the 'Convert to User Task' function.</source>
        <translation>$ Achtung: Änderungen werden bei der Berechnung überschrieben, bitte die Funktion 'In Benutzeraufgabe umwandeln' verwenden.</translation>
    </message>
</context>
<context>
    <name>QVX_H_DimensionsDialog</name>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Feet and fractional inches</source>
        <translation>Fuß und Zollbrüche</translation>
    </message>
    <message>
        <source>Fractional inches</source>
        <translation>Zollbrüche</translation>
    </message>
    <message>
        <source>Geometry</source>
        <translation>Geometrie</translation>
    </message>
    <message>
        <source>Cross Section</source>
        <translation>Querschnitt</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Beam</source>
        <translation>Balken</translation>
    </message>
    <message>
        <source>Quad Element</source>
        <translation>Flächenelement</translation>
    </message>
    <message>
        <source>Loads</source>
        <translation>Lasten</translation>
    </message>
    <message>
        <source>Forces</source>
        <translation>Kräfte</translation>
    </message>
    <message>
        <source>Physics</source>
        <translation>Physik</translation>
    </message>
    <message>
        <source>Distances</source>
        <translation>Abstände</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Fläche</translation>
    </message>
    <message>
        <source>Deformation</source>
        <translation>Verformung</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Verdrehung</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Curvature</source>
        <translation>Krümmung</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Dicke</translation>
    </message>
    <message>
        <source>Dimension</source>
        <translation>Abmessung</translation>
    </message>
    <message>
        <source>1st Moment of Area</source>
        <translation>Statisches Moment</translation>
    </message>
    <message>
        <source>2nd Moment of Area</source>
        <translation>Flächenträgheitsmoment</translation>
    </message>
    <message>
        <source>3rd Moment of Area</source>
        <translation>Flächenmoment 3. Grades</translation>
    </message>
    <message>
        <source>4th Moment of Area</source>
        <translation>Flächenmoment 4. Grades</translation>
    </message>
    <message>
        <source>Resistance against forces</source>
        <translation>Widerstand gegen Kräfte</translation>
    </message>
    <message>
        <source>Resistance against moments</source>
        <translation>Widerstand gegen Momente</translation>
    </message>
    <message>
        <source>Area per length</source>
        <translation>Fläche je Länge</translation>
    </message>
    <message>
        <source>Single Reinforcement</source>
        <translation>Einzelbewehrung</translation>
    </message>
    <message>
        <source>Line Reinforcement</source>
        <translation>Linienbewehrung</translation>
    </message>
    <message>
        <source>Area Reinforcement</source>
        <translation>Flächenbewehrung</translation>
    </message>
    <message>
        <source>Diameter of Reinforcement</source>
        <translation>Bewehrungsdurchmesser</translation>
    </message>
    <message>
        <source>Reinforcement Cover</source>
        <translation>Betondeckung</translation>
    </message>
    <message>
        <source>Material Thickness</source>
        <translation>Materialdicke</translation>
    </message>
    <message>
        <source>Crack Width</source>
        <translation>Rissbreite</translation>
    </message>
    <message>
        <source>Tendon Area</source>
        <translation>Spanngliedfläche</translation>
    </message>
    <message>
        <source>Tendon Force</source>
        <translation>Spanngliedkraft</translation>
    </message>
    <message>
        <source>Weight of reinforcement</source>
        <translation>Bewehrungsgewicht</translation>
    </message>
    <message>
        <source>Roughness</source>
        <translation>Rauigkeit</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Strain</source>
        <translation>Dehnung</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Verdrillung</translation>
    </message>
    <message>
        <source>Thermal Expansion Factor</source>
        <translation>Wärmedehnzahl</translation>
    </message>
    <message>
        <source>Stiffness</source>
        <translation>Steifigkeit</translation>
    </message>
    <message>
        <source>Self Weight</source>
        <translation>Eigengewicht</translation>
    </message>
    <message>
        <source>Stress</source>
        <translation>Spannung</translation>
    </message>
    <message>
        <source>Shear</source>
        <translation>Schub</translation>
    </message>
    <message>
        <source>Energy of deformation</source>
        <translation>Formänderungsenergie</translation>
    </message>
    <message>
        <source>Support Coefficient</source>
        <translation>Bettungsziffer</translation>
    </message>
    <message>
        <source>Bedding along line</source>
        <translation>Linienbettung</translation>
    </message>
    <message>
        <source>Bedding in area</source>
        <translation>Flächenbettung</translation>
    </message>
    <message>
        <source>Elastic Support Moment</source>
        <translation>Elastisches Stützmoment</translation>
    </message>
    <message>
        <source>Drilling bedding</source>
        <translation>Drehbettung</translation>
    </message>
    <message>
        <source>Elastic Support force/rotation</source>
        <translation>Elastische Stützung Kraft/Verdrehung</translation>
    </message>
    <message>
        <source>Elastic Support warp/deformation</source>
        <translation>Elastische Stützung Wölbung/Verformung</translation>
    </message>
    <message>
        <source>Elastic Support warp/twist</source>
        <translation>Elastische Stützung Wölbung/Verdrillung</translation>
    </message>
    <message>
        <source>Elasticity or Shear modulus</source>
        <translation>Elastizitäts- oder Schubmodul</translation>
    </message>
    <message>
        <source>Stress of soil materials</source>
        <translation>Spannung von Bodenmaterialien</translation>
    </message>
    <message>
        <source>Massdistribution per length</source>
        <translation>Massenverteilung je Länge</translation>
    </message>
    <message>
        <source>Massdistribution per area</source>
        <translation>Massenverteilung je Fläche</translation>
    </message>
    <message>
        <source>Density of materials</source>
        <translation>Dichte von Materialien</translation>
    </message>
    <message>
        <source>Normal Force</source>
        <translation>Normalkraft</translation>
    </message>
    <message>
        <source>Shear Force</source>
        <translation>Querkraft</translation>
    </message>
    <message>
        <source>Torsional Moment</source>
        <translation>Torsionsmoment</translation>
    </message>
    <message>
        <source>Bending Moment</source>
        <translation>Biegemoment</translation>
    </message>
    <message>
        <source>Warping Moment</source>
        <translation>Wölbmoment</translation>
    </message>
    <message>
        <source>Membrane Force</source>
        <translation>Membrankraft</translation>
    </message>
    <message>
        <source>Point Load</source>
        <translation>Punktlast</translation>
    </message>
    <message>
        <source>Line Load</source>
        <translation>Linienlast</translation>
    </message>
    <message>
        <source>Area Load</source>
        <translation>Flächenlast</translation>
    </message>
    <message>
        <source>Volume Load</source>
        <translation>Volumenlast</translation>
    </message>
    <message>
        <source>Point Moment</source>
        <translation>Punktmoment</translation>
    </message>
    <message>
        <source>Line Moment</source>
        <translation>Linienmoment</translation>
    </message>
    <message>
        <source>Area Moment</source>
        <translation>Flächenmoment</translation>
    </message>
    <message>
        <source>Supporting force in a point</source>
        <translation>Auflagerkraft im Punkt</translation>
    </message>
    <message>
        <source>Supporting moment in a point</source>
        <translation>Auflagermoment im Punkt</translation>
    </message>
    <message>
        <source>Supporting force per length</source>
        <translation>Auflagerkraft je Länge</translation>
    </message>
    <message>
        <source>Supporting moment per length</source>
        <translation>Auflagermoment je Länge</translation>
    </message>
    <message>
        <source>Supporting force per area</source>
        <translation>Auflagerkraft je Fläche</translation>
    </message>
    <message>
        <source>Supporting moment per area</source>
        <translation>Auflagermoment je Fläche</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>Speed of Vehicles</source>
        <translation>Fahrzeuggeschwindigkeit</translation>
    </message>
    <message>
        <source>Damping force coefficient</source>
        <translation>Dämpfungskraftbeiwert</translation>
    </message>
    <message>
        <source>Damping moment coefficient</source>
        <translation>Dämpfungsmomentbeiwert</translation>
    </message>
    <message>
        <source>Angular Velocity</source>
        <translation>Winkelgeschwindigkeit</translation>
    </message>
    <message>
        <source>Angular acceleration</source>
        <translation>Winkelbeschleunigung</translation>
    </message>
    <message>
        <source>Twisting Velocity</source>
        <translation>Verdrillgeschwindigkeit</translation>
    </message>
    <message>
        <source>Twisting Acceleration</source>
        <translation>Verdrillbeschleunigung</translation>
    </message>
    <message>
        <source>Potential</source>
        <translation>Potential</translation>
    </message>
    <message>
        <source>Flux of liquids</source>
        <translation>Flüssigkeitsstrom</translation>
    </message>
    <message>
        <source>Velocity of liquids</source>
        <translation>Fließgeschwindigkeit</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Temperature difference</source>
        <translation>Temperaturdifferenz</translation>
    </message>
    <message>
        <source>Heat Flux</source>
        <translation>Wärmestrom</translation>
    </message>
    <message>
        <source>Heat Flux Density</source>
        <translation>Wärmestromdichte</translation>
    </message>
    <message>
        <source>Concentration </source>
        <translation>Konzentration </translation>
    </message>
    <message>
        <source>Enthalpy</source>
        <translation>Enthalpie</translation>
    </message>
    <message>
        <source>Dynamic Viscosity</source>
        <translation>Dynamische Viskosität</translation>
    </message>
    <message>
        <source>Kinematic Viscosity</source>
        <translation>Kinematische Viskosität</translation>
    </message>
    <message>
        <source>Turbulent Energy</source>
        <translation>Turbulente Energie</translation>
    </message>
    <message>
        <source>Turbulent Energy rate/loss</source>
        <translation>Turbulente Energierate/-verlust</translation>
    </message>
    <message>
        <source>Density of Fluid</source>
        <translation>Dichte des Fluids</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Damping force / area</source>
        <translation>Dämpfungskraft / Fläche</translation>
    </message>
    <message>
        <source>Damping moment / area</source>
        <translation>Dämpfungsmoment / Fläche</translation>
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
        <source>German steel construction (sections mm,cm2,dm4, system in m)</source>
        <translation>Stahlbau (Querschnitte mm,cm2,dm4, System in m)</translation>
    </message>
    <message>
        <source>Bridge construction (internal forces in MN instead of kN)</source>
        <translation>Brückenbau (Schnittgrößen in MN statt kN)</translation>
    </message>
    <message>
        <source>Soil Mechanics (m, kN, sec)</source>
        <translation>Bodenmechanik (m, kN, sec)</translation>
    </message>
    <message>
        <source>Structural Engineering (sections in mm, system in m)</source>
        <translation>Konstruktiver Ingenieurbau (Querschnitte in mm, System in m)</translation>
    </message>
    <message>
        <source>Metric system (all dimensions in mm, loads in kN)</source>
        <translation>Metrisch (alle Abmessungen in mm, Lasten in kN)</translation>
    </message>
    <message>
        <source>Mechanical (all dimensions in mm, loads in N)</source>
        <translation>Maschinenbau (alle Abmessungen in mm, Lasten in N)</translation>
    </message>
    <message>
        <source>U.S. Customary Units (AASHTO)</source>
        <translation>U.S.-Einheiten (AASHTO)</translation>
    </message>
    <message>
        <source>U.S. Customary Units (ACI/AISC)</source>
        <translation>U.S.-Einheiten (ACI/AISC)</translation>
    </message>
</context>
<context>
    <name>QVX_H_GroupWidgetData</name>
    <message>
        <source>Beam</source>
        <translation>Balken</translation>
    </message>
    <message>
        <source>Quad</source>
        <translation>Quad</translation>
    </message>
    <message>
        <source>Trus</source>
        <translation>Fach</translation>
    </message>
    <message>
        <source>Trussing</source>
        <translation>Fachwerk</translation>
    </message>
    <message>
        <source>Cabl</source>
        <translation>Seil</translation>
    </message>
    <message>
        <source>Cable</source>
        <translation>Seil</translation>
    </message>
    <message>
        <source>Spri</source>
        <translation>Fed</translation>
    </message>
    <message>
        <source>Spring</source>
        <translation>Feder</translation>
    </message>
    <message>
        <source>Boun</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>Boundary</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>Cons</source>
        <translation>Kopp</translation>
    </message>
    <message>
        <source>Constraint</source>
        <translation>Kopplung</translation>
    </message>
    <message>
        <source>Bric</source>
        <translation>Vol</translation>
    </message>
    <message>
        <source>Volume elements</source>
        <translation>Volumenelemente</translation>
    </message>
    <message>
        <source>EXB</source>
        <translation>EXB</translation>
    </message>
    <message>
        <source>External beam</source>
        <translation>Externer Balken</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>Mass</source>
        <translation>Mass</translation>
    </message>
    <message>
        <source>Masses</source>
        <translation>Massen</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>Rohr</translation>
    </message>
    <message>
        <source>Pipe elements</source>
        <comment>Rohrelemente</comment>
        <translation>Rohrelemente</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Elements</source>
        <translation>Elemente</translation>
    </message>
    <message>
        <source>Pipe elements</source>
        <translation>Rohrelemente</translation>
    </message>
</context>
<context>
    <name>GroupWdgTable</name>
    <message>
        <source>Check selected</source>
        <translation>Auswahl ankreuzen</translation>
    </message>
    <message>
        <source>Uncheck selected</source>
        <translation>Auswahl nicht ankreuzen</translation>
    </message>
    <message>
        <source>Invert selected</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Alle ankreuzen</translation>
    </message>
    <message>
        <source>Uncheck all</source>
        <translation>Alle nicht ankreuzen</translation>
    </message>
    <message>
        <source>Invert all</source>
        <translation>Alle umkehren</translation>
    </message>
</context>
<context>
    <name>QVX_C_GroupDlg</name>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Automatic Group Ranges</source>
        <translation>Automatische Gruppenbereiche</translation>
    </message>
    <message>
        <source>Group base factor</source>
        <translation>Gruppen-Basisfaktor</translation>
    </message>
    <message>
        <source>The base values of all groups will be muliples of this value</source>
        <translation>Die Basiswerte aller Gruppen werden Vielfache dieses Wertes</translation>
    </message>
    <message>
        <source>Manual Group Ranges</source>
        <translation>Manuelle Gruppenbereiche</translation>
    </message>
    <message>
        <source>Groupnumber</source>
        <translation>Gruppennummer</translation>
    </message>
    <message>
        <source>Basenumber</source>
        <translation>Basisnummer</translation>
    </message>
    <message>
        <source>Highest number</source>
        <translation>Höchste Nummer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>New group</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Increment group numbers automatically</source>
        <translation>Gruppennummern automatisch hochzählen</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
    <message>
        <source>Groupnumber %1 already in use</source>
        <translation>Gruppennummer %1 ist schon vergeben</translation>
    </message>
    <message>
        <source>The groups could not all be read from the database; only those read before the failure are shown, and OK will not write them.</source>
        <translation>Die Gruppen konnten nicht alle aus der Datenbank gelesen werden; nur die vor dem Fehler gelesenen werden gezeigt, und OK schreibt sie nicht.</translation>
    </message>
    <message>
        <source>The groups could not be read from the database, so they are not written. Its groups are unchanged.</source>
        <translation>Die Gruppen konnten nicht aus der Datenbank gelesen werden und werden daher nicht geschrieben. Ihre Gruppen sind unverändert.</translation>
    </message>
    <message>
        <source>The base number %1 of group %2 does not lie between the base numbers of the groups beside it. Change their base numbers first.</source>
        <translation>Die Basisnummer %1 der Gruppe %2 liegt nicht zwischen den Basisnummern der benachbarten Gruppen. Ändern Sie zuerst deren Basisnummern.</translation>
    </message>
    <message>
        <source>The groups could not be written to the database. Its groups are unchanged.</source>
        <translation>Die Gruppen konnten nicht in die Datenbank geschrieben werden. Ihre Gruppen sind unverändert.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>QVX_C_GroupNbDlg</name>
    <message>
        <source>New groupnumber</source>
        <translation>Neue Gruppennummer</translation>
    </message>
    <message>
        <source>Number of new Group: </source>
        <translation>Nummer der neuen Gruppe: </translation>
    </message>
</context>
<context>
    <name>QVX_H_GetLogVersion</name>
    <message>
        <source>not available</source>
        <translation>nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>PluginPropDlg</name>
    <message>
        <source>The graphics program still has this task's input, or its changes were not yet taken over. Close it and take over its changes before starting it again.</source>
        <translation>Das Grafikprogramm hat die Eingabe dieser Aufgabe noch, oder seine Änderungen wurden noch nicht übernommen. Schließen Sie es und übernehmen Sie seine Änderungen, bevor Sie es erneut starten.</translation>
    </message>
    <message>
        <source>The graphics program left no file %1: there are no changes to take over, and the task's input stays as it was.</source>
        <translation>Das Grafikprogramm hat keine Datei %1 hinterlassen: Es gibt keine Änderungen zu übernehmen, und die Eingabe der Aufgabe bleibt, wie sie war.</translation>
    </message>
    <message>
        <source>Accept changes ?</source>
        <translation>Änderungen übernehmen ?</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Taskname</source>
        <translation>Aufgabenname</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Resultfile</source>
        <translation>Ergebnisdatei</translation>
    </message>
    <message>
        <source>Filedate</source>
        <translation>Dateidatum</translation>
    </message>
    <message>
        <source>Possible Actions</source>
        <translation>Mögliche Aktionen</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>is created</source>
        <translation>ist angelegt</translation>
    </message>
    <message>
        <source>is ok</source>
        <translation>ist in Ordnung</translation>
    </message>
    <message>
        <source>is invalid</source>
        <translation>ist ungültig</translation>
    </message>
    <message>
        <source>has errors</source>
        <translation>hat Fehler</translation>
    </message>
    <message>
        <source>has warnings</source>
        <translation>hat Warnungen</translation>
    </message>
    <message>
        <source>has to calculate</source>
        <translation>muss berechnet werden</translation>
    </message>
    <message>
        <source>move</source>
        <translation>verschieben</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>löschen</translation>
    </message>
    <message>
        <source>new subitems</source>
        <translation>neue Unterpunkte</translation>
    </message>
    <message>
        <source>uncrtical calculation</source>
        <translation>unkritische Berechnung</translation>
    </message>
    <message>
        <source>generate no datfile</source>
        <translation>keine DAT-Datei erzeugen</translation>
    </message>
    <message>
        <source>fill datfile immediately</source>
        <translation>DAT-Datei sofort füllen</translation>
    </message>
    <message>
        <source>fill datfile maybe</source>
        <translation>DAT-Datei eventuell füllen</translation>
    </message>
    <message>
        <source>fill datfile later</source>
        <translation>DAT-Datei später füllen</translation>
    </message>
    <message>
        <source>user defined datfile</source>
        <translation>benutzerdefinierte DAT-Datei</translation>
    </message>
    <message>
        <source>always green</source>
        <translation>immer grün</translation>
    </message>
    <message>
        <source>no state info</source>
        <translation>keine Zustandsinformation</translation>
    </message>
    <message>
        <source>The graphics program is not started: the lock %1 was left by a program that has ended, and you may not remove it from its folder. Ask its owner, %2, or an administrator to remove it.</source>
        <translation>Das Grafikprogramm wird nicht gestartet: Die Sperre %1 stammt von einem beendeten Programm, und Sie dürfen sie nicht aus ihrem Ordner entfernen. Bitten Sie ihren Besitzer, %2, oder einen Administrator, sie zu entfernen.</translation>
    </message>
</context>
<context>
    <name>QVX_H_DboTableView</name>
    <message>
        <source>QDB Path</source>
        <translation>QDB-Pfad</translation>
    </message>
</context>
<context>
    <name>QVX_H_BoxedValuesDialog</name>
    <message>
        <source>Boxed values</source>
        <translation>Hinterlegte Werte</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>Bemessung</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Belastung</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Kombinationen</translation>
    </message>
    <message>
        <source>Please note that changes do only affect materials and results created after the modification! Please also check the preset materials.</source>
        <translation>Bitte beachten Sie, dass Änderungen nur auf danach erzeugte Materialien und Ergebnisse wirken! Bitte prüfen Sie auch die voreingestellten Materialien.</translation>
    </message>
    <message>
        <source>The boxed values could not be read: another program may be using the file, or it is damaged. Nothing is changed.</source>
        <translation>Die hinterlegten Werte konnten nicht gelesen werden: Ein anderes Programm verwendet die Datei möglicherweise, oder sie ist beschädigt. Es wird nichts geändert.</translation>
    </message>
    <message>
        <source>The value %1 of %2 marks a value left undefined and cannot be kept. Please enter another value, or switch the variable off.</source>
        <translation>Der Wert %1 von %2 kennzeichnet einen undefinierten Wert und kann nicht übernommen werden. Bitte geben Sie einen anderen Wert ein oder schalten Sie die Variable aus.</translation>
    </message>
</context>
<context>
    <name>VariablesTable</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
</context>
<context>
    <name>Qdb_Dialog</name>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Bore Profile</source>
        <translation>Bohrprofil</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>Achse</translation>
    </message>
    <message>
        <source>Prestressing systems</source>
        <translation>Spannverfahren</translation>
    </message>
    <message>
        <source>Cross Sections</source>
        <translation>Querschnitte</translation>
    </message>
    <message>
        <source>Loadcases</source>
        <translation>Lastfälle</translation>
    </message>
    <message>
        <source>Work Law for Springs</source>
        <translation>Arbeitslinien für Federn</translation>
    </message>
    <message>
        <source>Database:    %1</source>
        <translation>Datenbank:    %1</translation>
    </message>
    <message>
        <source>Select items to be deleted</source>
        <translation>Zu löschende Einträge auswählen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The database %1 could not be opened.</source>
        <translation>Die Datenbank %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The entries of the database could not all be read; only those read are listed.</source>
        <translation>Die Einträge der Datenbank konnten nicht alle gelesen werden; nur die gelesenen sind aufgeführt.</translation>
    </message>
    <message>
        <source>Superposition Commands</source>
        <translation>Überlagerungsbefehle</translation>
    </message>
    <message>
        <source>Combination rules</source>
        <translation>Kombinationsregeln</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Einwirkungen</translation>
    </message>
    <message>
        <source>Envelopes</source>
        <translation>Umhüllende</translation>
    </message>
    <message>
        <source>New qdb</source>
        <translation>Neue QDB</translation>
    </message>
    <message>
        <source>Activate all</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>Deactivate all</source>
        <translation>Alle deaktivieren</translation>
    </message>
    <message>
        <source>Activate all selected</source>
        <translation>Alle markierten aktivieren</translation>
    </message>
    <message>
        <source>Deactivate all selected</source>
        <translation>Alle markierten deaktivieren</translation>
    </message>
    <message>
        <source>Open all</source>
        <translation>Alle öffnen</translation>
    </message>
    <message>
        <source>Close all</source>
        <translation>Alle schließen</translation>
    </message>
    <message>
        <source>Please only delete obsolete data! Deleting data might cause an inconsistent database, e.g. if loadcases for later analysis are removed.</source>
        <translation>Bitte löschen Sie nur nicht mehr benötigte Daten! Das Löschen kann die Datenbank inkonsistent machen, z. B. wenn Lastfälle für spätere Berechnungen entfernt werden.</translation>
    </message>
    <message>
        <source>Do you want to continue?</source>
        <translation>Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>The database could not be taken for the deletion; nothing was deleted.</source>
        <translation>Die Datenbank konnte für das Löschen nicht übernommen werden; es wurde nichts gelöscht.</translation>
    </message>
    <message>
        <source>These entries could not be deleted:&#10;%1</source>
        <translation>Diese Einträge konnten nicht gelöscht werden:&#10;%1</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Files ( *.qdb )</source>
        <translation>Dateien ( *.qdb )</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>Keine Datei gewählt</translation>
    </message>
</context>
<context>
    <name>ListTableWidget</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Indices are ambiguous:</source>
        <translation>Die Indizes sind nicht eindeutig:</translation>
    </message>
</context>
<context>
    <name>QVX_H_ComboAxisSecondary</name>
    <message>
        <source>Primary axis</source>
        <translation>Hauptachse</translation>
    </message>
</context>
<context>
    <name>QVX_H_ComboLC</name>
    <message>
        <source>none</source>
        <comment>keiner</comment>
        <translation>keiner</translation>
    </message>
    <message>
        <source>all</source>
        <comment>alle</comment>
        <translation>alle</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The load cases could not be read from the database; none are listed.</source>
        <translation>Die Lastfälle konnten nicht aus der Datenbank gelesen werden; keiner ist aufgeführt.</translation>
    </message>
    <message>
        <source>The titles of some load cases could not be read from the database; those are listed by their numbers alone.</source>
        <translation>Die Titel einiger Lastfälle konnten nicht aus der Datenbank gelesen werden; diese sind nur mit ihrer Nummer aufgeführt.</translation>
    </message>
</context>
<context>
    <name>VarListDialog</name>
    <message>
        <source>Variables</source>
        <translation>Variablen</translation>
    </message>
    <message>
        <source>Invalid List, no Accept</source>
        <translation>Ungültige Liste, keine Übernahme</translation>
    </message>
    <message>
        <source>Some Values in list are corrupt!</source>
        <translation>Einige Werte der Liste sind fehlerhaft!</translation>
    </message>
    <message>
        <source>Var List is no more data element!</source>
        <translation>Die Variablenliste ist kein Datenelement mehr!</translation>
    </message>
</context>
</TS>
