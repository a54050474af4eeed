<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>TForm_main</name>
    <message>
        <source>Solo</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>Adres</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Odczytaj</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Tabela</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Odczytaj stan zabrudzenia czujek</source>
        <translation>Read the contamination of the detectors</translation>
    </message>
    <message>
        <source>Czujka nieobecna / poziom zabrudzenia nieznany</source>
        <translation>Detector absent / contamination level unknown</translation>
    </message>
    <message>
        <source>Czujka czysta</source>
        <translation>Detector clean</translation>
    </message>
    <message>
        <source>Średnie zabrudzenie</source>
        <translation>Medium contamination</translation>
    </message>
    <message>
        <source>Czujka wymaga czyszczenia</source>
        <translation>Detector needs cleaning</translation>
    </message>
    <message>
        <source>Ustawienia</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Pokaż ustawienia serwisowe (nie zalecane!)</source>
        <translation>Show service settings (not recommended!)</translation>
    </message>
    <message>
        <source>Parametr CL</source>
        <translation>CL parameter</translation>
    </message>
    <message>
        <source>adres</source>
        <translation>address</translation>
    </message>
    <message>
        <source>uwagi</source>
        <translation>remarks</translation>
    </message>
    <message>
        <source>zabrudzenie</source>
        <translation>contamination</translation>
    </message>
    <message>
        <source>Nie udało się wczytać raportu %1: %2</source>
        <translation>Could not read the report %1: %2</translation>
    </message>
    <message>
        <source>Nie udało się zapisać raportu do pliku %1: %2</source>
        <translation>Could not save the report to the file %1: %2</translation>
    </message>
    <message>
        <source>poziom</source>
        <translation>level</translation>
    </message>
    <message>
        <source>pasmo</source>
        <translation>band</translation>
    </message>
    <message>
        <source>poprzednio</source>
        <translation>earlier</translation>
    </message>
    <message>
        <source>zmiana</source>
        <translation>change</translation>
    </message>
    <message>
        <source>prognoza 61%</source>
        <translation>61% expected</translation>
    </message>
    <message>
        <source>Raport kvr27dust32 (*.json *.csv)</source>
        <translation>kvr27dust32 report (*.json *.csv)</translation>
    </message>
    <message>
        <source>adres %1 / %2</source>
        <translation>address %1 / %2</translation>
    </message>
    <message>
        <source>Zapisz raport</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Nie znaleziono drukarki w systemie. Zapisz raport jako PDF i wydrukuj go później.</source>
        <translation>No printer was found on this system. Save the report as a PDF and print it later.</translation>
    </message>
    <message>
        <source>Nie udało się wydrukować raportu.</source>
        <translation>Could not print the report.</translation>
    </message>
    <message>
        <source>dni</source>
        <translation>days</translation>
    </message>
    <message>
        <source>adres %1: %2</source>
        <translation>address %1: %2</translation>
    </message>
    <message>
        <source>porównanie z badaniem z %1 (%2 dni wcześniej): poprzednio %3</source>
        <translation>compared with the survey of %1 (%2 days earlier): earlier %3</translation>
    </message>
    <message>
        <source>, 61% osiągnie: %1</source>
        <translation>, reaches 61%: %1</translation>
    </message>
    <message>
        <source>Porównaj z raportem</source>
        <translation>Compare with a report</translation>
    </message>
    <message>
        <source>Historia badań nie zawiera jeszcze żadnego obiektu.</source>
        <translation>The survey history holds no site yet.</translation>
    </message>
    <message>
        <source>linia</source>
        <translation>line</translation>
    </message>
    <message>
        <source>badania</source>
        <translation>surveys</translation>
    </message>
    <message>
        <source>tempo</source>
        <translation>rate</translation>
    </message>
    <message>
        <source>prognoza 61% (przedział 95%)</source>
        <translation>61% forecast (95% interval)</translation>
    </message>
    <message>
        <source>lokalizacja</source>
        <translation>location</translation>
    </message>
    <message>
        <source>ostatnio</source>
        <translation>last done</translation>
    </message>
    <message>
        <source>Historia</source>
        <translation>History</translation>
    </message>
    <message>
        <source>&amp;Obiekt:</source>
        <translation>&amp;Site:</translation>
    </message>
    <message>
        <source>&amp;Linia:</source>
        <translation>&amp;Line:</translation>
    </message>
    <message>
        <source>Lo&amp;kalizacja:</source>
        <translation>Lo&amp;cation:</translation>
    </message>
    <message>
        <source>&amp;Typ:</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>&amp;Numer seryjny:</source>
        <translation>Serial &amp;number:</translation>
    </message>
    <message>
        <source>Zainstalo&amp;wana:</source>
        <translation>Installe&amp;d:</translation>
    </message>
    <message>
        <source>&amp;Zapisz opis</source>
        <translation>&amp;Save description</translation>
    </message>
    <message>
        <source>&amp;Czynność:</source>
        <translation>&amp;Action:</translation>
    </message>
    <message>
        <source>&amp;Uwaga:</source>
        <translation>N&amp;ote:</translation>
    </message>
    <message>
        <source>Zapisz cz&amp;ynność</source>
        <translation>Save act&amp;ion</translation>
    </message>
    <message>
        <source>Do czyszczenia &amp;przed:</source>
        <translation>Due for cleaning &amp;before:</translation>
    </message>
    <message>
        <source>powód</source>
        <translation>reason</translation>
    </message>
    <message>
        <source>Żadna czujka nie jest do czyszczenia przed tym dniem.</source>
        <translation>No detector is due for cleaning before this day.</translation>
    </message>
    <message>
        <source>Wymieniony</source>
        <translation>Replaced</translation>
    </message>
    <message>
        <source>Oczyszczony</source>
        <translation>Cleaned</translation>
    </message>
    <message>
        <source>Plik historii badań %1 jest uszkodzony (%2). Odłożyć go pod inną nazwą i zacząć nową historię? Uszkodzony plik zostanie zachowany.</source>
        <translation>The survey history file %1 is damaged (%2). Set it aside under another name and start a new history? The damaged file will be kept.</translation>
    </message>
    <message>
        <source>Nie udało się odłożyć pliku %1: %2</source>
        <translation>Could not set the file %1 aside: %2</translation>
    </message>
    <message>
        <source>Datę instalacji wpisz jako RRRR-MM-DD, np. 2024-05-31.</source>
        <translation>Enter the installation date as YYYY-MM-DD, e.g. 2024-05-31.</translation>
    </message>
    <message>
        <source>lokalizacja: %1</source>
        <translation>location: %1</translation>
    </message>
    <message>
        <source>&amp;Importuj raporty…</source>
        <translation>&amp;Import reports…</translation>
    </message>
    <message>
        <source>Importuj &amp;folder…</source>
        <translation>Import &amp;folder…</translation>
    </message>
    <message>
        <source>Raporty i pliki historii kvr27dust32 (*.csv *.json)</source>
        <translation>kvr27dust32 reports and history files (*.csv *.json)</translation>
    </message>
    <message>
        <source>Importuj raporty do historii badań</source>
        <translation>Import reports into the survey history</translation>
    </message>
    <message>
        <source>Importuj folder do historii badań</source>
        <translation>Import a folder into the survey history</translation>
    </message>
    <message>
        <source>CSV ze średnikami, dla arkusza z przecinkiem dziesiętnym (*.csv)</source>
        <translation>CSV with semicolons, for a spreadsheet with a decimal comma (*.csv)</translation>
    </message>
    <message>
        <source>Raport dotyczy obiektu &quot;%1&quot;, a to badanie obiektu &quot;%2&quot;. Porównać mimo to?</source>
        <translation>The report is of the site &quot;%1&quot;, and this survey of the site &quot;%2&quot;. Compare them anyway?</translation>
    </message>
    <message>
        <source>Zapisz diagnostykę…</source>
        <translation>Save diagnostics…</translation>
    </message>
    <message>
        <source>Nie udało się zapisać diagnostyki do pliku %1: %2</source>
        <translation>Could not save the diagnostics to the file %1: %2</translation>
    </message>
    <message>
        <source>Diagnostykę zapisano do pliku %1.</source>
        <translation>The diagnostics were saved to the file %1.</translation>
    </message>
    <message>
        <source>Raport zapisano: %1.</source>
        <translation>Report saved: %1.</translation>
    </message>
    <message>
        <source>Hasło do %1:</source>
        <translation>Password for %1:</translation>
    </message>
    <message>
        <source>Synchronizuj…</source>
        <translation>Synchronise…</translation>
    </message>
    <message>
        <source>Wysyła na serwer firmy to, czego na nim brak, i pobiera badania innych techników z tych samych obiektów. Nic nie jest usuwane.</source>
        <translation>Sends the company&apos;s server what it lacks and fetches other technicians&apos; surveys of the same sites. Nothing is removed.</translation>
    </message>
    <message>
        <source>Historia badań jest już na serwerze: synchronizuje się tylko plik historii z komputera.</source>
        <translation>The survey history is on a server already: only a history file on this computer is synchronised.</translation>
    </message>
    <message>
        <source>Serwer historii badań firmy (postgresql://…):</source>
        <translation>The company&apos;s survey history server (postgresql://…):</translation>
    </message>
    <message>
        <source>%1 nie jest adresem serwera; adres zaczyna się od postgresql://</source>
        <translation>%1 is not a server&apos;s address; the address begins with postgresql://</translation>
    </message>
    <message>
        <source>&amp;Zapisz raport…</source>
        <translation>Save &amp;report…</translation>
    </message>
    <message>
        <source>&amp;Drukuj…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>&amp;Porównaj z…</source>
        <translation>&amp;Compare with…</translation>
    </message>
    <message>
        <source>&amp;Bez porównania</source>
        <translation>&amp;No comparison</translation>
    </message>
    <message>
        <source>&amp;Serwisant:</source>
        <translation>&amp;Technician:</translation>
    </message>
    <message>
        <source>Zapisz &amp;diagnostykę…</source>
        <translation>Save &amp;diagnostics…</translation>
    </message>
    <message>
        <source>adres %1, %2</source>
        <translation>address %1, %2</translation>
    </message>
    <message>
        <source>Dongle KVR27: system odmawia dostępu — użyj konta z dostępem do USB</source>
        <translation>KVR27 dongle: access refused — use an account with access to USB devices</translation>
    </message>
    <message>
        <source>Dongle KVR27: brak uprawnień — zainstaluj regułę udev 70-kvr27dust32.rules</source>
        <translation>KVR27 dongle: no permission — install the udev rule 70-kvr27dust32.rules</translation>
    </message>
    <message>
        <source>Dongle KVR27: brak uprawnień — zaloguj się ponownie (przy pracy zdalnej: grupa plugdev)</source>
        <translation>KVR27 dongle: no permission — log in again (working remotely: the group plugdev)</translation>
    </message>
    <message>
        <source>Dongle KVR27: podłączony</source>
        <translation>KVR27 dongle: connected</translation>
    </message>
    <message>
        <source>Dongle KVR27: niepodłączony</source>
        <translation>KVR27 dongle: not connected</translation>
    </message>
    <message>
        <source>Dongle KVR27: używa go inny program — zamknij go</source>
        <translation>KVR27 dongle: in use by another program — close it</translation>
    </message>
    <message>
        <source>Lampka stanu dongla KVR27</source>
        <translation>KVR27 dongle state lamp</translation>
    </message>
    <message>
        <source>Stan dongla KVR27</source>
        <translation>KVR27 dongle state</translation>
    </message>
    <message>
        <source>Prąd linii</source>
        <translation>Line current</translation>
    </message>
    <message>
        <source>Prąd linii odczytany z dongla przyciskiem „read urrent”</source>
        <translation>The line current read from the dongle with &quot;read urrent&quot;</translation>
    </message>
    <message>
        <source>Poziom zabrudzenia czujki</source>
        <translation>Contamination level of the detector</translation>
    </message>
    <message>
        <source>Postęp badania</source>
        <translation>Survey progress</translation>
    </message>
    <message>
        <source>Stan zabrudzenia czujek</source>
        <translation>Contamination of the detectors</translation>
    </message>
    <message>
        <source>Adresy 0–31; strzałki przechodzą między komórkami, Tab wychodzi z tabeli</source>
        <translation>Addresses 0–31; the arrows move between cells, Tab leaves the table</translation>
    </message>
    <message>
        <source>Czujki linii</source>
        <translation>Detectors of the line</translation>
    </message>
    <message>
        <source>Wykres zabrudzenia czujki</source>
        <translation>Contamination plot of the detector</translation>
    </message>
    <message>
        <source>Czujki do czyszczenia</source>
        <translation>Detectors due for cleaning</translation>
    </message>
    <message>
        <source>Kod dostępu</source>
        <translation>Access code</translation>
    </message>
    <message>
        <source>Kod serwisowy; Enter otwiera widok serwisowy</source>
        <translation>The service code; Enter opens the service view</translation>
    </message>
    <message>
        <source>Pyta adresy 0–31 i pokazuje zabrudzenie każdej czujki w tabeli (F5)</source>
        <translation>Asks addresses 0–31 and shows the contamination of each detector in the table (F5)</translation>
    </message>
    <message>
        <source>Odczytuje czujkę o wybranym adresie (F5)</source>
        <translation>Reads the detector at the chosen address (F5)</translation>
    </message>
    <message>
        <source>Co sekundę sprawdza dongle i wybraną czujkę i pokazuje ich stan lampkami</source>
        <translation>Checks the dongle and the chosen detector every second and shows their state with the lamps</translation>
    </message>
    <message>
        <source>Uruchamia linię czujek</source>
        <translation>Starts the line of detectors</translation>
    </message>
    <message>
        <source>Odczytuje prąd linii z dongla</source>
        <translation>Reads the line current from the dongle</translation>
    </message>
    <message>
        <source>Tryb wyjścia dongla 0</source>
        <translation>Dongle output mode 0</translation>
    </message>
    <message>
        <source>Tryb wyjścia dongla 1</source>
        <translation>Dongle output mode 1</translation>
    </message>
    <message>
        <source>Tryb wyjścia dongla 2</source>
        <translation>Dongle output mode 2</translation>
    </message>
    <message>
        <source>Zapisuje wartość 2 czujki w dzienniku</source>
        <translation>Writes value 2 of the detector to the log</translation>
    </message>
    <message>
        <source>Zapisuje wartość 9 czujki w dzienniku</source>
        <translation>Writes value 9 of the detector to the log</translation>
    </message>
    <message>
        <source>Zapisuje wartość 16 czujki w dzienniku</source>
        <translation>Writes value 16 of the detector to the log</translation>
    </message>
    <message>
        <source>Zapisuje wartość 17 czujki w dzienniku</source>
        <translation>Writes value 17 of the detector to the log</translation>
    </message>
    <message>
        <source>Otwiera widok serwisowy po wpisaniu kodu dostępu</source>
        <translation>Opens the service view once the access code is typed</translation>
    </message>
    <message>
        <source>adres %1</source>
        <translation>address %1</translation>
    </message>
    <message>
        <source>adres %1, %2: %3</source>
        <translation>address %1, %2: %3</translation>
    </message>
    <message>
        <source>Lampka dongla: %1</source>
        <translation>Dongle lamp: %1</translation>
    </message>
    <message>
        <source>Lampka czujki: %1</source>
        <translation>Detector lamp: %1</translation>
    </message>
    <message>
        <source>zgaszona</source>
        <translation>off</translation>
    </message>
    <message>
        <source>świeci na zielono</source>
        <translation>lit green</translation>
    </message>
    <message>
        <source>miga na czerwono</source>
        <translation>blinking red</translation>
    </message>
    <message>
        <source>Przerwij synchronizację</source>
        <translation>Stop the synchronisation</translation>
    </message>
    <message>
        <source>Importowanie do historii badań</source>
        <translation>Importing into the survey history</translation>
    </message>
    <message>
        <source>Przerwij import</source>
        <translation>Stop the import</translation>
    </message>
    <message>
        <source>Przerwij wczytywanie</source>
        <translation>Stop reading</translation>
    </message>
    <message>
        <source>Wczytywanie historii badań…</source>
        <translation>Reading the survey history…</translation>
    </message>
    <message>
        <source>Wczytywanie historii badań przerwane. Wybierz obiekt albo pokaż kartę ponownie, aby spróbować jeszcze raz.</source>
        <translation>Reading the survey history was stopped. Choose a site or show the tab again to try once more.</translation>
    </message>
    <message>
        <source>Badanie nie zostało wykonane: nie udało się zapytać żadnego adresu. Tabela nie pokazuje wyników, a raportu nie ma czego zapisać ani wydrukować. Sprawdź dongle i zacznij badanie od nowa.</source>
        <translation>The survey was not done: no address could be asked. The table shows no results, and there is no report to save or print. Check the dongle and start the survey again.</translation>
    </message>
    <message>
        <source>adres %1: poziomy od ostatniego czyszczenia: %2, tempo: %3, prognoza 61%: %4</source>
        <translation>address %1: levels since the last cleaning: %2, rate: %3, 61% forecast: %4</translation>
    </message>
    <message>
        <source>porównanie z badaniem z %1 (%2 dzień wcześniej): poprzednio %3</source>
        <translation>compared with the survey of %1 (%2 day earlier): earlier %3</translation>
    </message>
</context>
<context>
    <name>app</name>
    <message>
        <source>Dongle włożony (demo)</source>
        <translation>Dongle plugged in (demo)</translation>
    </message>
    <message>
        <source>Nie można pokazać okna: żaden ekran nie odpowiada (zmienna DISPLAY). Badanie bez okna: --survey; pomoc: --help.</source>
        <translation>Cannot show the window: no display answers (the DISPLAY variable). A survey without a window: --survey; help: --help.</translation>
    </message>
</context>
<context>
    <name>command_line</name>
    <message>
        <source>Nie udało się zapisać diagnostyki do pliku %1: %2</source>
        <translation>Could not save the diagnostics to the file %1: %2</translation>
    </message>
    <message>
        <source>Historia badań %1 nie zna obiektu %2.</source>
        <translation>The survey history %1 knows no site %2.</translation>
    </message>
    <message>
        <source>Żadna czujka nie wymaga czyszczenia przed %1.</source>
        <translation>No detector is due for cleaning before %1.</translation>
    </message>
    <message>
        <source>Do czyszczenia przed %1:</source>
        <translation>Due for cleaning before %1:</translation>
    </message>
    <message>
        <source>Nie udało się wypisać tabeli: %1</source>
        <translation>Could not write the table: %1</translation>
    </message>
    <message>
        <source>Nie udało się odłożyć uszkodzonej historii badań %1: %2</source>
        <translation>The damaged survey history %1 could not be set aside: %2</translation>
    </message>
    <message>
        <source>Uszkodzona historia badań %1 została odłożona jako %2; zaczyna się nowa.</source>
        <translation>The damaged survey history %1 was set aside as %2; a new one begins.</translation>
    </message>
    <message>
        <source>Hasło do %1:</source>
        <translation>Password for %1:</translation>
    </message>
    <message>
        <source>Aby odłożyć uszkodzony plik i zacząć nową historię badań, uruchom program z opcją --set-aside-damaged-history.</source>
        <translation>To set the damaged file aside and begin a new survey history, run the program with --set-aside-damaged-history.</translation>
    </message>
    <message>
        <source>Historia badań %1 nie zna badania %2.</source>
        <translation>The survey history %1 holds no survey %2.</translation>
    </message>
    <message>
        <source>Badanie %1 należy teraz do obiektu %2, %3.</source>
        <translation>Survey %1 now belongs to site %2, %3.</translation>
    </message>
    <message>
        <source>Historia badań nie zawiera jeszcze żadnego obiektu.</source>
        <translation>The survey history holds no site yet.</translation>
    </message>
    <message>
        <source>obiekt</source>
        <translation>site</translation>
    </message>
    <message>
        <source>linia</source>
        <translation>line</translation>
    </message>
    <message>
        <source>badania</source>
        <translation>surveys</translation>
    </message>
    <message>
        <source>Badania bez obiektu (obiekt nadaje --place-survey ID OBIEKT):</source>
        <translation>Surveys without a site (--place-survey ID SITE gives one):</translation>
    </message>
    <message>
        <source>identyfikator</source>
        <translation>identifier</translation>
    </message>
    <message>
        <source>data badania</source>
        <translation>survey date</translation>
    </message>
    <message>
        <source>%1, %2: %3 badań</source>
        <translation>%1, %2: %3 surveys</translation>
    </message>
    <message>
        <source>adres</source>
        <translation>address</translation>
    </message>
    <message>
        <source>lokalizacja</source>
        <translation>location</translation>
    </message>
    <message>
        <source>poziom</source>
        <translation>level</translation>
    </message>
    <message>
        <source>pasmo</source>
        <translation>band</translation>
    </message>
    <message>
        <source>poziomy</source>
        <translation>levels</translation>
    </message>
    <message>
        <source>tempo</source>
        <translation>rate</translation>
    </message>
    <message>
        <source>prognoza 61% (przedział 95%)</source>
        <translation>61% forecast (95% interval)</translation>
    </message>
    <message>
        <source>ostatnio</source>
        <translation>last done</translation>
    </message>
    <message>
        <source>dlaczego</source>
        <translation>why</translation>
    </message>
    <message>
        <source>Nie udało się zapisać historii do pliku %1: %2</source>
        <translation>Could not write the history to file %1: %2</translation>
    </message>
    <message>
        <source>raport dotyczy obiektu &quot;%1&quot;, a to badanie obiektu &quot;%2&quot;</source>
        <translation>the report is of the site &quot;%1&quot;, and this survey of the site &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Nie udało się wczytać raportu %1: %2</source>
        <translation>Could not read the report %1: %2</translation>
    </message>
    <message>
        <source>Nie udało się zapisać raportu do pliku %1: %2</source>
        <translation>Could not save the report to the file %1: %2</translation>
    </message>
    <message>
        <source>stan</source>
        <translation>state</translation>
    </message>
    <message>
        <source>poprzednio</source>
        <translation>earlier</translation>
    </message>
    <message>
        <source>zmiana</source>
        <translation>change</translation>
    </message>
    <message>
        <source>prognoza 61%</source>
        <translation>61% expected</translation>
    </message>
    <message>
        <source>Start linii: %1</source>
        <translation>Line start: %1</translation>
    </message>
    <message>
        <source>Badanie %1 ma już obiekt %2; --place-survey nadaje obiekt tylko badaniom zapisanym bez niego.</source>
        <translation>Survey %1 has the site %2 already; --place-survey gives a site only to surveys stored without one.</translation>
    </message>
    <message>
        <source>  adres %1: %2</source>
        <translation>  address %1: %2</translation>
    </message>
    <message>
        <source>%1, %2: %3 badanie</source>
        <translation>%1, %2: %3 survey</translation>
    </message>
    <message>
        <source>%1, %2: %3 badania</source>
        <translation>%1, %2: %3 surveys</translation>
    </message>
</context>
<context>
    <name>exchange</name>
    <message>
        <source>brak listy %1</source>
        <translation>no list %1</translation>
    </message>
    <message>
        <source>%1, wpis nr %2: brak pola albo pole w złej postaci</source>
        <translation>%1, entry %2: a field is missing or malformed</translation>
    </message>
    <message>
        <source>plik historii w wersji %1, a to narzędzie czyta tylko wersję %2</source>
        <translation>history file version %1; this tool reads only version %2</translation>
    </message>
    <message>
        <source>brak pola %1</source>
        <translation>no field %1</translation>
    </message>
    <message>
        <source>%1, wpis nr %2: badania %3 nie ma w pliku</source>
        <translation>%1, entry %2: survey %3 is not in the file</translation>
    </message>
    <message>
        <source>historia badań nie przyjęła wpisu: %1</source>
        <translation>the survey history did not take the entry: %1</translation>
    </message>
    <message>
        <source>importować można raporty CSV i JSON tego narzędzia oraz pliki jego historii (.json)</source>
        <translation>only this tool&apos;s CSV and JSON reports and its history files (.json) can be imported</translation>
    </message>
    <message>
        <source>plik jest za duży na plik historii tego narzędzia</source>
        <translation>the file is too large for a history file of this tool</translation>
    </message>
    <message>
        <source>plik jest za duży na raport tego narzędzia</source>
        <translation>the file is too large for a report of this tool</translation>
    </message>
    <message>
        <source>to raport linii symulowanej (programu demonstracyjnego), nie badanie prawdziwych czujek</source>
        <translation>this is a report of the simulated line (the demo program), not a survey of real detectors</translation>
    </message>
    <message>
        <source>to nie jest zwykły plik</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>nie ma takiego pliku ani folderu</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>Przeczytane pliki: %1, dodane badania: %2, już znane: %3, odrzucone pliki: %4.</source>
        <translation>Files read: %1, surveys added: %2, already known: %3, files refused: %4.</translation>
    </message>
    <message>
        <source>Dodane lokalizacje: %1, czynności: %2, umiejscowienia: %3.</source>
        <translation>Locations added: %1, actions: %2, placements: %3.</translation>
    </message>
    <message>
        <source>Odrzucone wpisy: %1.</source>
        <translation>Entries refused: %1.</translation>
    </message>
    <message>
        <source>Odrzucono plik %1: %2</source>
        <translation>File %1 refused: %2</translation>
    </message>
    <message>
        <source>Odrzucono z pliku %1 wpis %2: %3</source>
        <translation>File %1, entry %2 refused: %3</translation>
    </message>
    <message>
        <source>Nie udało się go też zachować w pliku %1: %2</source>
        <translation>Nor could it be kept in the file %1: %2</translation>
    </message>
    <message>
        <source>Zachowano je w pliku %1; trafi do historii badań przy jej następnym otwarciu.</source>
        <translation>It is kept in the file %1 and goes into the survey history when it is next opened.</translation>
    </message>
    <message>
        <source>Import przerwany po %1 z %2 plików; to, co dodał, zostaje. Ten sam import powtórzony doda resztę, niczego dwa razy.</source>
        <translation>Import stopped after %1 of %2 files; what it added stays. The same import again adds the rest, nothing twice.</translation>
    </message>
    <message>
        <source>Import przerwany po %1 z %2 pliku; to, co dodał, zostaje. Ten sam import powtórzony doda resztę, niczego dwa razy.</source>
        <translation>Import stopped after %1 of %2 file; what it added stays. The same import again adds the rest, nothing twice.</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>%1 pp/mies.</source>
        <translation>%1 pp/month</translation>
    </message>
    <message>
        <source>za mało danych</source>
        <translation>too few data</translation>
    </message>
    <message>
        <source>poziom nie rośnie</source>
        <translation>the level does not rise</translation>
    </message>
    <message>
        <source>wzrost niepewny, przedział bez końca</source>
        <translation>rise uncertain, the interval has no end</translation>
    </message>
    <message>
        <source>%1 (od %2 do %3)</source>
        <translation>%1 (from %2 to %3)</translation>
    </message>
    <message>
        <source>wymieniony %1</source>
        <translation>replaced %1</translation>
    </message>
    <message>
        <source>oczyszczony %1</source>
        <translation>cleaned %1</translation>
    </message>
    <message>
        <source>wymaga czyszczenia już teraz</source>
        <translation>needs cleaning now</translation>
    </message>
    <message>
        <source>prognoza przed tą datą</source>
        <translation>forecast before this date</translation>
    </message>
    <message>
        <source>przedział prognozy zaczyna się przed tą datą</source>
        <translation>forecast interval begins before this date</translation>
    </message>
    <message>
        <source>nie można połączyć się z serwerem</source>
        <translation>cannot connect to the server</translation>
    </message>
    <message>
        <source>brak prawa zapisu na serwerze</source>
        <translation>no right to write on the server</translation>
    </message>
    <message>
        <source>baza danych na serwerze nie jest historią badań tego programu i zostaje nietknięta</source>
        <translation>the database on the server is not this program&apos;s survey history and is left untouched</translation>
    </message>
    <message>
        <source>bazę danych na serwerze założyła nowsza wersja programu i zostaje nietknięta</source>
        <translation>the database on the server was made by a newer version of the program and is left untouched</translation>
    </message>
    <message>
        <source>nie można otworzyć pliku</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>brak prawa zapisu do pliku</source>
        <translation>no right to write the file</translation>
    </message>
    <message>
        <source>plik nie jest historią badań tego programu i zostaje nietknięty</source>
        <translation>the file is not this program&apos;s survey history and is left untouched</translation>
    </message>
    <message>
        <source>plik zapisała nowsza wersja programu i zostaje nietknięty</source>
        <translation>the file was written by a newer version of the program and is left untouched</translation>
    </message>
    <message>
        <source>plik jest uszkodzony i zostaje nietknięty</source>
        <translation>the file is damaged and is left untouched</translation>
    </message>
    <message>
        <source>zapis się nie udał</source>
        <translation>writing failed</translation>
    </message>
    <message>
        <source>serwer wymaga hasła</source>
        <translation>the server asks for a password</translation>
    </message>
    <message>
        <source>Badanie nie zostało zapisane w historii badań %1: %2 (%3).</source>
        <translation>The survey was not kept in the survey history %1: %2 (%3).</translation>
    </message>
    <message>
        <source>Nie udało się odczytać historii badań %1: %2 (%3).</source>
        <translation>Could not read the survey history %1: %2 (%3).</translation>
    </message>
    <message>
        <source>Zmiana nie została zapisana w historii badań %1: %2 (%3).</source>
        <translation>The change was not saved in the survey history %1: %2 (%3).</translation>
    </message>
    <message>
        <source>badań %1, umiejscowień %2, lokalizacji %3, czynności %4</source>
        <translation>surveys %1, placements %2, locations %3, actions %4</translation>
    </message>
    <message>
        <source>Program demonstracyjny nie synchronizuje historii badań z serwerem: jego linia jest symulowana.</source>
        <translation>The demo program does not synchronise the survey history with a server: its line is simulated.</translation>
    </message>
    <message>
        <source>Synchronizacja z %1: wysłano %2; pobrano %3.</source>
        <translation>Synchronisation with %1: sent %2; fetched %3.</translation>
    </message>
    <message>
        <source>Synchronizacja z %1 nie powiodła się (%2); historia badań %3 pozostaje bez zmian.</source>
        <translation>Synchronisation with %1 failed (%2); the survey history %3 is left as it was.</translation>
    </message>
    <message>
        <source>Hasło można podać w zmiennej PGPASSWORD, w pliku haseł (~/.pgpass, %APPDATA%\postgresql\pgpass.conf) albo wpisać, gdy program o nie zapyta.</source>
        <translation>The password can be given in the variable PGPASSWORD or in the password file (~/.pgpass, %APPDATA%\postgresql\pgpass.conf), or typed when the program asks for it.</translation>
    </message>
    <message>
        <source>nie jest poprawnym tekstem UTF-8</source>
        <translation>is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>zawiera znak sterujący</source>
        <translation>holds a control character</translation>
    </message>
    <message>
        <source>ma więcej niż %1 znaków</source>
        <translation>has more than %1 characters</translation>
    </message>
    <message>
        <source>jest puste</source>
        <translation>is empty</translation>
    </message>
    <message>
        <source>obiekt</source>
        <translation>site</translation>
    </message>
    <message>
        <source>linia</source>
        <translation>line</translation>
    </message>
    <message>
        <source>identyfikator nie jest identyfikatorem UUID zapisanym małymi literami</source>
        <translation>the identifier is no UUID in lower case</translation>
    </message>
    <message>
        <source>data wcześniejsza niż rok 2000</source>
        <translation>a date before the year 2000</translation>
    </message>
    <message>
        <source>data późniejsza niż dzień po dacie tego komputera</source>
        <translation>a date more than a day after this computer&apos;s date</translation>
    </message>
    <message>
        <source>brak czujki o adresie %1</source>
        <translation>no detector has address %1</translation>
    </message>
    <message>
        <source>adres %1: słowo spoza zakresu 0–65535</source>
        <translation>address %1: a word outside 0–65535</translation>
    </message>
    <message>
        <source>adres %1: nieusłyszany adres ma zapis czujki</source>
        <translation>address %1: an address not heard holds a detector&apos;s record</translation>
    </message>
    <message>
        <source>adres %1: poziom albo pasmo nie wynika ze słów czujki</source>
        <translation>address %1: the level or band does not follow from the detector&apos;s words</translation>
    </message>
    <message>
        <source>pomiar startu linii poza zakresem</source>
        <translation>the start run&apos;s measurement is out of range</translation>
    </message>
    <message>
        <source>technik</source>
        <translation>technician</translation>
    </message>
    <message>
        <source>wersja narzędzia</source>
        <translation>tool version</translation>
    </message>
    <message>
        <source>przesunięcie względem UTC %1 min nie istnieje</source>
        <translation>no place is %1 min off UTC</translation>
    </message>
    <message>
        <source>CL %1 poza zakresem 1–16</source>
        <translation>CL %1 outside 1–16</translation>
    </message>
    <message>
        <source>lokalizacja</source>
        <translation>location</translation>
    </message>
    <message>
        <source>typ</source>
        <translation>type</translation>
    </message>
    <message>
        <source>numer seryjny</source>
        <translation>serial number</translation>
    </message>
    <message>
        <source>data instalacji nie jest datą RRRR-MM-DD</source>
        <translation>the installation date is no date YYYY-MM-DD</translation>
    </message>
    <message>
        <source>notatka</source>
        <translation>note</translation>
    </message>
    <message>
        <source>wiersz nie daje się odczytać</source>
        <translation>the row cannot be read</translation>
    </message>
    <message>
        <source>: w historii %1, tu %2</source>
        <translation>: in the history %1, here %2</translation>
    </message>
    <message>
        <source>historia nie ma badania obiektu %1, linii %2</source>
        <translation>the history holds no survey of site %1, line %2</translation>
    </message>
    <message>
        <source>historia nie ma badania %1</source>
        <translation>the history holds no survey %1</translation>
    </message>
    <message>
        <source>%1 %2 jest już w historii z inną treścią: %3</source>
        <translation>%1 %2 is already stored with other content: %3</translation>
    </message>
    <message>
        <source>takiego wpisu to narzędzie nie tworzy</source>
        <translation>the tool never writes such an entry</translation>
    </message>
    <message>
        <source>wpis o tym identyfikatorze jest już w historii z inną treścią</source>
        <translation>an entry of this identifier is already stored with other content</translation>
    </message>
    <message>
        <source>Pominięte wiersze (%1):</source>
        <translation>Rows skipped (%1):</translation>
    </message>
    <message>
        <source>historię zajmuje inny program (import albo druga kopia)</source>
        <translation>another program holds the history (an import or a second copy)</translation>
    </message>
    <message>
        <source>typ %1</source>
        <translation>type %1</translation>
    </message>
    <message>
        <source>nr seryjny %1</source>
        <translation>serial number %1</translation>
    </message>
    <message>
        <source>zainstalowana %1</source>
        <translation>installed %1</translation>
    </message>
    <message>
        <source>za mało danych: wszystkie poziomy z jednej chwili</source>
        <translation>too few data: all levels from one moment</translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>linia</source>
        <translation>line</translation>
    </message>
    <message>
        <source>adres</source>
        <translation>address</translation>
    </message>
    <message>
        <source>lokalizacja</source>
        <translation>location</translation>
    </message>
    <message>
        <source>poziom</source>
        <translation>level</translation>
    </message>
    <message>
        <source>prognoza 61% (przedział 95%)</source>
        <translation>61% forecast (95% interval)</translation>
    </message>
    <message>
        <source>powód</source>
        <translation>reason</translation>
    </message>
    <message>
        <source>%1, adres %2</source>
        <translation>%1, address %2</translation>
    </message>
    <message>
        <source>Historia obiektu %1</source>
        <translation>History of site %1</translation>
    </message>
    <message>
        <source>Do czyszczenia przed %1</source>
        <translation>Due for cleaning before %1</translation>
    </message>
    <message>
        <source>Żadna czujka nie jest do czyszczenia przed tym dniem.</source>
        <translation>No detector is due for cleaning before this day.</translation>
    </message>
    <message>
        <source>Poziomy czujek od pierwszego badania</source>
        <translation>Detector levels since the first survey</translation>
    </message>
    <message>
        <source>Wymieniony</source>
        <translation>Replaced</translation>
    </message>
    <message>
        <source>Oczyszczony</source>
        <translation>Cleaned</translation>
    </message>
    <message>
        <source>brak zapisanych poziomów</source>
        <translation>no levels recorded</translation>
    </message>
    <message>
        <source>wymaga czyszczenia</source>
        <translation>needs cleaning</translation>
    </message>
    <message>
        <source>pod tą nazwą jest dowiązanie symboliczne, a raport zapisuje się tylko jako zwykły plik</source>
        <translation>a symbolic link has this name, and a report is saved only as a regular file</translation>
    </message>
    <message>
        <source>pod tą nazwą jest folder, urządzenie lub kolejka, a nie zwykły plik</source>
        <translation>a folder, a device or a FIFO has this name, not a regular file</translation>
    </message>
    <message>
        <source>nieznany format raportu: plik musi kończyć się na .csv, .json albo .pdf</source>
        <translation>unknown report format: the file must end in .csv, .json or .pdf</translation>
    </message>
    <message>
        <source>nie udało się zapisać całego raportu</source>
        <translation>the whole report could not be written</translation>
    </message>
    <message>
        <source>Identyfikator badania: %1</source>
        <translation>Survey ID: %1</translation>
    </message>
    <message>
        <source>Obiekt: %1</source>
        <translation>Site: %1</translation>
    </message>
    <message>
        <source>Linia: %1</source>
        <translation>Line: %1</translation>
    </message>
    <message>
        <source>Serwisant: %1</source>
        <translation>Technician: %1</translation>
    </message>
    <message>
        <source>Data badania: %1</source>
        <translation>Surveyed: %1</translation>
    </message>
    <message>
        <source>Start linii: %1 · parametr CL: %2 · %3</source>
        <translation>Line start: %1 · CL parameter: %2 · %3</translation>
    </message>
    <message>
        <source>Raport zabrudzenia czujek KVR27</source>
        <translation>KVR27 detector contamination report</translation>
    </message>
    <message>
        <source>LINIA SYMULOWANA: raport programu demonstracyjnego, nie badanie prawdziwych czujek</source>
        <translation>SIMULATED LINE: a report of the demo program, not a survey of real detectors</translation>
    </message>
    <message>
        <source>adres %1: nieznane pasmo &quot;%2&quot;</source>
        <translation>address %1: unknown band &quot;%2&quot;</translation>
    </message>
    <message>
        <source>adres %1: słowo spoza zakresu 0–65536</source>
        <translation>address %1: a word outside 0–65536</translation>
    </message>
    <message>
        <source>adres %1: poziom albo pasmo nie wynika ze słów czujki</source>
        <translation>address %1: the level or band does not follow from the detector&apos;s words</translation>
    </message>
    <message>
        <source>wiersz adresu %1 nie ma oczekiwanej postaci</source>
        <translation>the row of address %1 does not have the expected form</translation>
    </message>
    <message>
        <source>adres %1: pola obecności i nasycenia przyjmują 0 albo 1</source>
        <translation>address %1: the present and saturated fields take 0 or 1</translation>
    </message>
    <message>
        <source>adres %1: poziom nie jest liczbą</source>
        <translation>address %1: the level is not a number</translation>
    </message>
    <message>
        <source>adres %1: słowo czujki nie jest liczbą</source>
        <translation>address %1: a detector word is not a number</translation>
    </message>
    <message>
        <source>nieznany wynik startu linii &quot;%1&quot;</source>
        <translation>unknown line start result &quot;%1&quot;</translation>
    </message>
    <message>
        <source>prąd linii nie jest liczbą</source>
        <translation>the line current is not a number</translation>
    </message>
    <message>
        <source>to nie jest raport narzędzia kvr27dust32</source>
        <translation>this is not a report of the kvr27dust32 tool</translation>
    </message>
    <message>
        <source>brak daty badania albo data w nieznanej postaci</source>
        <translation>the survey&apos;s date is missing or in an unknown form</translation>
    </message>
    <message>
        <source>parametr CL nie jest liczbą</source>
        <translation>the CL parameter is not a number</translation>
    </message>
    <message>
        <source>identyfikator badania nie ma postaci UUID</source>
        <translation>the survey ID is not a UUID</translation>
    </message>
    <message>
        <source>wpis adresu %1 nie ma oczekiwanej postaci</source>
        <translation>the entry of address %1 does not have the expected form</translation>
    </message>
    <message>
        <source>adres %1: brak słowa %2</source>
        <translation>address %1: the word %2 is missing</translation>
    </message>
    <message>
        <source>niedomknięty cudzysłów</source>
        <translation>a quotation mark is not closed</translation>
    </message>
    <message>
        <source>to nie jest raport narzędzia kvr27dust32 (pierwszy wiersz nie pasuje)</source>
        <translation>this is not a report of the kvr27dust32 tool (the first row does not match)</translation>
    </message>
    <message>
        <source>brak wierszy dla wszystkich adresów 0–31</source>
        <translation>rows for all addresses 0–31 are missing</translation>
    </message>
    <message>
        <source>niepoprawny JSON: %1</source>
        <translation>invalid JSON: %1</translation>
    </message>
    <message>
        <source>to nie jest raport narzędzia kvr27dust32 (JSON nie jest obiektem)</source>
        <translation>this is not a report of the kvr27dust32 tool (the JSON is not an object)</translation>
    </message>
    <message>
        <source>brak wpisów dla wszystkich adresów 0–31</source>
        <translation>entries for all addresses 0–31 are missing</translation>
    </message>
    <message>
        <source>porównać można raport JSON albo CSV tego narzędzia</source>
        <translation>only a JSON or CSV report of this tool can be compared</translation>
    </message>
    <message>
        <source>to nie jest zwykły plik</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>plik jest za duży na raport tego narzędzia</source>
        <translation>the file is too large for a report of this tool</translation>
    </message>
    <message>
        <source>uwagi</source>
        <translation>remarks</translation>
    </message>
    <message>
        <source>zabrudzenie</source>
        <translation>contamination</translation>
    </message>
    <message>
        <source>pasmo</source>
        <translation>band</translation>
    </message>
    <message>
        <source>poprzednio</source>
        <translation>earlier</translation>
    </message>
    <message>
        <source>zmiana</source>
        <translation>change</translation>
    </message>
    <message>
        <source>prognoza 61%</source>
        <translation>61% expected</translation>
    </message>
    <message>
        <source>miejsce</source>
        <translation>location</translation>
    </message>
</context>
<context>
    <name>survey</name>
    <message>
        <source>czysta</source>
        <translation>clean</translation>
    </message>
    <message>
        <source>średnie zabrudzenie</source>
        <translation>medium contamination</translation>
    </message>
    <message>
        <source>wymaga czyszczenia</source>
        <translation>needs cleaning</translation>
    </message>
    <message>
        <source>nieobecna</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>poziom nieznany</source>
        <translation>level unknown</translation>
    </message>
    <message>
        <source> (UR wzięte z URc)</source>
        <translation> (UR taken from URc)</translation>
    </message>
    <message>
        <source>nasycona</source>
        <translation>saturated</translation>
    </message>
    <message>
        <source>%1: czujka nie odpowiedziała albo nie udało się odczytać wszystkich jej słów</source>
        <translation>%1: the detector did not answer, or not all of its words could be read</translation>
    </message>
    <message>
        <source>%1: odbiornik nasycony (U = %2, powyżej %3)
słowa: %4</source>
        <translation>%1: saturated receiver (U = %2, above %3)
words: %4</translation>
    </message>
    <message>
        <source>%1: słowa kalibracyjne UR i U0 są równe, nie ma zakresu do obliczenia poziomu (pamięć kalibracyjna czujki może być skasowana)
słowa: %2</source>
        <translation>%1: the calibration words UR and U0 are equal, there is no range to compute the level in (the detector&apos;s calibration memory may be erased)
words: %2</translation>
    </message>
    <message>
        <source>%1: %2%
obliczony ze słów: %3</source>
        <translation>%1: %2%
computed from the words: %3</translation>
    </message>
    <message>
        <source>adres %1, %2, %3</source>
        <translation>address %1, %2, %3</translation>
    </message>
    <message>
        <source>adres %1, %2 %, %3</source>
        <translation>address %1, %2%, %3</translation>
    </message>
    <message>
        <source>adres %1, %2</source>
        <translation>address %1, %2</translation>
    </message>
    <message>
        <source>raport pochodzi z %1, a więc nie sprzed tego badania (%2)</source>
        <translation>the report is of %1, so it does not precede this survey (%2)</translation>
    </message>
    <message>
        <source>pojawiła się</source>
        <translation>appeared</translation>
    </message>
    <message>
        <source>zniknęła</source>
        <translation>disappeared</translation>
    </message>
    <message>
        <source>%1 pp</source>
        <translation>%1 pp</translation>
    </message>
    <message>
        <source>już</source>
        <translation>now</translation>
    </message>
    <message>
        <source>za krótki odstęp</source>
        <translation>interval too short</translation>
    </message>
    <message>
        <source>Podsumowanie: czyste %1, średnie zabrudzenie %2, wymaga czyszczenia %3, nieobecne %4, poziom nieznany %5.</source>
        <translation>Summary: clean %1, medium contamination %2, needs cleaning %3, absent %4, level unknown %5.</translation>
    </message>
    <message>
        <source>Do czyszczenia: żadna czujka.</source>
        <translation>To clean: no detector.</translation>
    </message>
    <message>
        <source>adres %1 (%2)</source>
        <translation>address %1 (%2)</translation>
    </message>
    <message>
        <source>Do czyszczenia: %1.</source>
        <translation>To clean: %1.</translation>
    </message>
    <message>
        <source>poprawny, prąd linii %1</source>
        <translation>passed, line current %1</translation>
    </message>
    <message>
        <source>nieudany, prąd linii %1</source>
        <translation>failed, line current %1</translation>
    </message>
    <message>
        <source>nieudany, brak połączenia z donglem</source>
        <translation>failed, no connection to the dongle</translation>
    </message>
    <message>
        <source>nieudany, dongle nie przyjął trybu wyjścia</source>
        <translation>failed, the dongle did not take the output mode</translation>
    </message>
    <message>
        <source>Porównanie z badaniem z %1, %2 dni wcześniej.</source>
        <translation>Compared with the survey of %1, %2 days earlier.</translation>
    </message>
    <message>
        <source>Program kvr27dust32 jest już uruchomiony. Dwie kopie programu nie mogą jednocześnie korzystać z dongla, bo odczytywałyby nawzajem swoje odpowiedzi. Użyj okna, które jest już otwarte, albo poczekaj, aż tamta kopia zakończy pracę.</source>
        <translation>kvr27dust32 is already running. Two copies of the program cannot use the dongle at the same time, because they would read each other&apos;s replies. Use the window that is already open, or wait until the other copy has finished.</translation>
    </message>
    <message>
        <source>Nie odnaleziono dongla USB. Podłącz dongle KVR27 do portu USB w komputerze. Jeśli dongle jest podłączony to upewnij się że jest poprawnie widoczny w menadżerze urządzeń (USB HID). </source>
        <translation>The USB dongle was not found. Connect the KVR27 dongle to a USB port of the computer. If the dongle is connected, make sure that it is shown correctly in the device manager (USB HID). </translation>
    </message>
    <message>
        <source>Nie odnaleziono dongla USB. Podłącz dongle KVR27 do portu USB w komputerze. Jeśli dongle jest podłączony to upewnij się że jest poprawnie widoczny w menadżerze urządzeń (USB HID). Dongle jest podłączony, ale brak uprawnień do jego otwarcia: zainstaluj regułę udev opisaną w README (70-kvr27dust32.rules) albo dodaj użytkownika do grupy plugdev i zaloguj się ponownie.</source>
        <translation>The USB dongle was not found. Connect the KVR27 dongle to a USB port of the computer. If the dongle is connected, make sure that it is shown correctly in the device manager (USB HID). The dongle is connected, but there is no permission to open it: install the udev rule described in the README (70-kvr27dust32.rules) or add the user to the group plugdev and log in again.</translation>
    </message>
    <message>
        <source>Nie odnaleziono dongla USB. Podłącz dongle KVR27 do portu USB w komputerze. Jeśli dongle jest podłączony to upewnij się że jest poprawnie widoczny w menadżerze urządzeń (USB HID). Dongle jest podłączony, ale używa go inny program: zamknij program, który korzysta z dongla, i spróbuj ponownie.</source>
        <translation>The USB dongle was not found. Connect the KVR27 dongle to a USB port of the computer. If the dongle is connected, make sure that it is shown correctly in the device manager (USB HID). The dongle is connected, but another program is using it: close the program that uses the dongle and try again.</translation>
    </message>
    <message>
        <source>Dongle lub kanał zawiódł w trakcie badania: nie wiadomo, czy pod adresami pokazanymi jako nieobecne są czujki. Sprawdź dongle i linię, a potem powtórz badanie.</source>
        <translation>The dongle or the channel failed during the survey: it is not known whether there are detectors at the addresses shown as absent. Check the dongle and the line, then survey again.</translation>
    </message>
    <message>
        <source>Nie udało się skomunikować z czujką. Upewnij się że czujka jest poprawnie podłączona i zasilona.</source>
        <translation>Could not communicate with the detector. Make sure that the detector is connected and powered correctly.</translation>
    </message>
    <message>
        <source>Nie udało się pobrać wszystkich danych z czujki.</source>
        <translation>Could not read all the data from the detector.</translation>
    </message>
    <message>
        <source>Nie można obliczyć poziomu zabrudzenia: słowa kalibracyjne czujki UR i U0 są równe (pamięć kalibracyjna czujki może być skasowana). Odczytane słowa są pokazane w polach.</source>
        <translation>The contamination level cannot be computed: the detector&apos;s calibration words UR and U0 are equal (its calibration memory may have been erased). The words read are shown in the fields.</translation>
    </message>
    <message>
        <source>DONGLE USB</source>
        <translation>USB DONGLE</translation>
    </message>
    <message>
        <source>DONGLE KVR27 PODŁĄCZONY</source>
        <translation>KVR27 DONGLE CONNECTED</translation>
    </message>
    <message>
        <source>DONGLE KVR27 NIE PODŁĄCZONY</source>
        <translation>KVR27 DONGLE NOT CONNECTED</translation>
    </message>
    <message>
        <source>CZUJKA KVR27 PODŁĄCZONA</source>
        <translation>KVR27 DETECTOR CONNECTED</translation>
    </message>
    <message>
        <source>CZUJKA KVR27 NIE PODŁĄCZONA</source>
        <translation>KVR27 DETECTOR NOT CONNECTED</translation>
    </message>
    <message>
        <source>obecna</source>
        <translation>present</translation>
    </message>
    <message>
        <source>linia symulowana</source>
        <translation>simulated line</translation>
    </message>
    <message>
        <source>Porównanie z badaniem z %1, %2 dzień wcześniej.</source>
        <translation>Compared with the survey of %1, %2 day earlier.</translation>
    </message>
</context>
</TS>
