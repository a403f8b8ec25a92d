#!/usr/bin/env python3
"""Writes the interface language files en.xml and de.xml of appdata/data/UILanguages.

The texts live here, side by side, so that both languages always carry every key.
Run it after changing a text; the generated files are committed.
"""
import os
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "UILanguages")

CONSTANTS = {
    "CONST_ACTION_FSCommand": (
        "Show thumbnails,Show bookmarks,Search,Show table of contents,Show bookcase,Share,About,Print,Exit,"
        "Play slideshow,Select text,Draw,Full screen,Sound on/off,Download,Zoom in,Zoom out,Next page,"
        "Previous page,First page,Last page,Go to page",
        "Miniaturen zeigen,Lesezeichen zeigen,Suchen,Inhaltsverzeichnis zeigen,Bücherregal zeigen,Teilen,Info,Drucken,Beenden,"
        "Diashow abspielen,Text auswählen,Zeichnen,Vollbild,Ton ein/aus,Herunterladen,Vergrößern,Verkleinern,Nächste Seite,"
        "Vorige Seite,Erste Seite,Letzte Seite,Gehe zu Seite"),
    "CONST_PE_EMPTY_GAL": ("Please add at least one picture to the gallery.", "Bitte fügen Sie der Galerie mindestens ein Bild hinzu."),
    "CONST_PE_EMPTY_IMG": ("Please choose a picture.", "Bitte wählen Sie ein Bild."),
    "CONST_PE_EMPTY_OLMEDIA": ("Please enter the address of the online media.", "Bitte geben Sie die Adresse des Online-Mediums ein."),
    "CONST_PE_EMPTY_OLMUSIC": ("Please enter the address of the online music.", "Bitte geben Sie die Adresse der Online-Musik ein."),
    "CONST_PE_ERROROL_IMG": ("This address does not point to a supported file. An address of this kind looks like:",
                             "Diese Adresse verweist auf keine unterstützte Datei. Eine Adresse dieser Art sieht so aus:"),
    "CONST_PE_ERROR_IMG": ("The chosen file does not exist.", "Die gewählte Datei existiert nicht."),
    "CONST_PE_ERROR_OLMEDIA": ("The online media could not be found. Please check the address.",
                               "Das Online-Medium wurde nicht gefunden. Bitte prüfen Sie die Adresse."),
    "CONST_PE_PAGEPROP_POS": ("Left top,Left middle,Left bottom,Center top,Center middle,Center bottom,Right top,Right middle,Right bottom",
                              "Links oben,Links Mitte,Links unten,Mitte oben,Mitte,Mitte unten,Rechts oben,Rechts Mitte,Rechts unten"),
    "LANG_ADD_FILE": ("Adding file: ", "Datei wird hinzugefügt: "),
    "LANG_BKMARK_DEF": ("New bookmark", "Neues Lesezeichen"),
    "LANG_RESOURCES_OFFERED": ("Resources offered: %1", "Angebotene Ressourcen: %1"),
    "LANG_BOOKCASE_EMPTY": ("Saved projects stand here. Start with \"New Project\".",
                            "Hier stehen die gespeicherten Projekte. Beginnen Sie mit „Neues Projekt“."),
    "LANG_BUTREE_ERROR": ("The folder list could not be read completely.", "Die Ordnerliste konnte nicht vollständig gelesen werden."),
    "LANG_CATADEL_ERROR": ("The category \"all\" cannot be deleted.", "Die Kategorie \"all\" kann nicht gelöscht werden."),
    "LANG_CATA_BLANK": ("The category name is empty or exists already.", "Der Kategoriename ist leer oder existiert bereits."),
    "LANG_CLEAR_PROJECT": ("Delete all shown books and their folders?", "Alle angezeigten Bücher und ihre Ordner löschen?"),
    "LANG_CONVERT_FILE": ("Converting file: ", "Datei wird umgewandelt: "),
    "LANG_DELENG_ERROR": ("English is the base language and cannot be deleted.", "Englisch ist die Grundsprache und kann nicht gelöscht werden."),
    "LANG_DELETE_CATA": ("Delete the selected category?", "Die gewählte Kategorie löschen?"),
    # Template downloads and the update check.
    "LANG_DL_RESOURCE": ("Resource", "Ressource"),
    "LANG_DL_DOWNLOAD": ("Download", "Herunterladen"),
    "LANG_DL_SETUP": ("Setup", "Installieren"),
    "LANG_DL_INSTALLED": ("Installed", "Installiert"),
    "LANG_DL_INSTALL_DONE": ("%1 is installed: its templates are in the template gallery now.",
                             "%1 ist installiert: Die Vorlagen stehen jetzt in der Vorlagengalerie."),
    "LANG_DL_VERSION": ("Version", "Version"),
    "LANG_UPDATE_NO_ADDRESS": ("No address of an update list is set (UpdateListUrl in config.cfg).",
                               "Es ist keine Adresse einer Update-Liste eingestellt (UpdateListUrl in config.cfg)."),
    "LANG_UPDATE_FAILED": ("The update list could not be read: %1", "Die Update-Liste konnte nicht gelesen werden: %1"),
    "LANG_UPDATE_NEWER": ("Version %1 is available. This is version %2.", "Version %1 ist verfügbar. Dies ist Version %2."),
    "LANG_UPDATE_NEWEST": ("This is the newest version (%1).", "Dies ist die neueste Version (%1)."),
    "LANG_DELETE_PROJECT": ("Delete this book and its folder? ", "Dieses Buch und seinen Ordner löschen? "),
    "LANG_ERROR_PDF": ("The document could not be converted to PDF.", "Das Dokument konnte nicht in PDF umgewandelt werden."),
    "LANG_ERROR_PORT": ("The local web server for the preview could not be started.", "Der lokale Webserver für die Vorschau konnte nicht gestartet werden."),
    "LANG_FLAG_EXIST": ("The flag %s exists already. Replace it?", "Die Flagge %s existiert bereits. Ersetzen?"),
    "LANG_FORMAT_LIST_ERROR": ("The list of video formats (Format.dat) could not be read.",
                               "Die Liste der Videoformate (Format.dat) konnte nicht gelesen werden."),
    "LANG_FTP_PLAIN": ("This server offers no encrypted connection: your password and the files would travel in the clear. Connect anyway?",
                       "Dieser Server bietet keine verschlüsselte Verbindung: Ihr Passwort und die Dateien würden unverschlüsselt übertragen. Trotzdem verbinden?"),
    "LANG_FTP_PORT": ("Please enter a port number from 1 to 65535.", "Bitte geben Sie eine Portnummer von 1 bis 65535 ein."),
    "LANG_FTP_UPLOAD_ERROR": ("The upload did not finish. Click \"Upload\" to send what is still missing.",
                              "Das Hochladen wurde nicht beendet. Klicken Sie auf \"Hochladen\", um den Rest zu senden."),
    "LANG_INFO": ("Information", "Information"),
    "LANG_INPUT_INVALID": ("A project of this name exists already. Overwrite it?", "Ein Projekt dieses Namens existiert bereits. Überschreiben?"),
    "LANG_KEEP_ORIGINAL": ("Keep original", "Originalgröße"),
    "LANG_LANG_EXIST": ("The language %s exists already.", "Die Sprache %s existiert bereits."),
    "LANG_MORE_FILE": ("Please choose one PDF or Office document, or any number of pictures and SWF files.",
                       "Bitte wählen Sie ein PDF- oder Office-Dokument oder beliebig viele Bilder und SWF-Dateien."),
    "LANG_NOBOOK_SELECT": ("Please select a book in the bookcase first.", "Bitte wählen Sie zuerst ein Buch im Bücherregal."),
    "LANG_NO_LANG": ("Please choose at least one language.", "Bitte wählen Sie mindestens eine Sprache."),
    "LANG_NO_PAGE": ("The book has no pages yet.", "Das Buch hat noch keine Seiten."),
    "LANG_NO_PROJECT": ("The project file does not exist.", "Die Projektdatei existiert nicht."),
    "LANG_OPEN_PROJECT": ("Opening project: ", "Projekt wird geöffnet: "),
    "LANG_OPEN_ERROR": ("The project could not be opened.", "Das Projekt konnte nicht geöffnet werden."),
    "LANG_OUTPUT_DEF": ("MyBook", "MeinBuch"),
    "LANG_PREVIEW": ("Preparing the preview", "Vorschau wird vorbereitet"),
    "LANG_PROCESS_FILE": ("Importing: ", "Importieren: "),
    "LANG_PUBLISH_ERROR": ("The book could not be published.", "Das Buch konnte nicht veröffentlicht werden."),
    "LANG_PUBLISH_FILE": ("Publishing the book, please wait...", "Das Buch wird veröffentlicht, bitte warten..."),
    "LANG_RANG_ERROR": ("Invalid page range. Example: 1-5,8,11-13", "Ungültiger Seitenbereich. Beispiel: 1-5,8,11-13"),
    "LANG_RECOVERY_OFFER": ("Leafline Maker ended unexpectedly last time. A copy of the project \"%1\" was saved then. Open it now?",
                            "Leafline Maker wurde beim letzten Mal unerwartet beendet. Eine Kopie des Projekts „%1“ wurde dabei gesichert. Jetzt öffnen?"),
    "LANG_RESOLUTION_ERROR": ("Please input an appropriate resolution.\r\n(eg: 640x480.Both values must be multiples of 4 and range from 80x80 to 1920x1280)",
                              "Bitte geben Sie eine passende Auflösung ein.\r\n(z. B. 640x480. Beide Werte müssen Vielfache von 4 sein und zwischen 80x80 und 1920x1280 liegen)"),
    "LANG_SAVE_ERROR": ("The project could not be saved.", "Das Projekt konnte nicht gespeichert werden."),
    "LANG_SAVE_PROJECT": ("The project has changed. Save it?", "Das Projekt wurde geändert. Speichern?"),
    "LANG_SAVING_PROJECT": ("Saving project ", "Projekt wird gespeichert: "),
    "LANG_SELECT_DIR": ("Select a folder", "Ordner wählen"),
    # Pages, bookmarks and contents of the design page.
    "LANG_PAGE_DELETE": ("Delete page %1 from the book?", "Seite %1 aus dem Buch löschen?"),
    "LANG_PAGE_LAST": ("A book keeps at least one page: its last page cannot be deleted.",
                       "Ein Buch behält mindestens eine Seite: Seine letzte Seite kann nicht gelöscht werden."),
    "LANG_TOC_PAGE": ("\"%1\" is not a page number. Please enter a whole number.",
                      "„%1“ ist keine Seitenzahl. Bitte geben Sie eine ganze Zahl ein."),
    "LANG_TOC_COLUMNS": ("Title,Page", "Titel,Seite"),
    "LANG_BKMARK_COLUMNS": ("Title,Page,Color", "Titel,Seite,Farbe"),
    "LANG_COLOR_CUSTOM": ("Custom...", "Eigene..."),
    # The music dialog.
    "LANG_MUSIC_COLUMNS": ("Music File,TimeLength", "Musikdatei,Dauer"),
    "LANG_MUSIC_UNREADABLE": ("\"%1\" cannot be played: the file is missing or holds no sound. It stays in the list, marked grey.",
                              "„%1“ kann nicht abgespielt werden: Die Datei fehlt oder enthält keinen Ton. Sie bleibt grau markiert in der Liste."),
    # The background gallery.
    "LANG_BG_GALLERY": ("The background gallery cannot be read.", "Die Hintergrundgalerie kann nicht gelesen werden."),
    "LANG_USE_MOBILE": ("Also publish the HTML5 edition for phones and tablets?", "Auch die HTML5-Ausgabe für Telefone und Tablets veröffentlichen?"),
    "LANG_VALUE_BLANK": ("Please fill in user name, host and port.", "Bitte Benutzername, Server und Port ausfüllen."),
    "LANG_VALUE_INVALID": ("The connection or login was refused.", "Die Verbindung oder Anmeldung wurde abgelehnt."),
    "LANG_VIDEO_CAPTURE": ("Recording the pages...", "Seiten werden aufgenommen..."),
    "LANG_VIDEO_CONVERT": ("Converting the video...", "Video wird umgewandelt..."),
    "LANG_VIDEO_ENCODE": ("Encoding the video...", "Video wird kodiert..."),
    "LANG_WAIT": (", please wait...", ", bitte warten..."),
    "CONST_DAMAGED_USER_FILE": ("The file %1 is damaged. It was kept as %2 and the defaults are used.",
                                "Die Datei %1 ist beschädigt. Sie wurde als %2 aufbewahrt, es gelten die Voreinstellungen."),
    "CONST_IMPORT_NO_PAGES": ("No page of %1 could be imported.", "Keine Seite von %1 konnte importiert werden."),
    "CONST_IMPORT_PLACEHOLDER_PAGES": ("%1 pages of the document could not be drawn. They were imported as white pages.",
                                       "%1 Seiten des Dokuments konnten nicht gezeichnet werden. Sie wurden als weiße Seiten importiert."),
    "CONST_PDF_DAMAGED": ("The file %1 is damaged and cannot be read.", "Die Datei %1 ist beschädigt und kann nicht gelesen werden."),
    "CONST_PROJECT_OUTSIDE_REFERENCES": ("This project names %1 files outside its own folder. They were left out and not read.",
                                         "Dieses Projekt verweist auf %1 Dateien außerhalb seines eigenen Ordners. Sie wurden weggelassen und nicht gelesen."),
    # Book languages: the language windows and the "Languages" tab.
    "LANG_DELSHIPPED_ERROR": ("The language %s comes with the program and cannot be deleted.",
                              "Die Sprache %s gehört zum Programm und kann nicht gelöscht werden."),
    "LANG_LANG_CODE": ("\"%s\" is not a language code. Use letters, digits, \"-\" and \"_\" only.",
                       "„%s“ ist kein Sprachcode. Verwenden Sie nur Buchstaben, Ziffern, „-“ und „_“."),
    "LANG_FLAG_UNREADABLE": ("The picture %s cannot be read.", "Das Bild %s kann nicht gelesen werden."),
    "LANG_LANG_FAILED": ("The files of the language %s could not be written or deleted. The log names the file.",
                         "Die Dateien der Sprache %s konnten nicht geschrieben oder gelöscht werden. Das Protokoll nennt die Datei."),
    "LANG_LANG_MALFORMED": ("These language files cannot be read and were copied unchanged: %s",
                            "Diese Sprachdateien sind nicht lesbar und wurden unverändert kopiert: %s"),
    "LANG_LANGFILE_UNREADABLE": ("This file cannot be read and is left as it is.",
                                 "Diese Datei ist nicht lesbar und bleibt unverändert."),
    "CONST_LANG_COLUMNS": ("Language,Filename,Name,Text", "Sprache,Dateiname,Name,Text"),
    "CONST_LANG_GROUPS": ("Navigation bar,Book,Magazine,Bookcase,Bookmarks,Thumbnails,Draw,Table of contents,Print PDF,"
                          "Search,Print,Zoom,Slideshow,Password,Select",
                          "Navigationsleiste,Buch,Magazin,Bücherregal,Lesezeichen,Miniaturen,Zeichnen,Inhaltsverzeichnis,PDF drucken,"
                          "Suchen,Drucken,Zoom,Diashow,Passwort,Auswählen"),
    # Page editor window and its text dialog.
    "CONST_PE_PAGE": ("Page", "Seite"),
    "CONST_PE_TOTAL": ("total", "gesamt"),
    "CONST_PE_SHEETS": ("Insert,Dynamic TXT,TXT,Bubbles,Image,Gallery,Video,YouTube,Vimeo,Sound,SWF,Shape,Properties",
                        "Einfügen,Dynamischer Text,Text,Sprechblasen,Bild,Galerie,Video,YouTube,Vimeo,Ton,SWF,Form,Eigenschaften"),
    "CONST_PE_MODIFY_TXT": ("Modify TXT", "Text ändern"),
    "CONST_PE_ADD_IMAGE": ("Add image", "Bild hinzufügen"),
    "CONST_PE_ADD_SWF": ("Add SWF", "SWF hinzufügen"),
}

MENUS = {
    "MENU_FILE": ("&File", "&Datei"),
    "MENU_FILE_NEW": ("&New Project", "&Neues Projekt"),
    "MENU_FILE_NEWFILE": ("New from &File...", "Neu aus &Datei..."),
    "MENU_FILE_OPEN": ("&Open Project...", "Projekt ö&ffnen..."),
    "MENU_FILE_SAVE": ("&Save Project", "Projekt &speichern"),
    "MENU_FILE_SAVEAS": ("Save Project &As...", "Projekt speichern &unter..."),
    "MENU_FILE_CLOSE": ("&Close Project", "Projekt s&chließen"),
    "MENU_FILE_BATCH": ("&Batch Publish...", "&Stapelveröffentlichung..."),
    "MENU_FILE_BOOKCASE": ("Book&case", "Bücher&regal"),
    "MENU_FILE_PROJECTS": ("Recent &Projects", "Zuletzt geöffnete &Projekte"),
    "MENU_FILE_OUTPUTS": ("Recent O&utputs", "Zuletzt veröffentlichte &Bücher"),
    "MENU_FILE_EXIT": ("E&xit", "&Beenden"),
    "MENU_HELP": ("&Help", "&Hilfe"),
    "MENU_HELP_ABOUT": ("&About Leafline Maker", "Ü&ber Leafline Maker"),
    "MENU_HELP_CONTACT": ("&Contact Us", "&Kontakt"),
    "MENU_HELP_FAQ": ("&FAQ", "&Häufige Fragen"),
    "MENU_HELP_FEATURES": ("F&eatures", "&Funktionen"),
    "MENU_HELP_GUIDE": ("User &Guide", "&Handbuch"),
    "MENU_HELP_HOME": ("&Home Page", "&Startseite"),
    "MENU_HELP_UPDATE": ("Check for &Updates", "Nach &Aktualisierungen suchen"),
    "MENU_PB_EDIT": ("Edit", "Bearbeiten"),
    "MENU_PB_DEL": ("Delete", "Löschen"),
    "MENU_PM_BATCH": ("Batch Publish", "Stapelveröffentlichung"),
    "MENU_PM_VIDEO": ("Publish as Video", "Als Video veröffentlichen"),
    "MENU_TXTPROP_ALLFIRSTUC": ("Capitalize Each Word", "Jedes Wort Groß"),
    "MENU_TXTPROP_ALLLC": ("lower case", "kleinbuchstaben"),
    "MENU_TXTPROP_ALLUC": ("UPPER CASE", "GROSSBUCHSTABEN"),
    "MENU_TXTPROP_CHANGULC": ("tOGGLE cASE", "gROSS/kLEIN uMKEHREN"),
    "MENU_TXTPROP_COMPACT": ("Compact", "Kompakt"),
    "MENU_TXTPROP_DENSE": ("Dense", "Dicht"),
    "MENU_TXTPROP_FIRSTUC": ("Sentence case", "Satzanfang groß"),
    "MENU_TXTPROP_LOOSE": ("Loose", "Locker"),
    "MENU_TXTPROP_OTHERINTERVAL": ("Other Spacing...", "Anderer Abstand..."),
    "MENU_TXTPROP_REGULAR": ("Regular", "Normal"),
    "MENU_TXTPROP_SPARSE": ("Sparse", "Weit"),
}

PREVIEW_TIP = ("For best results, we recommend that you type the address above on your Phone's browser to preview, since that you cann't preview it on the computer without IE9.", "Am besten geben Sie die Adresse oben im Browser Ihres Tablets oder Telefons ein: so sehen Sie das Buch genau wie dort.")

# Windows: class name -> nested controls (name -> (caption_en, caption_de, hint_en, hint_de, children))
def c(en, de, hint_en="", hint_de="", children=None):
    return (en, de, hint_en, hint_de, children or {})

# Book languages: the language windows and the "Languages" tab of the design page.
LANGUAGES_TAB = c("Languages", "Sprachen", children={
    "lb_language": c("Book language", "Buchsprache"),
    "rbt_language": c("Language", "Sprache", "Choose the book's languages", "Die Sprachen des Buchs wählen"),
    "lb_font": c("Font", "Schrift"),
})
LANGUAGE_FORMS = {
    "TLanguageEditForm": c("Book Languages", "Buchsprachen", children={
        "rbt_add": c("Add", "Hinzufügen", "Add a new language", "Eine neue Sprache hinzufügen"),
        "rbt_del": c("Delete", "Löschen", "Delete a language you added", "Eine selbst hinzugefügte Sprache löschen"),
        "rbt_up": c("Up", "Nach oben"),
        "rbt_down": c("Down", "Nach unten"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Close", "Schließen"),
    }),
    "TAddLanguageForm": c("Add Language", "Sprache hinzufügen", children={
        "lb_lang": c("Language", "Sprache"),
        "lb_copyfrom": c("Copy from", "Kopieren von"),
        "lb_flag": c("Flag", "Flagge"),
        "BtnFlagView": c("Choose...", "Wählen...", "Choose the flag picture", "Das Flaggenbild wählen"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TFlagForm": c("Flag", "Flagge", children={
        "lb_filename": c("File", "Datei"),
        "BtnBrowse": c("...", "...", "Choose a picture", "Ein Bild wählen"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TLanguageForm": c("Multi-Language", "Mehrsprachig", children={
        "rbt_add": c("Add", "Hinzufügen", "Add a PDF in another language", "Ein PDF in einer weiteren Sprache hinzufügen"),
        "rbt_delete": c("Delete", "Löschen", "Remove the selected row", "Die gewählte Zeile entfernen"),
        "rbt_browse": c("...", "...", "Choose a PDF", "Ein PDF wählen"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
}

# The page editor's element sheets share their buttons.
LAYER_BUTTONS = {
    "lb_element": c("", ""),
    "rbt_front": c("Bring to front", "In den Vordergrund"),
    "rbt_back": c("Send to back", "In den Hintergrund"),
    "rbt_up": c("Move up layer", "Eine Ebene nach oben"),
    "rbt_down": c("Move down layer", "Eine Ebene nach unten"),
    "rbt_delete": c("Delete", "Löschen", "Delete the element", "Das Element löschen"),
}

FORMS = {
    "TProgressForm": c("Progress", "Fortschritt", children={
        "lb_title": c("Progress", "Fortschritt"),
        "rbt_cancel": c("Cancel", "Abbrechen", "Stop the running task", "Die laufende Aufgabe abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TAboutForm": c("About Leafline Maker", "Über Leafline Maker", children={
        "lb_description": c("Turn PDF files, Office documents and pictures into page-flip e-books.",
                            "Verwandelt PDF-Dateien, Office-Dokumente und Bilder in blätterbare E-Books."),
        "rbt_ok": c("OK", "OK"),
    }),
    "TImportForm": c("Import", "Importieren", children={
        "grp_source": c("Source file", "Quelldatei", children={
            "rbt_browser": c("Browser", "Durchsuchen", "Choose a PDF or Office document", "Ein PDF- oder Office-Dokument wählen"),
            "rbt_language": c("Multi-Language", "Mehrsprachig"),
        }),
        "grp_images": c("Image files", "Bilddateien", children={
            "rbt_add": c("+", "+", "Add pictures or SWF files", "Bilder oder SWF-Dateien hinzufügen"),
            "rbt_delete": c("", "", "Remove the selected file", "Die gewählte Datei entfernen"),
            "rbt_up": c("", "", "Move up", "Nach oben"),
            "rbt_down": c("", "", "Move down", "Nach unten"),
        }),
        "grp_range": c("Page Range", "Seitenbereich", children={
            "rrb_all": c("All Pages", "Alle Seiten"),
            "rrb_custom": c("Custom", "Auswahl"),
            "lb_range_example": c("e.g. 1,3,5-10", "z. B. 1,3,5-10"),
            "rck_quick": c("Import first 10 pages for quick preview", "Zuerst 10 Seiten für eine schnelle Vorschau importieren"),
        }),
        "grp_quality": c("Page Quality", "Seitenqualität", children={
            "lb_low": c("Low", "Niedrig"),
            "lb_high": c("High", "Hoch"),
        }),
        "grp_size": c("Book Size", "Buchgröße", children={
            "rbt_advance": c("Advanced", "Erweitert", "Cover and pages in different sizes", "Umschlag und Seiten in verschiedenen Größen"),
        }),
        "grp_preview": c("Page Preview", "Seitenvorschau", children={
            "lb_loading": c("Loading", "Wird geladen"),
            "lb_page_caption": c("Page", "Seite"),
        }),
        "rbt_ok": c("Start", "Start"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
    }),
    "TPasswordForm": c("Password", "Passwort", children={
        "lb_password": c("Password", "Passwort"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
    }),
    "TSizeAdvanceForm": c("Advanced", "Erweitert", children={
        "grp_cover": c("Cover Size", "Umschlaggröße"),
        "grp_pages": c("Pages Size", "Seitengröße"),
        "rck_same": c("Cover and the pages have same size", "Umschlag und Seiten haben dieselbe Größe"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
    }),
    # Publishing and bookcase dialogs.
    "TPublishForm": c("Publish", "Veröffentlichen", children={
        "rgb_format": c("Format", "Format", children={
            "rrb_html": c("HTML(Based Flash)", "HTML (Flash-basiert)"),
            "rrb_mobile": c("Mobile(Based HTML5)", "Mobil (HTML5-basiert)"),
            "rrb_swf": c("Standalone SWF", "Eigenständige SWF"),
            "rrb_exe": c("EXE", "EXE"),
            "rrb_app": c("APP", "APP"),
            "rrb_saver": c("Screen Saver", "Bildschirmschoner"),
            "rrb_linux": c("Linux", "Linux"),
            "rck_support": c("Make this magazine support mobile device", "Dieses Magazin auch für Mobilgeräte ausgeben"),
            "rbt_advance": c("Advanced", "Erweitert", "Title, keywords, description and script of the HTML page",
                             "Titel, Stichwörter, Beschreibung und Skript der HTML-Seite"),
        }),
        "rgb_video": c("Video Options", "Videooptionen", children={
            "lb_format": c("Format", "Format"),
            "rbt_format": c("...", "...", "Choose the video format", "Videoformat wählen"),
            "lb_resolution": c("Resolution", "Auflösung"),
        }),
        "grp_files": c("Source Files", "Quelldateien", children={
            "rbt_add": c("Add", "Hinzufügen", "Add PDF, Office, picture or SWF files", "PDF-, Office-, Bild- oder SWF-Dateien hinzufügen"),
            "rbt_delete": c("Delete", "Löschen", "Remove the selected files from the list", "Die gewählten Dateien aus der Liste entfernen"),
        }),
        "grp_output": c("Output", "Ausgabe", children={
            "lb_path": c("File Path", "Dateipfad"),
            "rbt_path": c("...", "...", "Choose the output folder", "Den Ausgabeordner wählen"),
            "lb_name": c("Folder Name", "Ordnername"),
            "rck_compress": c("Compressed to ZIP", "Als ZIP komprimieren"),
            "rck_upload": c("Upload to FTP", "Per FTP hochladen"),
            "rck_delete": c("Delete local copy after uploading", "Lokale Kopie nach dem Hochladen löschen"),
        }),
        "lb_link1": c("Which format is suitable for me?", "Welches Format passt zu mir?"),
        "rbt_ok": c("Start", "Start"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TformatFrm": c("Video Format", "Videoformat", children={
        "lvFormat": c("", "", "Click a format to choose it", "Klicken Sie auf ein Format, um es zu wählen"),
    }),
    "THtmlAdvanceForm": c("HTML Advanced Settings", "Erweiterte HTML-Einstellungen", children={
        "rgb_html": c("HTML Setting", "HTML-Einstellung", children={
            "lb_title_caption": c("Title", "Titel"),
            "lb_keywords": c("Keywords", "Stichwörter"),
            "lb_description": c("Description", "Beschreibung"),
            "lb_script": c("Script", "Skript"),
            "rmm_script": c("", "", "Placed into the HTML page of the book", "Wird in die HTML-Seite des Buchs eingefügt"),
        }),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TFtpLoginForm": c("FTP Login on", "FTP-Anmeldung bei", children={
        "lb_url": c("FTP Server Path", "FTP-Server"),
        "lb_port": c("Port", "Port"),
        "lb_name": c("Username", "Benutzername"),
        "lb_password": c("Password", "Passwort"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TFTPForm": c("Upload to FTP server", "Auf FTP-Server hochladen", children={
        "lb_directory": c("Directory", "Verzeichnis"),
        "rbt_go": c("", "", "List the server's folders again", "Die Ordner des Servers neu lesen"),
        "lb_view": c("Server folders", "Ordner auf dem Server"),
        "rpb_view": c("", "", "Progress of the upload", "Fortschritt des Hochladens"),
        "rbt_ok": c("Upload", "Hochladen"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TBookCaseForm": c("Bookcase", "Bücherregal", children={
        "rbt_add": c("Add", "Hinzufügen", "Add a book to the bookcase", "Ein Buch zum Bücherregal hinzufügen"),
        "rbt_delete": c("Delete", "Löschen", "Remove the selected book", "Das gewählte Buch entfernen"),
        "rbt_up": c("Up", "Nach oben", "Move the selected book up", "Das gewählte Buch nach oben schieben"),
        "rbt_down": c("Down", "Nach unten", "Move the selected book down", "Das gewählte Buch nach unten schieben"),
        "rlv_view": c("", "", "Double-click a book to edit it", "Doppelklick auf ein Buch bearbeitet es"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TAddBookCaseForm": c("Bookcase Item", "Bücherregal-Eintrag", children={
        "lb_website": c("Website", "Webadresse"),
        "lb_booktitle": c("Title", "Titel"),
        "lb_target": c("Target", "Ziel"),
        "rgb_thumbnail": c("Thumbnail", "Miniatur", children={
            "rrb_local": c("Local", "Lokal"),
            "rrb_url": c("URL", "URL"),
            "rbt_local": c("...", "...", "Choose a picture", "Ein Bild wählen"),
        }),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TAddCataForm": c("Add Category", "Kategorie hinzufügen", children={
        "lb_cata": c("Category", "Kategorie"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    # End of the publishing and bookcase dialogs.
    "TPreviewForm": c("Preview", "Vorschau", children={
        "rbt_html": c("HTML(Flash Based)", "HTML (Flash-basiert)"),
        "rbt_pad": c("Pad(HTML5 Based)", "Tablet (HTML5-basiert)"),
        "rbt_phone": c("Phone(HTML5 Based)", "Telefon (HTML5-basiert)"),
        "lb_url_pad": c("URL", "URL"),
        "lb_url_phone": c("URL", "URL"),
        "lb_tips_pad": c("Tips:", "Tipps:"),
        "lb_tips_phone": c("Tips:", "Tipps:"),
        "lb_tip_pad": c(PREVIEW_TIP[0], PREVIEW_TIP[1]),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
        "lb_tip_phone": c(PREVIEW_TIP[0], PREVIEW_TIP[1]),
    }),
    # Template downloads.
    "TDownloadForm": c("Template Downloads", "Vorlagen herunterladen", children={
        "lb_resource": c("Resources", "Ressourcen"),
        "lb_view": c("Description", "Beschreibung"),
        "rbt_cancel": c("Close", "Schließen"),
        "rbt_close": c("", "", "Close", "Schließen"),
    }),
    # The main window: welcome page, project manager and design page, nested as the window is.
    "TMainForm": c("Qelvar Leafline Maker4", "Qelvar Leafline Maker4", children={
        "tsWelcome": c("", "", children={
            "lb_welcome": c("Leafline Maker", "Leafline Maker"),
            "lb_welcome_hint": c("Turn PDF files, Office documents and pictures into page-flip e-books.",
                                 "Aus PDF-Dateien, Office-Dokumenten und Bildern werden E-Books zum Blättern."),
            "grp_start": c("Start", "Beginnen", children={
                "rbt_newproject": c("New Project", "Neues Projekt"),
                "rbt_newdemo": c("View Demo", "Beispiel ansehen"),
                "rbt_openfile": c("Open From File", "Datei öffnen"),
                "rbt_openbook": c("Batch Publish", "Stapelveröffentlichung"),
                "rbt_download": c("Template Downloads", "Vorlagen herunterladen"),
                "rbt_num": c("", "", "Resources offered for download", "Zum Herunterladen angebotene Ressourcen"),
            }),
            "grp_recent": c("Recent Projects", "Zuletzt geöffnete Projekte"),
            "grp_tutorials": c("Tutorials", "Anleitungen", children={
                "rbt_refresh_tutor": c("Refresh", "Aktualisieren"),
            }),
            "grp_manager": c("Project Manager", "Projektverwaltung", children={
                "rbt_view_project": c("Projects", "Projekte"),
                "rbt_view_published": c("Published", "Veröffentlicht"),
                # Bookcase view kinds of the books that come with the program and of downloaded ones
                "rbt_view_buildin": c("Built-in", "Mitgeliefert"),
                "rbt_view_online": c("Online", "Online"),
                "lb_cata": c("Category:", "Kategorie:"),
                "rbt_add_Cata": c("", "", "Add a category", "Eine Kategorie hinzufügen"),
                "rbt_delete_Cata": c("", "", "Delete the category", "Die Kategorie löschen"),
                "rbt_back": c("Back", "Zurück"),
                "rbt_delete_project": c("Delete", "Löschen"),
                "rbt_delete_all": c("Delete All", "Alle löschen"),
                "rbt_new_from": c("New From Select", "Neu aus Auswahl"),
                "rbt_edit_project": c("Edit", "Bearbeiten"),
                "rbt_preview_project": c("Preview", "Vorschau"),
            }),
        }),
        "tsDesign": c("", "", children={
            "pnl_toolbar": c("", "", children={
                "rbt_new": c("New", "Neu"),
                "rbt_open": c("Open", "Öffnen"),
                "rbt_save": c("Save", "Speichern"),
                "rbt_publish": c("Publish", "Veröffentlichen"),
                "rbt_down": c("", "", "More ways to publish", "Weitere Arten zu veröffentlichen"),
                "rbt_closeproject": c("Close Project", "Projekt schließen"),
                "rbt_editpage": c("Edit Page", "Seite bearbeiten"),
                "rbt_preview": c("Preview", "Vorschau"),
            }),
            "pc_settings": c("", "", children={
                "ts_template": c("Template", "Vorlage", children={
                    "lb_hint": c("Templates appear here.", "Hier erscheinen die Vorlagen."),
                }),
                "ts_settings": c("Settings", "Einstellungen", children={
                    "lb_hint": c("Book settings appear here.", "Hier erscheinen die Einstellungen des Buchs."),
                }),
                "ts_languages": LANGUAGES_TAB,
                "ts_layout": c("Layout", "Layout", children={
                    "lb_hint": c("Layout settings appear here.", "Hier erscheinen die Layout-Einstellungen."),
                }),
            }),
            # Pages, bookmarks and contents of the design page.
            "pnl_pages_side": c("", "", children={
                "pnl_design_right": c("", "", children={
                    "rbt_page": c("Page", "Seiten", "Show the pages", "Die Seiten zeigen"),
                    "rbt_bookmark": c("Bookmarks", "Lesezeichen", "Show the bookmarks", "Die Lesezeichen zeigen"),
                    "rbt_content": c("Contents", "Inhalt", "Show the table of contents", "Das Inhaltsverzeichnis zeigen"),
                    "rpc_design_right": c("", "", children={
                        "tsPages": c("", "", children={
                            "imv_display": c("", "", "Drag a page to move it", "Ziehen Sie eine Seite, um sie zu verschieben"),
                            "lb_zoom": c("&Zoom", "&Zoom"),
                            "rtb_display": c("", "", "Size of the thumbnails", "Größe der Miniaturen"),
                            "rbt_add": c("Add", "Hinzufügen", "Add pages from other documents", "Seiten aus anderen Dokumenten hinzufügen"),
                            "rbt_del": c("Delete", "Löschen", "Delete the selected page", "Die gewählte Seite löschen"),
                        }),
                        "tsBookmark": c("", "", children={
                            "pnl_bookmark": c("", "", children={
                                "rbt_add_bookmark": c("Add", "Hinzufügen", "Add a bookmark", "Ein Lesezeichen hinzufügen"),
                                "rbt_insert_bookmark": c("Insert", "Einfügen", "Insert a bookmark after the selected one",
                                                         "Ein Lesezeichen nach dem gewählten einfügen"),
                                "rbt_delete_bookmark": c("Delete", "Löschen", "Delete the selected bookmark", "Das gewählte Lesezeichen löschen"),
                                "tlv_bookmark": c("", "", "Double-click a cell to edit it", "Doppelklicken Sie auf eine Zelle, um sie zu bearbeiten"),
                            }),
                        }),
                        "tsOutline": c("", "", children={
                            "pnl_outline": c("", "", children={
                                "rbt_add_toc": c("Add", "Hinzufügen", "Add an entry at the end", "Einen Eintrag am Ende hinzufügen"),
                                "rbt_insert_toc": c("Insert", "Einfügen", "Insert an entry after the focused one",
                                                    "Einen Eintrag nach dem aktuellen einfügen"),
                                "rbt_addchild_toc": c("Add Child", "Untereintrag", "Add an entry below the focused one",
                                                      "Einen Eintrag unter dem aktuellen hinzufügen"),
                                "rbt_delete_toc": c("Delete", "Löschen", "Delete the selected entries", "Die gewählten Einträge löschen"),
                                "vts_content": c("", "", "Double-click an entry to edit it", "Doppelklicken Sie auf einen Eintrag, um ihn zu bearbeiten"),
                            }),
                        }),
                    }),
                }),
            }),
            "pc_pages": c("", "", children={
                "ts_pages": c("Pages", "Seiten"),
                "ts_bookmarks": c("Bookmarks", "Lesezeichen", children={
                    "lb_hint": c("Bookmarks appear here.", "Hier erscheinen die Lesezeichen."),
                }),
                "ts_outlines": c("Outlines", "Inhalt", children={
                    "lb_hint": c("The table of contents appears here.", "Hier erscheint das Inhaltsverzeichnis."),
                }),
            }),
        }),
    }),
    # The background gallery.
    "TBackgroundForm": c("Background", "Hintergrund", children={
        "imv_bg": c("", "", "Double-click a background to take it", "Doppelklicken Sie auf einen Hintergrund, um ihn zu übernehmen"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    # The preloader chooser.
    "TPreloaderForm": c("Preloader", "Ladeanimation", children={
        "rbt_previous": c("Previous", "Zurück", "The previous preloader", "Die vorige Ladeanimation"),
        "rbt_next": c("Next", "Weiter", "The next preloader", "Die nächste Ladeanimation"),
        "rbt_ok": c("OK", "OK"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    # The music dialog.
    "TMusicForm": c("Music", "Musik", children={
        "rlv_music": c("", "", "Double-click a piece to listen to it", "Doppelklicken Sie auf ein Stück, um es anzuhören"),
        "lb_pos": c("00:00:00 ", "00:00:00 "),
        "ktb_bar": c("", "", "Position in the piece", "Position im Stück"),
        "rbt_add": c("Add", "Hinzufügen", "Add sound files", "Tondateien hinzufügen"),
        "rbt_del": c("Delete", "Löschen", "Delete the selected piece", "Das gewählte Stück löschen"),
        "rbt_up": c("Up", "Nach oben", "Move the piece up", "Das Stück nach oben schieben"),
        "rbt_down": c("Down", "Nach unten", "Move the piece down", "Das Stück nach unten schieben"),
        "rbt_play": c("Play", "Abspielen", "Listen to the piece", "Das Stück anhören"),
        "rbt_stop": c("Stop", "Stopp", "Stop playing", "Das Abspielen beenden"),
        "rbt_reset": c("Reset", "Zurücksetzen", "Stop and go back to the start", "Anhalten und zum Anfang zurück"),
        "rbt_vol": c("Volume", "Lautstärke", "Volume of the piece", "Lautstärke des Stücks"),
        "rtb_vol": c("", "", "Volume (0 to 128)", "Lautstärke (0 bis 128)"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TSaveForm": c("Save Project", "Projekt speichern", children={
        "grp_name": c("File Name", "Dateiname", children={
            "lb_name": c("File Name", "Dateiname"),
        }),
        "grp_path": c("Path", "Ort", children={
            "rrb_bookcase": c("To Project Manager", "In die Projektverwaltung"),
            "rbt_advance": c("New", "Neu", "Add a category", "Eine Kategorie hinzufügen"),
            "rrb_path": c("To Directory", "In einen Ordner"),
            "rbt_path": c("...", "...", "Choose a folder", "Einen Ordner wählen"),
        }),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    # Page editor window and its text dialog.
    "TPageEditorfrm": c("Page Editor", "Seiteneditor", children={
        "rbt_undo": c("\u21b6", "\u21b6", "Undo", "Rückgängig"),
        "rbt_redo": c("\u21b7", "\u21b7", "Redo", "Wiederholen"),
        "rbt_saveexit": c("Save and Exit", "Speichern und beenden"),
        "rbt_close": c("", "", "Save and Exit", "Speichern und beenden"),
        "pn_main": c("", "", children={
            "pn_left": c("", "", children={
                "lb_pages": c("Pages", "Seiten"),
                "lb_elements": c("Elements", "Elemente"),
            }),
            "lb_zoomcaption": c("Zoom", "Zoom"),
            "rbt_zoomout": c("\u2212", "\u2212", "Zoom out", "Verkleinern"),
            "rbt_zoomin": c("+", "+", "Zoom in", "Vergrößern"),
            "pn_tools": c("", "", children={
                "rbt_tab_insert": c("Insert", "Einfügen"),
                "rbt_tab_dytxt": c("Dynamic TXT", "Dynamischer Text"),
                "pc_tools": c("", "", children={
                    "ts_insert": c("", "", children={
                        "rbt_tool_txt": c("Plain TXT", "Einfacher Text"),
                        "rbt_tool_dytxt": c("Dynamic TXT", "Dynamischer Text"),
                        "rbt_tool_butxt": c("Bubbles", "Sprechblasen"),
                        "rbt_tool_image": c("Image", "Bild"),
                        "rbt_tool_gallery": c("Gallery", "Galerie"),
                        "rbt_tool_flickr": c("Flickr", "Flickr"),
                        "rbt_tool_shot": c("Screenshot", "Bildschirmfoto"),
                        "rbt_tool_video": c("Video", "Video"),
                        "rbt_tool_youtube": c("YouTube", "YouTube"),
                        "rbt_tool_vimeo": c("Vimeo", "Vimeo"),
                        "rbt_tool_music": c("Music", "Musik"),
                        "rbt_tool_swf": c("SWF", "SWF"),
                        "rbt_tool_shape": c("Shape", "Form"),
                    }),
                "ts_dytxt": c("", "", children=LAYER_BUTTONS),
                "ts_txt": c("", "", children=LAYER_BUTTONS),
                "ts_bubbles": c("", "", children=LAYER_BUTTONS),
                "ts_image": c("", "", children=LAYER_BUTTONS),
                "ts_gallery": c("", "", children=LAYER_BUTTONS),
                "ts_video": c("", "", children=LAYER_BUTTONS),
                "ts_youtube": c("", "", children=LAYER_BUTTONS),
                "ts_vimeo": c("", "", children=LAYER_BUTTONS),
                "ts_sound": c("", "", children=LAYER_BUTTONS),
                "ts_swf": c("", "", children=LAYER_BUTTONS),
                "ts_shape": c("", "", children=LAYER_BUTTONS),
                }),
            }),
        }),
    }),
    "TaddSWFfrm": c("Add SWF", "SWF hinzufügen", children={
        "lb_prompt": c("Please import or select SWF file", "Bitte importieren oder wählen Sie eine SWF-Datei"),
        "rbt_browse": c("...", "...", "Choose a SWF file", "Eine SWF-Datei wählen"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
    "TAddTxtFrm": c("Add TXT", "Text hinzufügen", children={
        "lb_intro": c("Intro", "Einleitung"),
        "lb_contents": c("Contents", "Inhalt"),
        "rbt_ok": c("OK", "OK"),
        "rbt_cancel": c("Cancel", "Abbrechen"),
        "rbt_close": c("", "", "Cancel", "Abbrechen"),
    }),
}

FORMS.update(LANGUAGE_FORMS)


# ---- Book settings of the design page: template gallery, settings groups, layouts, font and
# about dialogs.
CONSTANTS.update({
    "LANG_MINI_PREVIEW": ("preview", "Vorschau"),
    "LANG_MINI_STOP": ("stop", "Stopp"),
    "LANG_STYLE_RADIAL": ("radial", "kreisförmig"),
    "LANG_STYLE_LINEAR_H": ("linear-h", "linear waagerecht"),
    "LANG_STYLE_LINEAR_V": ("linear-v", "linear senkrecht"),
    "LANG_FILL_TILE": ("Tile", "Kacheln"),
    "LANG_FILL_STRETCH": ("Stretch", "Strecken"),
    "LANG_FILL_CENTER": ("Center", "Zentriert"),
    "LANG_TARGET_TAB": ("New Tab", "Neuer Tab"),
    "LANG_TARGET_WINDOW": ("New Window", "Neues Fenster"),
    "LANG_CHOOSE_LOGO": ("Choose the logo picture", "Logobild wählen"),
    "LANG_CHOOSE_BACKGROUND": ("Choose a background picture", "Hintergrundbild wählen"),
    "LANG_PICTURE_UNREADABLE": ("The picture could not be read: %1", "Das Bild konnte nicht gelesen werden: %1"),
    "LANG_DOWNLOAD_TITLE": ("Download", "Herunterladen"),
    "LANG_DOWNLOAD_URL": ("Download address:", "Adresse zum Herunterladen:"),
    "LANG_TEMPLATE_RECENT": ("Recently used", "Zuletzt verwendet"),
    "LANG_TEMPLATE_GROUP_float": ("Float", "Schwebend"),
    "LANG_TEMPLATE_GROUP_classic": ("Classic", "Klassisch"),
    "LANG_TEMPLATE_MISSING": ("The template \"%1\" cannot be used: files are missing.",
                              "Die Vorlage „%1“ kann nicht verwendet werden: Dateien fehlen."),
    "LANG_FONT_SIZE_ERROR": ("\"%1\" is not a valid size.", "„%1“ ist keine gültige Größe."),
})

_design_tabs = FORMS["TMainForm"][4]["tsDesign"][4]["pc_settings"][4]
_design_tabs["ts_template"][4].update({
    "gmb_template": c("", "", children={
        "lb_group_recent": c("Recently used", "Zuletzt verwendet"),
    }),
})
_design_tabs["ts_layout"][4].update({
    "lb_layouts": c("Layouts", "Layouts"),
})
_design_tabs["ts_settings"][4].update({
    "lb_search": c("Search", "Suchen"),
    "rdt_search": c("", "", "Show only the settings whose name contains this text",
                    "Nur die Einstellungen zeigen, deren Name diesen Text enthält"),
    "rp_main": c("Main Settings", "Haupteinstellungen"),
    "lb_magname": c("Magazine Name", "Buchtitel"),
    "rbt_magname": c("Edit", "Bearbeiten", "Font, colour and link of the title", "Schrift, Farbe und Link des Titels"),
    "lb_google": c("Google Analytics", "Google Analytics"),
    "gb_mini": c("Mini mode", "Mini-Modus", children={
        "rck_mini": c("Use Mini mode", "Mini-Modus verwenden"),
        "lb_min_width": c("Width", "Breite"),
        "lb_min_height": c("Height", "Höhe"),
        "rbt_preview_min": c("preview", "Vorschau"),
    }),
    "gb_psw": c("Password", "Passwort", children={
        "rck_psw": c("Use Password", "Passwort verwenden"),
        "lb_psw": c("Password", "Passwort"),
        "lb_psw_page": c("Start Page", "Ab Seite"),
    }),
    "gb_background": c("Background", "Hintergrund", children={
        "rrb_backcolor": c("Color", "Farbe"),
        "rrb_backimage": c("Picture", "Bild"),
        "rcb_use_color2": c("Second color", "Zweite Farbe"),
        "lb_color1": c("First color", "Erste Farbe"),
        "lb_color2": c("Second color", "Zweite Farbe"),
        "lb_color_style": c("Gradient style", "Verlaufsart"),
        "lb_image_path": c("Picture", "Bild"),
        "rbt_image": c("...", "...", "Choose a picture", "Ein Bild wählen"),
        "rbt_find": c("Gallery", "Galerie", "Choose a picture", "Ein Bild wählen"),
        "lb_image_style": c("Fill", "Füllung"),
        "lb_image_alpha": c("Opacity", "Deckkraft"),
        "rck_gradient": c("Gradient", "Verlauf"),
    }),
    "gb_sound": c("Sound", "Ton", children={
        "rck_pagesound": c("Enable Page Flip Sounds", "Blättergeräusch"),
        "rck_backsound": c("Enable Back Sound", "Hintergrundmusik"),
        "rbt_muti": c("Music Edit", "Musik wählen"),
    }),
    "rp_book": c("Advanced Settings", "Erweiterte Einstellungen"),
    "rck_r2l": c("Right To Left", "Von rechts nach links"),
    "rck_hcover": c("Hard Cover", "Fester Einband"),
    "rck_hpage": c("Hard Page", "Feste Seiten"),
    "rck_corner": c("Animate corner in start", "Ecke beim Start bewegen"),
    "rck_centerbook": c("Center book when closed", "Geschlossenes Buch mittig"),
    "rck_land": c("Landscape mode", "Querformat"),
    "rck_open": c("Opened book", "Aufgeschlagenes Buch"),
    "lb_speed": c("Flip Speed", "Blättertempo"),
    "lb_drag": c("Drag Area", "Ziehbereich"),
    "lb_foldline": c("Fold line", "Falzlinie"),
    "lb_zoom": c("Zoom step", "Zoomstufen"),
    "rck_autoplay": c("Autoplay in start", "Beim Start automatisch blättern"),
    "lb_duration": c("Duration", "Dauer"),
    "rck_repeat": c("Repeat", "Wiederholen"),
    "rck_ref": c("Reflection fade", "Spiegelung"),
    "lb_ref": c("Offset", "Abstand"),
    "lb_ref_trans": c("Transparency", "Transparenz"),
    "lb_thick": c("Thickness", "Dicke"),
    "lb_spine": c("Spine Color", "Farbe des Buchrückens"),
    "lb_curvature": c("Spine Curvature", "Wölbung des Buchrückens"),
    "lb_pageback": c("Background", "Seitenhintergrund"),
    "lb_pageback_trans": c("Page transparency", "Transparenz der Seiten"),
    "lb_edge": c("Edge perspective", "Perspektive der Kante"),
    "lb_edge_color": c("Edge color", "Farbe der Kante"),
    "rp_brand": c("Brand Settings", "Marke"),
    "gb_logo": c("Logo", "Logo", children={
        "rrb_none": c("None", "Keins"),
        "rrb_image": c("Image", "Bild"),
        "lb_logo_image": c("Picture", "Bild"),
        "rbt_logo_image": c("...", "...", "Choose the logo picture", "Logobild wählen"),
        "lb_logo": c("Url", "URL"),
        "lb_target": c("Target", "Öffnen in"),
        "lb_logo_width": c("Width", "Breite"),
        "lb_logo_height": c("Height", "Höhe"),
        "lb_logo_trans": c("Transparency", "Transparenz"),
    }),
    "gb_preloader": c("Preloader", "Ladeanzeige", children={
        "lb_preloader": c("Type", "Art"),
        "rbt_preloader": c("...", "...", "Choose a preloader", "Ladeanzeige wählen"),
    }),
    "rp_navigation": c("Button Settings", "Schaltflächen"),
    "rck_cover": c("FrontCover && BackCover", "Vorder- && Rückseite"),
    "rck_prenext": c("Previous && Next", "Zurück && Weiter"),
    "rck_playstop": c("Play && Stop", "Abspielen && Anhalten"),
    "rck_zoom": c("Zoom in && Zoom out", "Vergrößern && Verkleinern"),
    "rck_toc": c("Table of content", "Inhaltsverzeichnis"),
    "rck_screen": c("Fullscreen && Exit Fullscreen", "Vollbild && Vollbild beenden"),
    "rck_print": c("Print", "Drucken"),
    "rck_share": c("Share", "Teilen"),
    "rck_textsheep": c("Text Select", "Text auswählen"),
    "rck_download": c("Download", "Herunterladen"),
    "rck_bookmark": c("Bookmarks", "Lesezeichen"),
    "rck_bookcase": c("Bookcase", "Bücherregal"),
    "rck_exit": c("Exit", "Beenden"),
    "rck_thumbnail": c("Thumbnail", "Miniaturen"),
    "rck_music": c("Music", "Musik"),
    "rck_searchbox": c("Goto Page", "Gehe zu Seite"),
    "rck_search": c("Search", "Suchen"),
    "rck_zoombar": c("Zoom Slider", "Zoomregler"),
    "rck_about": c("About", "Info"),
    "rck_draw": c("Draw", "Zeichnen"),
    "rck_lang": c("Language", "Sprache"),
    "rck_slider": c("Slider", "Seitenregler"),
    "rbt_download_set": c("Download Settings", "Herunterladen einstellen"),
    "rbt_About": c("About Settings", "Info-Fenster einstellen"),
    "rbt_bookcase": c("Bookcase Settings", "Bücherregal einstellen"),
})

FORMS["TFontForm"] = c("Font Setting", "Schrift einstellen", children={
    "lb_magname": c("Magazine Name", "Buchtitel"),
    "lb_logo_text": c("Logo Text", "Logotext"),
    "lb_url": c("URL", "URL"),
    "lb_font": c("Font", "Schrift"),
    "lb_size": c("Size", "Größe"),
    "lb_style": c("Style", "Stil"),
    "rbt_bold": c("B", "F", "Bold", "Fett"),
    "rbt_underline": c("U", "U", "Underline", "Unterstrichen"),
    "rbt_italic": c("I", "K", "Italic", "Kursiv"),
    "lb_font_color": c("Font Color", "Schriftfarbe"),
    "lb_back_color": c("Background Color", "Hintergrundfarbe"),
    "rbt_ok": c("OK", "OK"),
    "rbt_cancel": c("Cancel", "Abbrechen"),
    "rbt_close": c("", "", "Cancel", "Abbrechen"),
})
FORMS["TAboutNavForm"] = c("About Settings", "Info-Fenster", children={
    "lb_title_text": c("Title", "Titel"),
    "lb_width": c("Width", "Breite"),
    "lb_height": c("Height", "Höhe"),
    "lb_content": c("Content", "Inhalt"),
    "rbt_ok": c("OK", "OK"),
    "rbt_cancel": c("Cancel", "Abbrechen"),
    "rbt_close": c("", "", "Cancel", "Abbrechen"),
})
# ---- End of the book settings of the design page.

# ---- Design page, finishing: the contents page check and templates from installed packages.
CONSTANTS.update({
    "LANG_TOC_PAGE_BEYOND": ("Page %1 is beyond the book: it has %2 pages. The entry keeps its page.",
                             "Seite %1 liegt außerhalb des Buchs: Es hat %2 Seiten. Der Eintrag behält seine Seite."),
})
# ---- End of the design page, finishing.


# ---- Page editor: the add dialogs of pictures, videos, galleries, music and online media.
CONSTANTS.update({
    "CONST_PE_MEDIA_IMAGE": ("Offline image,Online image,Add image", "Bild vom Computer,Bild aus dem Internet,Bild hinzufügen"),
    "CONST_PE_MEDIA_VIDEO": ("Offline Video,Online Video,Add Video", "Video vom Computer,Video aus dem Internet,Video hinzufügen"),
    "CONST_PE_OLMEDIA_FLICKR": ("Add Flickr|Please enter Flickr image ID or URL",
                                "Flickr hinzufügen|Bitte geben Sie die ID oder Adresse des Flickr-Bildes ein"),
    "CONST_PE_OLMEDIA_YOUTUBE": ("Add YouTube|Please enter YouTube video ID or URL",
                                 "YouTube hinzufügen|Bitte geben Sie die ID oder Adresse des YouTube-Videos ein"),
    "CONST_PE_OLMEDIA_VIMEO": ("Add Vimeo| Please enter Vimeo video ID or URL",
                               "Vimeo hinzufügen| Bitte geben Sie die ID oder Adresse des Vimeo-Videos ein"),
    "CONST_PE_FILTER_IMAGE": ("Pictures", "Bilder"),
    "CONST_PE_FILTER_VIDEO": ("Video file", "Videodatei"),
    "CONST_PE_FILTER_MUSIC": ("Music", "Musik"),
    "CONST_PE_BAD_PICTURE": ("This file cannot be read as a picture.", "Diese Datei kann nicht als Bild gelesen werden."),
    "CONST_PE_CONVERT_FAILED": ("This file cannot be converted into a format the book can play:",
                                "Diese Datei kann nicht in ein Format umgewandelt werden, das das Buch abspielen kann:"),
})

FILE_LIST = {
    "lv_files": c("", "", "Files", "Dateien"),
    "rbt_add": c("Add", "Hinzufügen"),
    "rbt_delete": c("Delete", "Löschen"),
    "rbt_up": c("Move up", "Nach oben"),
    "rbt_down": c("Move down", "Nach unten"),
}
OK_CANCEL = {
    "rbt_ok": c("OK", "OK"),
    "rbt_cancel": c("Cancel", "Abbrechen"),
    "rbt_close": c("", "", "Cancel", "Abbrechen"),
}

FORMS.update({
    "TMultiMediaFrm": c("Add image", "Bild hinzufügen", children=dict({
        "rbt_browse": c("...", "...", "Choose a file", "Eine Datei wählen"),
    }, **OK_CANCEL)),
    "TAddOLMediafrm": c("Add YouTube", "YouTube hinzufügen", children=dict({
        "lb_keyneeded": c("A Flickr API key is needed. Enter yours as FlickrApiKey in config.cfg.",
                          "Ein Flickr-API-Schlüssel wird benötigt. Tragen Sie Ihren als FlickrApiKey in config.cfg ein."),
    }, **OK_CANCEL)),
    "TAddGalleryFrm": c("Add Gallery", "Galerie hinzufügen", children=dict({
        "lb_photos": c("Photos", "Fotos"),
        "pn_files": c("", "", children=FILE_LIST),
    }, **OK_CANCEL)),
    "Taddmusicfrm": c("Add Music", "Musik hinzufügen", children=dict({
        "lb_music": c("Music", "Musik"),
        "pn_files": c("", "", children=dict(FILE_LIST, **{
            "rbt_addonline": c("Add music from internet", "Musik aus dem Internet hinzufügen"),
        })),
        "TaddOLmusicfrm": c("", "", children={
            "lb_address": c("Address", "Adresse"),
            "rbt_addaddress": c("Add", "Hinzufügen", "Add the address to the list", "Die Adresse der Liste hinzufügen"),
        }),
    }, **OK_CANCEL)),
})
# ---- End of the page editor's add dialogs.
# ---- Page editor: the property panels of the element sheets and the page.
CONSTANTS.update({
    "CONST_PE_NOEFFECT": ("No Effect", "Kein Effekt"),
    "CONST_PE_NOSTYLE": ("None", "Keiner"),
    "CONST_PE_ACTIONS": (
        "No Action,Goto Page,Open Link,Email,Pop-up Window,FSCommand,Call Javascript Function,Play Video,Play Music,Play SWF,Play Gallery",
        "Keine Aktion,Gehe zu Seite,Link öffnen,E-Mail,Pop-up-Fenster,FSCommand,JavaScript-Funktion aufrufen,Video abspielen,Musik abspielen,SWF abspielen,Galerie abspielen"),
})
PANEL_COMMON = {
    "lb_name": c("Name", "Name"),
    "lb_left": c("X", "X"),
    "lb_top": c("Y", "Y"),
    "lb_width": c("Width", "Breite"),
    "lb_height": c("Height", "Höhe"),
    "lb_action": c("Action", "Aktion", "Set action after click mouse", "Aktion nach einem Mausklick"),
}
TEXT_PANEL = dict(PANEL_COMMON, **{
    "lb_font": c("Font", "Schrift"),
    "lb_size": c("Size", "Größe"),
    "lb_color": c("Color", "Farbe"),
    "rbt_color": c("", "", "Font color", "Schriftfarbe"),
    "lb_fontstyle": c("Style", "Stil"),
    "rbt_bold": c("B", "F", "Bold", "Fett"),
    "rbt_italic": c("I", "K", "Italic", "Kursiv"),
    "rbt_underline": c("U", "U", "Underline", "Unterstrichen"),
    "lb_align": c("Alignment", "Ausrichtung"),
    "rbt_left": c("", "", "left-aligned", "Linksbündig"),
    "rbt_center": c("", "", "centre-aligned", "Zentriert"),
    "rbt_right": c("", "", "right-aligned", "Rechtsbündig"),
    "rbt_justify": c("", "", "Justify align", "Blocksatz"),
    "ck_selectable": c("Selectable", "Auswählbar"),
    "lb_text": c("Text", "Text"),
    "rbt_leading": c("", "", "Line and paragraph spacing", "Zeilen- und Absatzabstand"),
    "rbt_spacing": c("", "", "Spacing", "Zeichenabstand"),
    "rbt_case": c("Aa", "Aa", "Change case", "Groß-/Kleinschreibung ändern"),
    "lb_effect": c("Effect", "Effekt", "Set effect when element in/out", "Effekt beim Erscheinen und Verlassen"),
    "lb_dytxt": c("Dynamic TXT", "Dynamischer Text"),
    "lb_bubbles": c("Bubbles", "Sprechblasen"),
})
FORMS["TTxtPropFrame"] = c("", "", children=TEXT_PANEL)
FORMS["TImagePropFrame"] = c("", "", children=dict(PANEL_COMMON, **{
    "ck_kar": c("Keep aspect ratio", "Seitenverhältnis beibehalten"),
    "lb_alpha": c("Alpha", "Deckkraft"),
    "lb_style": c("Style", "Stil"),
}))
FORMS["TSWFPropFrame"] = c("", "", children=dict(PANEL_COMMON, **{
    "ck_kar": c("Keep aspect ratio", "Seitenverhältnis beibehalten"),
    "lb_alpha": c("Alpha", "Deckkraft"),
}))
FORMS["TShapePropFrame"] = c("", "", children=dict(PANEL_COMMON, **{
    "lb_color": c("Shape", "Form"),
    "rbt_color": c("", "", "Fill color", "Füllfarbe"),
    "lb_alpha": c("Transparence", "Transparenz"),
    "lb_bordercolor": c("Border Color", "Rahmenfarbe"),
    "rbt_bordercolor": c("", "", "Border color", "Rahmenfarbe"),
    "lb_borderalpha": c("Border Transparence", "Rahmentransparenz"),
    "ed_borderside": c("", "", "Border width", "Rahmenbreite"),
    "lb_style": c("Style", "Stil"),
}))
FORMS["TPagePropFrame"] = c("", "", children={
    "lb_color": c("Color", "Farbe"),
    "rbt_color": c("", "", "Page color", "Seitenfarbe"),
    "lb_opacity": c("Opacity", "Deckkraft"),
    "lb_position": c("Position", "Position"),
    "ck_landscape": c("Landscape mode", "Querformat"),
    "ck_stiff": c("Hard page", "Harte Seite"),
    "lb_fold": c("Fold Line", "Falzlinie"),
    "lb_shadow": c("Shadow", "Schatten"),
})
FORMS["TotherSpaceFrm"] = c("Set Space", "Abstand einstellen", children={
    "lb_lines": c("Spacing between lines", "Abstand zwischen Zeilen"),
    "lb_words": c("Space between words", "Abstand zwischen Wörtern"),
    "rbt_ok": c("OK", "OK"),
    "rbt_cancel": c("Cancel", "Abbrechen"),
    "rbt_close": c("", "", "Cancel", "Abbrechen"),
})
# ---- End of the page editor's property panels.
# ---- Reliability corners of the main window: the help file and the publish dialog's help links.
CONSTANTS.update({
    "CONST_HELP_MISSING": ("The help file %1 is missing. Installing the program again brings it back.",
                           "Die Hilfedatei %1 fehlt. Wenn Sie das Programm neu installieren, ist sie wieder da."),
})
MENUS.update({
    "MENU_HELP_PDF": ("&Help Contents", "&Hilfe-Inhalt"),
})
FORMS["TPublishForm"][4].update({
    "rbt_help": c("?", "?", "Which format is suitable for me?", "Welches Format passt zu mir?"),
    "lb_link2": c("Tips: Want to publish your ebook as video? Click here",
                  "Tipp: Möchten Sie Ihr E-Book als Video veröffentlichen? Hier klicken"),
})
# ---- End of the reliability corners.
# ---- Publish dialog: the zoom pictures.
FORMS["TPublishForm"][4]["rgb_format"][4].update({
    "rck_zoomquality": c("Sharper zoom (larger book)", "Schärferer Zoom (größeres Buch)",
                         "Every PDF or SWF page is also drawn at twice its size, so that it stays sharp when zoomed in",
                         "Jede PDF- oder SWF-Seite wird zusätzlich in doppelter Größe gezeichnet und bleibt beim Vergrößern scharf"),
})
# ---- End of the publish dialog's zoom pictures.

# ---- Element style galleries: the drop-down lists of style thumbnails, their buttons on the
# "Insert" sheet and on the property panels.
CONSTANTS.update({
    "CONST_PE_STYLELISTS": (
        "Bubbles,Shapes,Dynamic text styles,Gallery players,Video players,Music players,Image masks,"
        "Image library,SWF library",
        "Sprechblasen,Formen,Stile für dynamischen Text,Galerie-Player,Video-Player,Musik-Player,Bildmasken,"
        "Bildbibliothek,SWF-Bibliothek"),
    "CONST_PE_HOSTNIL": (" HostControl is nil ", " Die Liste hat keine Schaltfläche, unter der sie sich öffnen kann "),
    "CONST_PE_CHOOSESTYLE": ("Choose a style", "Stil wählen"),
})
FORMS["TPageEditorfrm"][4]["pn_main"][4]["pn_tools"][4]["pc_tools"][4]["ts_insert"][4].update({
    "rbt_drop_dytxt": c("", "", "Set dynamic text style", "Stil für dynamischen Text wählen"),
    "rbt_drop_butxt": c("", "", "Set bubble style", "Sprechblasenstil wählen"),
    "rbt_drop_image": c("", "", "Image library", "Bildbibliothek"),
    "rbt_drop_gallery": c("", "", "Set gallery style", "Galeriestil wählen"),
    "rbt_drop_swf": c("", "", "SWF library", "SWF-Bibliothek"),
    "rbt_drop_shape": c("", "", "Set shape style", "Formstil wählen"),
})
for _panel in ("TTxtPropFrame", "TImagePropFrame", "TShapePropFrame"):
    FORMS[_panel][4]["rbt_style"] = c("", "", "Choose a style", "Stil wählen")
# ---- End of the element style galleries.
# ---- Page editor: the text-effect dialog and the gallery, media and online-media panels.
CONSTANTS.update({
    "CONST_PE_EFFECT_SPEEDS": ("Fast,Normal,Slow", "Schnell,Normal,Langsam"),
})
TEXT_PANEL["rbt_effect"] = c("", "", "Set effect when element in/out", "Effekt beim Erscheinen und Verlassen")


def effect_group(caption_en, caption_de, name_en, name_de, prefix):
    return c(caption_en, caption_de, children={
        "lb_" + prefix: c(name_en, name_de),
        "lb_delay": c("Delay", "Verzögerung"),
        "lb_loop": c("Repeat", "Wiederholen"),
        "lb_loopdelay": c("Repeat Delay", "Wiederholungspause"),
        "ck_%srollback" % prefix: c("Rollback", "Zurückspielen"),
        "lb_speed": c("Speed", "Tempo"),
    })


FORMS["TtxtEffectfrm"] = c("TXT Effect", "Texteffekt", children=dict({
    "gb_enter": effect_group(" Entrance Effect", " Eingangseffekt", "Entrance", "Eingang", "enter"),
    "gb_leave": effect_group(" Leave Effect", " Ausgangseffekt", "Leave", "Ausgang", "leave"),
    "rbt_preview": c("Preview", "Vorschau", "Preview effect of Entrance & Leave",
                     "Vorschau von Eingangs- und Ausgangseffekt"),
    "lb_tip": c("Tip: Set \"Repeat\" to \"-1\" if you want infinite loop.",
                "Tipp: Setzen Sie „Wiederholen“ auf „-1“, wenn der Effekt endlos laufen soll."),
}, **OK_CANCEL))
FORMS["TGalleryFrame"] = c("", "", children=dict(PANEL_COMMON, **{
    "lb_style": c("Style", "Stil"),
}))
FORMS["TMediaPropFrame"] = c("", "", children=dict(PANEL_COMMON, **{
    "ck_onlywhenactive": c("Play video when enter the page", "Video beim Betreten der Seite abspielen"),
    "ck_onlywhenactivemusic": c("Play music when enter the page", "Musik beim Betreten der Seite abspielen"),
    "ck_stoptopreview": c("Play from last stop", "An der letzten Stelle fortsetzen"),
    "ck_loop": c("Loop", "Endlos wiederholen"),
    "ck_kar": c("Keep aspect ratio", "Seitenverhältnis beibehalten"),
    "ck_playrandom": c("Play random", "Zufällige Reihenfolge"),
    "ck_looplist": c("Loop playlist", "Wiedergabeliste wiederholen"),
    "ck_singleloop": c("Single loop", "Titel wiederholen"),
    "lb_style": c("Style", "Stil"),
}))
FORMS["TOLMediaPropFrame"] = c("", "", children=dict(PANEL_COMMON, **{
    "lb_param": c("Video Parameters", "Videoparameter"),
    "ck_onlywhenactive": c("Play video when enter the page", "Video beim Betreten der Seite abspielen"),
    "ck_stoptopreview": c("Play from last stop", "An der letzten Stelle fortsetzen"),
    "ck_stoponleave": c("Stop video when leave the page", "Video beim Verlassen der Seite anhalten"),
}))
for _panel in ("TGalleryFrame", "TMediaPropFrame"):
    FORMS[_panel][4]["rbt_style"] = c("", "", "Choose a style", "Stil wählen")
# ---- End of the text-effect dialog and the gallery, media and online-media panels.
# ---- Page editor: the action dialog "Set Action" and the panels' button that opens it.
CONSTANTS.update({
    "CONST_ACTION_BADLINK": ("This link cannot be used. Please enter a web address (http:// or https://) or a page of the book.",
                             "Dieser Link kann nicht verwendet werden. Bitte geben Sie eine Webadresse (http:// oder https://) oder eine Seite des Buchs ein."),
    "CONST_ACTION_BADEMAIL": ("Please enter a valid e-mail address, such as name@example.com.",
                              "Bitte geben Sie eine gültige E-Mail-Adresse ein, zum Beispiel name@example.com."),
    "CONST_ACTION_FILTER_PHOTO": (
        "All (*.png *.gif *.jpg *.jpeg *.ico *.emf *.wmf);;Portable Network Graphics (*.png);;GIF Image (*.gif);;"
        "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)",
        "Alle (*.png *.gif *.jpg *.jpeg *.ico *.emf *.wmf);;Portable Network Graphics (*.png);;GIF-Bild (*.gif);;"
        "JPEG-Bilddatei (*.jpg);;JPEG-Bilddatei (*.jpeg);;Symbole (*.ico);;Erweiterte Metadateien (*.emf);;Metadateien (*.wmf)"),
    "CONST_ACTION_FILTER_MUSIC": (
        "MP3 (*.mp3);;WMA (*.wma);;WAV (*.wav);;AAC (*.aac);;All Support (*.m4a *.m4b *.m4p *.aa *.mp3 *.mp2 *.mp4 *.wma "
        "*.aac *.ac3 *.mka *.ogg *.aif *.aiff *.ra *.ram *.wav *.ape *.cue *.au *.flac)",
        "MP3 (*.mp3);;WMA (*.wma);;WAV (*.wav);;AAC (*.aac);;Alle unterstützten (*.m4a *.m4b *.m4p *.aa *.mp3 *.mp2 *.mp4 *.wma "
        "*.aac *.ac3 *.mka *.ogg *.aif *.aiff *.ra *.ram *.wav *.ape *.cue *.au *.flac)"),
    "CONST_ACTION_FILTER_VIDEO": ("Video file (*.flv *.f4v *.mp4)", "Videodatei (*.flv *.f4v *.mp4)"),
    "CONST_ACTION_FILTER_SWF": ("SWF file (*.swf)", "SWF-Datei (*.swf)"),
})
for _panel in ("TTxtPropFrame", "TImagePropFrame", "TSWFPropFrame", "TShapePropFrame"):
    FORMS[_panel][4]["rbt_action"] = c("Set Action", "Aktion festlegen",
                                       "Set action after click mouse", "Aktion nach einem Mausklick")
FORMS["TActionListfrm"] = c("Set Action", "Aktion festlegen", children=dict({
    "ck_hover": c("Mouse Enter & Mouse Out Action", "Aktion beim Überfahren mit der Maus"),
    "rb_border": c("Add Border", "Rahmen zeigen"),
    "rb_zoom": c("Zoom", "Vergrößern"),
    "rb_shake": c("Shake", "Schütteln"),
    "rb_glow": c("Glow", "Leuchten"),
    "rb_brighten": c("Brighten", "Aufhellen"),
    "rb_shadow": c("Shadow", "Schatten"),
    "lb_borderwidth": c("Width", "Breite"),
    "rbt_bordercolor": c("", "", "Border color", "Rahmenfarbe"),
    "lb_zoom": c("Factor", "Faktor"),
    "lb_glow": c("Strength", "Stärke"),
    "rbt_glowcolor": c("", "", "Glow color", "Leuchtfarbe"),
    "ck_click": c("Mouse Click Action", "Aktion beim Mausklick"),
    "rb_goto": c("Goto Page", "Gehe zu Seite"),
    "rb_link": c("Open Link", "Link öffnen"),
    "rb_email": c("Email", "E-Mail"),
    "rb_popup": c("Pop-up Window", "Pop-up-Fenster"),
    "rb_builtin": c("Build-in Function", "Eingebaute Funktion"),
    "rb_js": c("Call Javascript Function", "JavaScript-Funktion aufrufen"),
    "rb_video": c("Play Video", "Video abspielen"),
    "rb_music": c("Play Music", "Musik abspielen"),
    "rb_swf": c("Play SWF", "SWF abspielen"),
    "rb_gallery": c("Photo Gallery", "Fotogalerie"),
    "lb_page": c("Goto Page", "Gehe zu Seite"),
    "lb_url": c("Link", "Link"),
    "lb_target": c("Target", "Ziel"),
    "lb_email": c("Email", "E-Mail"),
    "lb_content": c("Content", "Inhalt"),
    "lb_function": c("Funcion", "Funktion"),
    "ed_function": c("", "", "Function to call", "Aufzurufende Funktion"),
    "lb_jsfunction": c("Function", "Funktion"),
    "lb_video": c("Filename", "Dateiname"),
    "rbt_video": c("...", "...", "Choose a video file", "Eine Videodatei wählen"),
    "lb_videoskin": c("Skin", "Skin"),
    "lb_music": c("Music", "Musik"),
    "pn_music": c("", "", children=FILE_LIST),
    "lb_musicskin": c("Skin", "Skin"),
    "lb_swf": c("Filename", "Dateiname"),
    "rbt_swf": c("...", "...", "Choose a SWF file", "Eine SWF-Datei wählen"),
    "lb_photos": c("Photos", "Fotos"),
    "pn_photos": c("", "", children=FILE_LIST),
    "lb_galskin": c("Skin", "Skin"),
    "lb_wintitle": c("Title", "Titel"),
    "lb_width": c("Width", "Breite"),
    "lb_height": c("Height", "Höhe"),
}, **OK_CANCEL))
# ---- End of the action dialog.

# ---- Page editor: media converted for the book on a worker.
CONSTANTS.update({
    "CONST_PE_CONVERTING": ("Converting %1 for the book", "%1 wird für das Buch umgewandelt"),
})
# ---- End of the page editor's media conversion.


def write(lang_index, lang_id, path):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<Language Id=%s>' % quoteattr(lang_id), '  <Constants>']
    for key, texts in CONSTANTS.items():
        out.append('    <%s>%s</%s>' % (key, escape(texts[lang_index], {'\r': '&#13;', '\n': '&#10;'}), key))
    out.append('  </Constants>')
    out.append('  <Menus>')
    for key, texts in MENUS.items():
        out.append('    <%s>%s</%s>' % (key, escape(texts[lang_index], {'\r': '&#13;', '\n': '&#10;'}), key))
    out.append('  </Menus>')
    out.append('  <Images/>')
    out.append('  <Forms>')

    def control(name, entry, depth):
        en, de, hen, hde, children = entry
        caption = (en, de)[lang_index]
        hint = (hen, hde)[lang_index]
        attrs = ''
        if caption:
            attrs += ' Caption=%s' % quoteattr(caption)
        if hint:
            attrs += ' Hint=%s' % quoteattr(hint)
        pad = '  ' * depth
        if children:
            out.append('%s<%s%s>' % (pad, name, attrs))
            for child, child_entry in children.items():
                control(child, child_entry, depth + 1)
            out.append('%s</%s>' % (pad, name))
        else:
            out.append('%s<%s%s/>' % (pad, name, attrs))

    for form, entry in FORMS.items():
        control(form, entry, 2)
    out.append('  </Forms>')
    out.append('</Language>')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    write(0, 'English', os.path.join(OUT, 'en.xml'))
    write(1, 'Deutsch', os.path.join(OUT, 'de.xml'))
