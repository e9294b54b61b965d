#!/usr/bin/env bash
# Writes the demo catalogue into this folder.
#
# The texts below are written in UTF-8 for easy editing; every catalogue file and
# document is stored as the shell reads it: code page 437 with CR LF line ends.
# Needs only bash, iconv and sed. Run it again after editing; the output is
# committed, so a fresh checkout does not need to run it.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")"

# stdin (UTF-8, LF) -> file $1 (CP437, CR LF). iconv stops on a character that
# code page 437 lacks, so a typo cannot slip in as a wrong byte.
dos_file() {
  local name=$1 tmp
  tmp=$(mktemp)
  iconv -f UTF-8 -t CP437 >"$tmp"
  sed 's/$/\r/' "$tmp" >"$name"
  rm -f "$tmp"
}

# stdin -> DOS program $1, byte by byte. Each line holds hexadecimal bytes, or
# starts with a double quote and holds a text written as it stands up to the line
# end; in a line of bytes a ";" starts a comment.
dos_program() {
  local line byte
  : >"$1"
  while IFS= read -r line; do
    if [[ $line == \"* ]]; then
      printf '%s' "${line#\"}" >>"$1"
      continue
    fi
    for byte in ${line%%;*}; do
      printf "\\x$byte" >>"$1"
    done
  done
}

# stdin -> executable POSIX shell script $1 (LF line ends, which /bin/sh needs).
start_file() {
  cat >"$1"
  chmod 755 "$1"
}

# ---------------------------------------------------------------- global catalogue
dos_file GLOBAL.VEK <<'EOF'
001 Vekshell Demo Disk - choose a language / Sprache wählen
002 2
010 English texts
011 English
012 English: every program, notes page and message in English.
013 Written for the demo disk; texts by the documentation team.
014 ENGLISH.SEC
015 ENGLISH.MSG
016 ENGLISH.PRG
020 Deutsche Texte
021 Deutsch
022 Deutsch: alle Programme, Hinweise und Meldungen auf Deutsch.
023 Für die Demo-Diskette geschrieben; Übersetzung vom Doku-Team.
024 DEUTSCH.SEC
025 DEUTSCH.MSG
026 DEUTSCH.PRG
EOF

# ---------------------------------------------------------------- English set
dos_file ENGLISH.MSG <<'EOF'
001 THE VEKSHELL DEMONSTRATION DISK
002 A menu shell for a small collection of programs
003 Demo catalogue - English
004 Release 1.0
005 Press any key to continue, or <ESC> to leave the shell.
006 Welcome
007 The introduction page cannot be found
008 in the section file of this catalogue set.
009 Notice
010 Yes
011 No
012 Select
013 Open
014 Quit
015 Choose a program and press <ENTER>,
016 or type its first letter to open it at once.
018 Press any key to continue.
020 to leave
022 Program:
026 Working path:
032 Press any key to start the program, or <ESC> to cancel.
033 Do you really want to quit the shell?
037 The serial port does not answer.
038 Check the cable and the device, then try again.
040 The program runs in the drive and directory below.
041 Change them if you like, then press <ENTER>; <ESC> cancels.
042 The directory must exist already: it is not created.
043 Names longer than eight characters are shortened.
045 The printer is not ready.
046 Sending the document to the port, please wait ...
048 Reading the text, please wait ...
049 One moment
050 Examining the target drive ...
051 There is not enough free space on the target drive.
052 Free some space or choose another drive.
053 The program's start file cannot be found.
054 The catalogue folder seems to be incomplete.
055 Starting the program ...
056 The target directory cannot be made current.
057 Check the drive and the directory name.
060 Vekshell demo disk - running the program.
061 The program works in the target directory you chose.
062 Whatever it writes appears below these lines.
063 When it has finished, press any key
064 to come back to the menu.
065 The program could not be started.
066 DOS programs need DOSBox installed and a display to show it on.
067 The target drive or directory cannot be searched.
068 Check that the directory exists, then try again.
070 The path must begin with a drive letter and a colon,
071 for example C:\DEMO\TARGET.
072 Program
073 Status
075 The menu windows cannot be opened.
076 There is not enough memory for the screen.
077 Press any key to leave the shell.
080 Read the notes
081 Print the document
082 Start the program
083 What's new
084 Move the bar with the arrow keys and
085 press <ENTER>, or type the first letter.
087 Notes
090 Keys:
091 <PgUp> previous page
092 <PgDn> next page
093 <ENTER>/<ESC>
095 The text or document asked for cannot be found.
096 Please check the files of this catalogue set.
097 The document cannot be opened for reading.
098 The upgrade page cannot be found
099 in the section file of this catalogue set.
101 LPT1 - printer port 1
102 LPT2 - printer port 2
103 LPT3 - printer port 3
104 COM1 - serial port 1
105 COM2 - serial port 2
110 Current port:
113 The document is sent byte for byte, unchanged.
114 A printer port must report that it is ready;
115 a serial port runs at 9600 baud, 8 bits,
116 no parity and one stop bit.
117 Ports are assigned with VEKSHELL_PORTS.
118 <ESC> returns to the actions menu.
119 General notes
120 Target:
121 Start a program
122 Target directory
123 What's new
124 Not available yet
EOF

dos_file ENGLISH.PRG <<'EOF'
001 5
010 Star Chart
011 Version 1.2
012 NEW
013 STARS.SH
014 [STARS]
015 STARS.TXT
018 C:\DEMO\TARGET
019 250000
020 Word Trainer
021 three languages
022 UPDATE
023 WORDS.SH
024 [WORDS]
025 WORDS.TXT
028 C:\DEMO\TARGET
029 120000
030 Ledger
031 household accounts
033 LEDGER.SH
034 [LEDGER]
035 LEDGER.TXT
038 C:\DEMO\TARGET
039 80000
040 Chess Tutor
041 coming soon
042 SOON
044 [CHESS]
045 CHESS.TXT
048 C:\DEMO\TARGET
049 0
050 DOS Greeting
051 a DOS program
052 DOSBOX
053 HELLO.COM
054 [HELLO]
055 HELLO.TXT
058 C:\DEMO\TARGET
059 10000
EOF

dos_file ENGLISH.SEC <<'EOF'
Section file of the English set. Lines outside a section are comments.

[INTRO]

  Welcome to the Vekshell demonstration disk.

  This disk holds five small programs. The main menu lists them;
  pick one with the arrow keys and <ENTER>, or type its first letter.

  For every program you can
    - read its notes,
    - print its document to a printer or serial port,
    - start it in a directory of your choice,
    - read what is new in this release.

  <ESC> in the main menu asks whether you want to leave.
[ENDE]

[ANOTE]

  General notes

  The demo disk comes in two languages. Every set of texts has its
  own messages, program list and notes pages; the programs are the same.

  All programs of this disk are harmless stand-ins: they print a few
  lines, show the directory they were started in and end at once.
[ENDE]

[STARS]

  Star Chart, version 1.2

  Star Chart draws the sky as seen from your town on any night of the
  year. In this demo it prints the directory it was started in and
  the files it finds there, then ends.

  Disk space needed: 250 000 bytes.
[ENDE]

[WORDS]

  Word Trainer - vocabulary in three languages

  Word Trainer asks you for words in English, German and French and
  keeps a list of the words you missed, so that they come back more
  often until you know them.

  How a lesson runs
  ─────────────────
   1. Choose the two languages of the lesson.
   2. Choose a word list: household, travel, office or your own.
   3. The trainer shows a word; type its translation and press <ENTER>.
   4. A right answer moves the word one box further; a wrong answer
      sends it back to the first box.
   5. A word that reaches the fifth box counts as learnt.

  Your own word lists
  ───────────────────
  A word list is a plain text file with one pair of words a line,
  the two words separated by an equals sign:

      table = Tisch
      chair = Stuhl

  Put the file into the program's directory and it appears in the
  list of step 2 the next time the trainer starts.

  This is the second page of the notes. It shows that a notes page
  longer than the screen is read page by page: <PgUp> goes back to
  the first page, <PgDn> would go on if there were more.

  Disk space needed: 120 000 bytes.
[ENDE]

[LEDGER]

  Ledger - household accounts

  Ledger keeps a book of what comes in and what goes out, month by
  month, and prints a summary for each year.

  In this demo it prints the directory it was started in and ends.

  Disk space needed: 80 000 bytes.
[ENDE]

[CHESS]

  Chess Tutor

  Chess Tutor teaches the game from the moves of the pieces to the
  first openings, with a board on the screen and exercises after
  every lesson.

  It is not on this disk yet: the start action explains why.
[ENDE]

[HELLO]

  DOS Greeting

  A real DOS program: HELLO.COM runs in DOSBox with the drives of the
  shell. It greets you in the DOSBox window, writes the file HELLO.LOG
  into the directory it was started in, waits two seconds and ends.

  Where DOSBox is not installed, its start reports that the program
  could not be started.
[ENDE]

[STOP[CHESS]

  Chess Tutor is not available yet.

  The program is still being written and will come with the next
  release of the demo disk. Its notes and its document are here
  already, so you can read and print them.
[ENDE]

[UPGRADE]

  What is new in release 1.0

  - Two languages: English and German, chosen when the shell starts.
  - Star Chart 1.2 knows the planets' positions up to the year 2050.
  - Word Trainer reads word lists of your own.
  - Ledger is new on this disk.

  To upgrade, copy the new disk over the old one; your own files in
  the target directories are kept.
[ENDE]
EOF

# ---------------------------------------------------------------- German set
dos_file DEUTSCH.MSG <<'EOF'
001 DIE VEKSHELL-DEMONSTRATIONSDISKETTE
002 Eine Menüoberfläche für eine kleine Programmsammlung
003 Demo-Katalog - Deutsch
004 Ausgabe 1.0
005 Bitte eine Taste drücken, oder <ESC> zum Beenden.
006 Willkommen
007 Die Einführungsseite wurde nicht gefunden
008 in der Abschnittsdatei dieses Katalogs.
009 Hinweis
010 Ja
011 Nein
012 Wahl
013 Öffnen
014 Ende
015 Programm mit den Pfeiltasten wählen,
016 dann <ENTER> drücken oder Buchstaben tippen.
018 Weiter mit beliebiger Taste.
020 beendet
022 Programm:
026 Ausführen in:
032 Eine Taste startet das Programm, <ESC> bricht ab.
033 Möchten Sie die Oberfläche wirklich verlassen?
037 Die serielle Schnittstelle antwortet nicht.
038 Bitte Kabel und Gerät prüfen und es erneut versuchen.
040 Das Programm läuft im unten genannten Laufwerk und Verzeichnis.
041 Ändern Sie beides nach Wunsch und drücken Sie <ENTER>; <ESC> bricht ab.
042 Das Verzeichnis muss bereits bestehen; es wird nicht angelegt.
043 Namen über acht Zeichen werden gekürzt.
045 Der Drucker ist nicht bereit.
046 Das Dokument wird ausgegeben, bitte warten ...
048 Der Text wird gelesen, bitte warten ...
049 Einen Moment
050 Das Ziellaufwerk wird geprüft ...
051 Auf dem Ziellaufwerk ist nicht genug Platz frei.
052 Bitte Platz schaffen oder ein anderes Laufwerk wählen.
053 Die Startdatei des Programms wurde nicht gefunden.
054 Das Katalogverzeichnis scheint unvollständig zu sein.
055 Das Programm wird gestartet ...
056 Das Zielverzeichnis kann nicht gewählt werden.
057 Bitte Laufwerk und Verzeichnisnamen prüfen.
060 Vekshell-Demodiskette - das Programm läuft.
061 Es arbeitet im gewählten Zielverzeichnis.
062 Seine Ausgaben erscheinen unter diesen Zeilen.
063 Wenn es beendet ist, drücken Sie eine Taste,
064 um zum Menü zurückzukehren.
065 Das Programm konnte nicht gestartet werden.
066 DOS-Programme brauchen ein installiertes DOSBox und eine Anzeige.
067 Ziellaufwerk oder -verzeichnis können nicht gelesen werden.
068 Bitte prüfen, ob das Verzeichnis besteht.
070 Der Pfad muss mit Laufwerksbuchstabe und Doppelpunkt beginnen,
071 zum Beispiel C:\DEMO\TARGET.
072 Programm
073 Stand
075 Die Menüfenster können nicht geöffnet werden.
076 Für die Bildschirmanzeige fehlt Speicher.
077 Eine Taste beendet die Oberfläche.
080 Hinweise lesen
081 Dokument drucken
082 Start des Programms
083 Was ist neu?
084 Balken mit den Pfeiltasten bewegen und
085 <ENTER> drücken oder Buchstaben tippen.
087 Hinweise
090 Tasten:
091 <PgUp> zurück
092 <PgDn> weiter
093 <ENTER>/<ESC>
095 Der gewünschte Text oder das Dokument fehlt.
096 Bitte die Dateien dieses Katalogs prüfen.
097 Das Dokument kann nicht gelesen werden.
098 Die Seite mit den Neuerungen fehlt
099 in der Abschnittsdatei dieses Katalogs.
101 LPT1 - Druckerport 1
102 LPT2 - Druckerport 2
103 LPT3 - Druckerport 3
104 COM1 - Serienport 1
105 COM2 - Serienport 2
110 Aktueller Anschluss:
113 Das Dokument wird Byte für Byte unverändert gesendet.
114 Ein Druckerport muss Bereitschaft melden;
115 ein Serienport läuft mit 9600 Baud, 8 Bit,
116 ohne Parität, mit einem Stoppbit.
117 Anschlüsse legt VEKSHELL_PORTS fest.
118 <ESC> führt zum Aktionsmenü zurück.
119 Allgemeine Hinweise
120 Ziel:
121 Programm starten
122 Zielverzeichnis
123 Was ist neu?
124 Noch nicht erhältlich
125 DOS-Programme brauchen DOSBox mit Anzeige: Desktop, ssh -X oder SDL_VIDEODRIVER
126 DOS-Programme brauchen DOSBox mit Anzeige: die genannte Anzeige antwortet nicht
127 DOSBox zeigt das Programm in einem eigenen Fenster; Strg-C hier beendet es
128 Das Terminal ist zu klein; Strg-C beendet
EOF

dos_file DEUTSCH.PRG <<'EOF'
001 5
010 Sternkarte
011 Version 1.2
012 NEU
013 STARS.SH
014 [STERNE]
015 STERNE.TXT
018 C:\DEMO\TARGET
019 250000
020 Vokabeltrainer
021 drei Sprachen
022 NEUFASSUNG
023 WORDS.SH
024 [VOKABELN]
025 VOKABELN.TXT
028 C:\DEMO\TARGET
029 120000
030 Haushaltsbuch
031 Ein- und Ausgaben
033 LEDGER.SH
034 [HAUSHALT]
035 HAUSHALT.TXT
038 C:\DEMO\TARGET
039 80000
040 Lernprogramm Schach
041 in Arbeit
042 BALD
044 [SCHACH]
045 SCHACH.TXT
048 C:\DEMO\TARGET
049 0
050 DOS-Gruß
051 ein DOS-Programm
052 DOSBOX
053 HELLO.COM
054 [HALLO]
055 HALLO.TXT
058 C:\DEMO\TARGET
059 10000
EOF

dos_file DEUTSCH.SEC <<'EOF'
Abschnittsdatei des deutschen Katalogs. Zeilen außerhalb eines Abschnitts
sind Kommentare.

[INTRO]

  Willkommen auf der Vekshell-Demonstrationsdiskette.

  Auf dieser Diskette sind fünf kleine Programme; das Hauptmenü
  zeigt sie an. Wählen Sie eines mit den Pfeiltasten und <ENTER>
  oder tippen Sie seinen Anfangsbuchstaben.

  Zu jedem Programm können Sie
    - die Hinweise lesen,
    - das Dokument auf Drucker oder serielle Schnittstelle ausgeben,
    - das Programm in einem Verzeichnis Ihrer Wahl starten,
    - lesen, was in dieser Ausgabe neu ist.

  <ESC> im Hauptmenü fragt, ob Sie die Oberfläche verlassen möchten.
[ENDE]

[ANOTE]

  Allgemeine Hinweise

  Die Demodiskette gibt es in zwei Sprachen. Jeder Katalog hat eigene
  Meldungen, eine eigene Programmliste und eigene Hinweisseiten; die
  Programme selbst sind dieselben.

  Alle Programme dieser Diskette sind harmlose Platzhalter: Sie geben
  einige Zeilen aus, zeigen ihr Startverzeichnis und enden sofort.
[ENDE]

[STERNE]

  Sternkarte, Version 1.2

  Die Sternkarte zeigt den Himmel über Ihrem Wohnort in jeder Nacht
  des Jahres. In dieser Demo gibt sie ihr Startverzeichnis und die
  Dateien darin aus und endet dann.

  Benötigter Platz: 250 000 Bytes.
[ENDE]

[VOKABELN]

  Vokabeltrainer - Wörter in drei Sprachen

  Der Vokabeltrainer fragt Wörter auf Englisch, Deutsch und
  Französisch ab und merkt sich die Fehler, damit diese Wörter
  häufiger wiederkommen, bis sie sitzen.

  So läuft eine Lektion
  ─────────────────────
   1. Wählen Sie die beiden Sprachen der Lektion.
   2. Wählen Sie eine Wortliste: Haushalt, Reise, Büro oder eigene.
   3. Der Trainer zeigt ein Wort; tippen Sie die Übersetzung und <ENTER>.
   4. Eine richtige Antwort schiebt das Wort ein Fach weiter, eine
      falsche schickt es ins erste Fach zurück.
   5. Ein Wort im fünften Fach gilt als gelernt.

  Eigene Wortlisten
  ─────────────────
  Eine Wortliste ist eine einfache Textdatei mit einem Wortpaar je
  Zeile, die beiden Wörter durch ein Gleichheitszeichen getrennt:

      Tisch = table
      Stuhl = chair

  Legen Sie die Datei ins Programmverzeichnis; beim nächsten Start
  erscheint sie in der Auswahl von Schritt 2.

  Dies ist die zweite Seite der Hinweise. Sie zeigt, dass längere
  Hinweise seitenweise gelesen werden: <PgUp> blättert zurück zur
  ersten Seite, <PgDn> ginge weiter, wenn es mehr gäbe.

  Benötigter Platz: 120 000 Bytes.
[ENDE]

[HAUSHALT]

  Haushaltsbuch - Einnahmen und Ausgaben

  Das Haushaltsbuch führt Monat für Monat Buch über Einnahmen und
  Ausgaben und druckt zu jedem Jahr eine Übersicht.

  In dieser Demo gibt es sein Startverzeichnis aus und endet.

  Benötigter Platz: 80 000 Bytes.
[ENDE]

[SCHACH]

  Lernprogramm Schach

  Das Lernprogramm Schach erklärt das Spiel von den Zügen der Figuren
  bis zu den ersten Eröffnungen, mit einem Brett am Bildschirm und
  Übungen nach jeder Lektion.

  Es ist noch nicht auf dieser Diskette: Der Start erklärt, warum.
[ENDE]

[HALLO]

  DOS-Gruß

  Ein echtes DOS-Programm: HELLO.COM läuft in DOSBox mit den
  Laufwerken der Oberfläche. Es grüßt im DOSBox-Fenster, schreibt die
  Datei HELLO.LOG in sein Startverzeichnis, wartet zwei Sekunden und
  endet.

  Ist DOSBox nicht installiert, meldet der Start, dass das Programm
  nicht gestartet werden konnte.
[ENDE]

[STOP[SCHACH]

  Das Lernprogramm Schach ist noch nicht erhältlich.

  Das Programm wird noch geschrieben und kommt mit der nächsten
  Ausgabe der Demodiskette. Hinweise und Dokument sind schon da;
  Sie können sie lesen und drucken.
[ENDE]

[UPGRADE]

  Neu in Ausgabe 1.0

  - Zwei Sprachen: Englisch und Deutsch, beim Start gewählt.
  - Die Sternkarte 1.2 kennt die Planetenbahnen bis zum Jahr 2050.
  - Der Vokabeltrainer liest eigene Wortlisten.
  - Das Haushaltsbuch ist neu auf der Diskette.

  Zum Aktualisieren kopieren Sie die neue Diskette über die alte;
  Ihre eigenen Dateien in den Zielverzeichnissen bleiben erhalten.
[ENDE]
EOF

# ---------------------------------------------------------------- start files
# Stand-ins for the programs: they show where they run and end at once.
start_file STARS.SH <<'EOF'
#!/bin/sh
echo "Star Chart 1.2 (demo stand-in)"
echo "Running in: $(pwd)"
echo "Files here:"
ls -A
echo "Star Chart has finished."
EOF

start_file WORDS.SH <<'EOF'
#!/bin/sh
echo "Word Trainer (demo stand-in)"
echo "Running in: $(pwd)"
echo "Lesson 1: table = Tisch ... well done."
echo "Word Trainer has finished."
EOF

start_file LEDGER.SH <<'EOF'
#!/bin/sh
echo "Ledger (demo stand-in)"
echo "Running in: $(pwd)"
echo "Balance for this year: 0.00"
echo "Ledger has finished."
EOF

# The one real DOS program: 8086 code loaded at 0100h, then its texts. It runs
# in DOSBox (where DOSBox is installed) and needs no keys.
dos_program HELLO.COM <<'EOF'
b4 09       ; 0100  mov  ah, 09h       ; DOS: show the text up to "$"
ba 3a 01    ; 0102  mov  dx, 013Ah     ; the greeting
cd 21       ; 0105  int  21h
b4 3c       ; 0107  mov  ah, 3Ch       ; DOS: create a file
31 c9       ; 0109  xor  cx, cx        ; with no attributes
ba 6c 01    ; 010B  mov  dx, 016Ch     ; named HELLO.LOG
cd 21       ; 010E  int  21h
72 10       ; 0110  jc   0122h         ; not created: on to the pause
89 c3       ; 0112  mov  bx, ax        ; the file handle
b4 40       ; 0114  mov  ah, 40h       ; DOS: write
b9 15 00    ; 0116  mov  cx, 21        ; 21 bytes
ba 76 01    ; 0119  mov  dx, 0176h     ; of the log line
cd 21       ; 011C  int  21h
b4 3e       ; 011E  mov  ah, 3Eh       ; DOS: close the file
cd 21       ; 0120  int  21h
b4 00       ; 0122  mov  ah, 00h       ; BIOS: clock ticks (18.2 a second)
cd 1a       ; 0124  int  1Ah           ;   in CX:DX
89 d3       ; 0126  mov  bx, dx        ; the start
fb          ; 0128  sti
f4          ; 0129  hlt                ; sleep until the next tick
b4 00       ; 012A  mov  ah, 00h
cd 1a       ; 012C  int  1Ah
29 da       ; 012E  sub  dx, bx        ; ticks since the start
83 fa 24    ; 0130  cmp  dx, 36        ; two seconds yet?
72 f4       ; 0133  jb   0129h
b8 00 4c    ; 0135  mov  ax, 4C00h     ; DOS: end with exit code 0
cd 21       ; 0138  int  21h
"Hello from DOS: HELLO.COM is running in DOSBox.
0d 0a 24    ; 013A  the greeting (above), CR LF and "$"
"HELLO.LOG
00          ; 016C  the file name (above), ended by a zero byte
"HELLO.COM was here.
0d 0a       ; 0176  the log line (above) and CR LF
EOF

# The DOS Greeting's own DOSBox settings, merged over the shell's own (a DOSBOX.DBX
# beside GLOBAL.VEK would hold settings for every DOS program). Both settings here
# change nothing; they show the form.
dos_file HELLO.DBX <<'EOF'
# DOSBox settings for HELLO.COM alone. A game that runs too fast would take
# cycles=3000; a CD title its image: imgmount D C:\CDROM\GAME.ISO -t iso
[cpu]
cycles=auto

[autoexec]
rem Commands here run after the shell's drives are mounted.
EOF

# ---------------------------------------------------------------- documents
# Printable as they are: CR LF lines, a form feed to end the page.
document() {
  { cat; printf '\f\n'; } | dos_file "$1"
}

document STARS.TXT <<'EOF'
STAR CHART 1.2 - QUICK REFERENCE

Arrow keys   move the view
+ and -      zoom in and out
D            set the date and time
P            show or hide the planets
<ESC>        leave the program

Disk space needed: 250 000 bytes.
EOF

document WORDS.TXT <<'EOF'
WORD TRAINER - QUICK REFERENCE

Lessons move every word through five boxes: a right answer moves it
one box on, a wrong one sends it back to the first box.

Own word lists: one pair a line, "word = translation".

Disk space needed: 120 000 bytes.
EOF

document LEDGER.TXT <<'EOF'
LEDGER - QUICK REFERENCE

N   new entry         E   edit entry
Y   yearly summary    P   print the month
<ESC>  leave the program

Disk space needed: 80 000 bytes.
EOF

document CHESS.TXT <<'EOF'
CHESS TUTOR - PREVIEW

Chess Tutor comes with the next release of the demo disk.
Lessons: the pieces, checkmate, the first openings.
EOF

document HELLO.TXT <<'EOF'
DOS GREETING - QUICK REFERENCE

HELLO.COM is a DOS program of 139 bytes. It runs in DOSBox, shows
a greeting, writes HELLO.LOG into its directory and ends after two
seconds. It needs no keys.
EOF

document STERNE.TXT <<'EOF'
STERNKARTE 1.2 - KURZÜBERSICHT

Pfeiltasten  Blick bewegen
+ und -      vergrößern und verkleinern
D            Datum und Uhrzeit setzen
P            Planeten zeigen oder verbergen
<ESC>        Programm beenden

Benötigter Platz: 250 000 Bytes.
EOF

document VOKABELN.TXT <<'EOF'
VOKABELTRAINER - KURZÜBERSICHT

Jedes Wort wandert durch fünf Fächer: Eine richtige Antwort schiebt
es ein Fach weiter, eine falsche zurück ins erste Fach.

Eigene Wortlisten: ein Paar je Zeile, "Wort = Übersetzung".

Benötigter Platz: 120 000 Bytes.
EOF

document HAUSHALT.TXT <<'EOF'
HAUSHALTSBUCH - KURZÜBERSICHT

N   neuer Eintrag     E   Eintrag ändern
J   Jahresübersicht   D   Monat drucken
<ESC>  Programm beenden

Benötigter Platz: 80 000 Bytes.
EOF

document HALLO.TXT <<'EOF'
DOS-GRUSS - KURZÜBERSICHT

HELLO.COM ist ein DOS-Programm von 139 Bytes. Es läuft in DOSBox,
zeigt einen Gruß, schreibt HELLO.LOG in sein Verzeichnis und endet
nach zwei Sekunden. Tasten braucht es keine.
EOF

document SCHACH.TXT <<'EOF'
LERNPROGRAMM SCHACH - VORSCHAU

Das Lernprogramm Schach kommt mit der nächsten Ausgabe der Demodiskette.
Lektionen: die Figuren, das Matt, die ersten Eröffnungen.
EOF

# ---------------------------------------------------------------- target folder
# C: is this folder when VEKSHELL_DRIVES is unset, so C:\DEMO\TARGET is here.
mkdir -p DEMO/TARGET
: >DEMO/TARGET/.keep

echo "Demo catalogue written to $(pwd)"
