<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>glyphmill::gui::Document</name>
    <message numerus="yes">
        <source>The %n oldest undo step(s) were dropped to keep the history under %1 MB.</source>
        <translation>
            <numerusform>The oldest undo step was dropped to keep the history under %1 MB.</numerusform>
            <numerusform>The %n oldest undo steps were dropped to keep the history under %1 MB.</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::EngineMessage</name>
    <message>
        <source>The face box is empty: choose a font in &quot;Wybierz czcionkę&quot;.</source>
        <translation>The face box is empty: choose a font in &quot;Choose font&quot;.</translation>
    </message>
    <message>
        <source>The size box is empty: type the size in &quot;rozmiar&quot;.</source>
        <translation>The size box is empty: type the size in &quot;size&quot;.</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::MsgBox</name>
    <message>
        <source> BŁĄD !</source>
        <translation> ERROR !</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Wystąpił błąd!<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>An error occurred!<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source> OSTRZEŻENIE</source>
        <translation> WARNING</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::PortalScreenshot</name>
    <message>
        <source>There is no session message bus to reach the desktop portal over.</source>
        <translation>There is no session message bus to reach the desktop portal over.</translation>
    </message>
    <message>
        <source>The desktop portal could not take a screenshot (%1). Install xdg-desktop-portal and your desktop&apos;s portal back end, or capture in an X11 session.</source>
        <translation>The desktop portal could not take a screenshot (%1). Install xdg-desktop-portal and your desktop&apos;s portal back end, or capture in an X11 session.</translation>
    </message>
    <message>
        <source>The desktop portal took no screenshot.</source>
        <translation>The desktop portal took no screenshot.</translation>
    </message>
    <message>
        <source>The desktop portal&apos;s screenshot is not a local file (%1).</source>
        <translation>The desktop portal&apos;s screenshot is not a local file (%1).</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::PresetList</name>
    <message>
        <source>display: (no preset)</source>
        <translation>display: (no preset)</translation>
    </message>
    <message>
        <source>display: %1</source>
        <translation>display: %1</translation>
    </message>
    <message>
        <source>differs from the preset: %1</source>
        <translation>differs from the preset: %1</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TCharImport</name>
    <message>
        <source>Char import TOOL</source>
        <translation>Char import TOOL</translation>
    </message>
    <message>
        <source>Choose font:</source>
        <translation>Choose font:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>move</source>
        <translation>move</translation>
    </message>
    <message>
        <source>Shift up</source>
        <translation>Shift up</translation>
    </message>
    <message>
        <source>Shift left</source>
        <translation>Shift left</translation>
    </message>
    <message>
        <source>Shift right</source>
        <translation>Shift right</translation>
    </message>
    <message>
        <source>Shift down</source>
        <translation>Shift down</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Import the current character from the chosen font</source>
        <translation>Import the current character from the chosen font</translation>
    </message>
    <message>
        <source>Try import all
characters</source>
        <translation>Try import all
characters</translation>
    </message>
    <message>
        <source>%1 has no character %2: the glyph shows what the face draws for a missing one.</source>
        <translation>%1 has no character %2: the glyph shows what the face draws for a missing one.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not installed; %2 stands in for it.</source>
        <translation>&quot;%1&quot; is not installed; %2 stands in for it.</translation>
    </message>
    <message>
        <source>import</source>
        <translation>import</translation>
    </message>
    <message>
        <source>Import every character from %1?

This replaces the %2 glyphs already drawn in this font.</source>
        <translation>Import every character from %1?

This replaces the %2 glyphs already drawn in this font.</translation>
    </message>
    <message>
        <source>%1 of the characters are not in %2.</source>
        <translation>%1 of the characters are not in %2.</translation>
    </message>
    <message>
        <source>Imported empty: %1.</source>
        <translation>Imported empty: %1.</translation>
    </message>
    <message>
        <source>Try import all</source>
        <translation>Try import all</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TFontExport</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Font Export </source>
        <translation>Font Export </translation>
    </message>
    <message>
        <source>Font Name</source>
        <translation>Font Name</translation>
    </message>
    <message>
        <source>Range From:</source>
        <translation>Range From:</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>Font Size:</source>
        <translation>Font Size:</translation>
    </message>
    <message>
        <source>Bitmaps of the defined characters, a 3-byte descriptor per code and the 12-byte FONT_INFO, on an 8-bit AVR</source>
        <translation>Bitmaps of the defined characters, a 3-byte descriptor per code and the 12-byte FONT_INFO, on an 8-bit AVR</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source> Space generation </source>
        <translation> Space generation </translation>
    </message>
    <message>
        <source>Down Space in pixels</source>
        <translation>Down Space in pixels</translation>
    </message>
    <message>
        <source>pixexls of char interspace</source>
        <translation>pixels of char interspace</translation>
    </message>
    <message>
        <source>pixexls of SPACE char</source>
        <translation>pixels of SPACE char</translation>
    </message>
    <message>
        <source>drawString (UTF-8)</source>
        <translation>drawString (UTF-8)</translation>
    </message>
    <message>
        <source>&lt;name&gt;_drawString(utf8, x, y, fallback, setPixel, context) and &lt;name&gt;_glyphIndex(code) beside the font; the UTF-8 reader vx_utf8_next in vx_fonts.h</source>
        <translation>&lt;name&gt;_drawString(utf8, x, y, fallback, setPixel, context) and &lt;name&gt;_glyphIndex(code) beside the font; the UTF-8 reader vx_utf8_next in vx_fonts.h</translation>
    </message>
    <message>
        <source> Other options </source>
        <translation> Other options </translation>
    </message>
    <message>
        <source>Include width into char defs</source>
        <translation>Include width into char defs</translation>
    </message>
    <message>
        <source>Delphi syntax</source>
        <translation>Delphi syntax</translation>
    </message>
    <message>
        <source>Single C file source</source>
        <translation>Single C file source</translation>
    </message>
    <message>
        <source>plik źródłowy:</source>
        <translation>source file:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>plik nagłówkowy:</source>
        <translation>header file:</translation>
    </message>
    <message>
        <source>Larchleaf font style</source>
        <translation>Larchleaf font style</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Rows below the baseline:</source>
        <translation>Rows below the baseline:</translation>
    </message>
    <message>
        <source>The descent: 0 puts the baseline under the bottom row</source>
        <translation>The descent: 0 puts the baseline under the bottom row</translation>
    </message>
    <message>
        <source>Preview…</source>
        <translation>Preview…</translation>
    </message>
    <message>
        <source>Library formats</source>
        <translation>Library formats</translation>
    </message>
    <message>
        <source>Copy Code To Clipboard</source>
        <translation>Copy Code To Clipboard</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>flash: %1 bytes</source>
        <translation>flash: %1 bytes</translation>
    </message>
    <message>
        <source>Codes in Unicode (ISO10646-1)</source>
        <translation>Codes in Unicode (ISO10646-1)</translation>
    </message>
    <message>
        <source>The text cannot be read back: %1</source>
        <translation>The text cannot be read back: %1</translation>
    </message>
    <message>
        <source> The text is not saved: choose fewer characters.</source>
        <translation> The text is not saved: choose fewer characters.</translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation>Proportional</translation>
    </message>
    <message>
        <source>Prop</source>
        <translation>Prop</translation>
    </message>
    <message>
        <source>proportional font</source>
        <translation>proportional font</translation>
    </message>
    <message>
        <source> Nothing was saved: choose fewer characters.</source>
        <translation> Nothing was saved: choose fewer characters.</translation>
    </message>
    <message>
        <source>%1 is the font file itself: choose another name for the C text.</source>
        <translation>%1 is the font file itself: choose another name for the C text.</translation>
    </message>
    <message>
        <source>( C source file *.c )|*.c</source>
        <translation>( C source file *.c )|*.c</translation>
    </message>
    <message>
        <source>( C header file *.h )|*.h</source>
        <translation>( C header file *.h )|*.h</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TForm1</name>
    <message>
        <source>Glyphmill XE   </source>
        <translation>Glyphmill XE   </translation>
    </message>
    <message>
        <source> [Linux edition]</source>
        <translation> [Linux edition]</translation>
    </message>
    <message>
        <source>wait for update check ...</source>
        <translation>wait for update check ...</translation>
    </message>
    <message>
        <source>Update check is off (Help &gt; Check for updates)</source>
        <translation>Update check is off (Help &gt; Check for updates)</translation>
    </message>
    <message>
        <source>&lt;FONT size=&quot;14&quot; face=&quot;Consolas&quot; color=&quot;#ff0044&quot;&gt;&lt;B&gt;&lt;blink&gt;Click &amp;&amp; get update: ver.</source>
        <translation>&lt;FONT size=&quot;14&quot; face=&quot;Consolas&quot; color=&quot;#ff0044&quot;&gt;&lt;B&gt;&lt;blink&gt;Click &amp;&amp; get update: ver.</translation>
    </message>
    <message>
        <source>Update check failed: </source>
        <translation>Update check failed: </translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>It&apos;s current ver. of Glyphmill XE </source>
        <translation>It&apos;s the current version of Glyphmill XE </translation>
    </message>
    <message>
        <source>Pliki źródłowe (*.C)|*.c|Pliki nagłówkowe (*.H)|*.h</source>
        <translation>Source files (*.C)|*.c|Header files (*.H)|*.h</translation>
    </message>
    <message>
        <source>flash: %1 bytes, more than the %2 set</source>
        <translation>flash: %1 bytes, more than the %2 set</translation>
    </message>
    <message>
        <source>flash: %1 bytes</source>
        <translation>flash: %1 bytes</translation>
    </message>
    <message>
        <source>generating</source>
        <translation>generating</translation>
    </message>
    <message>
        <source>Binary font (*.bin)|*.bin|All files (*)|*</source>
        <translation>Binary font (*.bin)|*.bin|All files (*)|*</translation>
    </message>
    <message>
        <source>The font file is named %1 instead of %2 (Petit FatFs opens ASCII 8.3 names only).</source>
        <translation>The font file is named %1 instead of %2 (Petit FatFs opens ASCII 8.3 names only).</translation>
    </message>
    <message>
        <source>out of date: press Generuj</source>
        <translation>out of date: press Generate</translation>
    </message>
    <message>
        <source>The text below was made with other settings, characters or glyphs than the window shows now.</source>
        <translation>The text below was made with other settings, characters or glyphs than the window shows now.</translation>
    </message>
    <message>
        <source>The text was made with other settings, characters or glyphs than the window shows now (press Generuj to make it anew).

Save it as it is?</source>
        <translation>The text was made with other settings, characters or glyphs than the window shows now (press Generate to make it anew).

Save it as it is?</translation>
    </message>
    <message>
        <source>Add to project</source>
        <translation>Add to project</translation>
    </message>
    <message>
        <source>Glyphmill project (*.toml)|*.toml|All files (*)|*</source>
        <translation>Glyphmill project (*.toml)|*.toml|All files (*)|*</translation>
    </message>
    <message>
        <source>Asset name (it names the files the build writes):</source>
        <translation>Asset name (it names the files the build writes):</translation>
    </message>
    <message>
        <source>The memo holds no characters to convert.</source>
        <translation>The memo holds no characters to convert.</translation>
    </message>
    <message>
        <source>The font was added to %1 as [font.%2].</source>
        <translation>The font was added to %1 as [font.%2].</translation>
    </message>
    <message>
        <source> Its C types and declarations are in the profile %1 beside it.</source>
        <translation> Its C types and declarations are in the profile %1 beside it.</translation>
    </message>
    <message>
        <source> A project builds the text module; the binary font file is made here only.</source>
        <translation> A project builds the text module; the binary font file is made here only.</translation>
    </message>
    <message>
        <source>The picture was added to %1 as [mono.%2], and saved beside it as %3.</source>
        <translation>The picture was added to %1 as [mono.%2], and saved beside it as %3.</translation>
    </message>
    <message>
        <source>Open a picture first: the display picture is what the project converts.</source>
        <translation>Open a picture first: the display picture is what the project converts.</translation>
    </message>
    <message>
        <source>The display picture was added to %1 as [rgb.%2], and saved beside it as %3.</source>
        <translation>The display picture was added to %1 as [rgb.%2], and saved beside it as %3.</translation>
    </message>
    <message>
        <source>The text in the editors cannot be read back as %1:

%2</source>
        <translation>The text in the editors cannot be read back as %1:

%2</translation>
    </message>
    <message>
        <source>&amp;Plik</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Zapisz plik źródłowy *.c</source>
        <translation>&amp;Save source file *.c</translation>
    </message>
    <message>
        <source>Zapisz plik &amp;nagłówkowy *.h</source>
        <translation>Save &amp;header file *.h</translation>
    </message>
    <message>
        <source>Add to &amp;project…</source>
        <translation>Add to &amp;project…</translation>
    </message>
    <message>
        <source>The page&apos;s font or picture and its settings as an asset of a project file that glyphmill-cli build makes</source>
        <translation>The page&apos;s font or picture and its settings as an asset of a project file that glyphmill-cli build makes</translation>
    </message>
    <message>
        <source>Za&amp;kończ</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Ustawienia</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Tekst</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Grafika</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Konwersja RGB</source>
        <translation>RGB conversion</translation>
    </message>
    <message>
        <source>Grafika rastrowa monochromatyczna</source>
        <translation>Monochrome raster graphics</translation>
    </message>
    <message>
        <source>Konwersja RGB plików graficznych</source>
        <translation>RGB conversion of picture files</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>plik źródłowy:</source>
        <translation>source file:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>plik nagłówkowy:</source>
        <translation>header file:</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>clear all</translation>
    </message>
    <message>
        <source>Quick settings</source>
        <translation>Quick settings</translation>
    </message>
    <message>
        <source>down space in pixels</source>
        <translation>down space in pixels</translation>
    </message>
    <message>
        <source>pixexls of char interspace</source>
        <translation>pixels of char interspace</translation>
    </message>
    <message>
        <source>pixexls of SPACE char</source>
        <translation>pixels of SPACE char</translation>
    </message>
    <message>
        <source>Width (X):</source>
        <translation>Width (X):</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Tighest</source>
        <translation>Tightest</translation>
    </message>
    <message>
        <source>utwórz wersję binarną</source>
        <translation>create binary version</translation>
    </message>
    <message>
        <source>Generuj</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>vertical</source>
        <translation>vertical</translation>
    </message>
    <message>
        <source>columns, the top row in bit 0, as page controllers (SSD1306, PCD8544, ST7565) take them; &quot;vertical&quot; keeps the top row in bit 7</source>
        <translation>columns, the top row in bit 0, as page controllers (SSD1306, PCD8544, ST7565) take them; &quot;vertical&quot; keeps the top row in bit 7</translation>
    </message>
    <message>
        <source>Pointer for SD Card</source>
        <translation>Pointer for SD Card</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Preview…</source>
        <translation>Preview…</translation>
    </message>
    <message>
        <source>Draw a sample line from the bytes just generated, as the firmware will</source>
        <translation>Draw a sample line from the bytes just generated, as the firmware will</translation>
    </message>
    <message>
        <source>page controllers take T2B columns, the others horizontal rows</source>
        <translation>page controllers take T2B columns, the others horizontal rows</translation>
    </message>
    <message>
        <source>Unable to create folder %1</source>
        <translation>Unable to create folder %1</translation>
    </message>
    <message>
        <source>the picture on the &quot;Grafika&quot; page</source>
        <translation>the picture on the &quot;Graphics&quot; page</translation>
    </message>
    <message>
        <source>the display picture on the &quot;Konwersja RGB&quot; page</source>
        <translation>the display picture on the &quot;RGB conversion&quot; page</translation>
    </message>
    <message>
        <source>a glyph changed in Pixel Font Edit, not saved into the strip</source>
        <translation>a glyph changed in Pixel Font Edit, not saved into the strip</translation>
    </message>
    <message>
        <source>the glyphs touched up in Pixel Font Edit, in no saved output</source>
        <translation>the glyphs touched up in Pixel Font Edit, in no saved output</translation>
    </message>
    <message>
        <source>the source file text, edited by hand</source>
        <translation>the source file text, edited by hand</translation>
    </message>
    <message>
        <source>the header file text, edited by hand</source>
        <translation>the header file text, edited by hand</translation>
    </message>
    <message>
        <source>the RGB header text, edited by hand</source>
        <translation>the RGB header text, edited by hand</translation>
    </message>
    <message>
        <source>Not saved:

- </source>
        <translation>Not saved:

- </translation>
    </message>
    <message>
        <source>

Quit Glyphmill and lose it?</source>
        <translation>

Quit Glyphmill and lose it?</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Windows opened from now on speak the language chosen; restart Glyphmill for the windows open now.</source>
        <translation>Windows opened from now on speak the language chosen; restart Glyphmill for the windows open now.</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TForm2</name>
    <message>
        <source>Konfiguracja danych wyjściowych</source>
        <translation>Output data configuration</translation>
    </message>
    <message>
        <source>Profil:</source>
        <translation>Profile:</translation>
    </message>
    <message>
        <source>Otwórz plik profilu</source>
        <translation>Open profile file</translation>
    </message>
    <message>
        <source>Zapisz plik profilu</source>
        <translation>Save profile file</translation>
    </message>
    <message>
        <source> Padding Removal </source>
        <translation> Padding Removal </translation>
    </message>
    <message>
        <source>Height (Y):</source>
        <translation>Height (Y):</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Tighest</source>
        <translation>Tightest</translation>
    </message>
    <message>
        <source>Tighest: the cropped layout, each glyph stored with only its rows that hold ink (FONT_CHAR_INFO_CROPPED carries the top row and the row count)</source>
        <translation>Tightest: the cropped layout, each glyph stored with only its rows that hold ink (FONT_CHAR_INFO_CROPPED carries the top row and the row count)</translation>
    </message>
    <message>
        <source>Width (X):</source>
        <translation>Width (X):</translation>
    </message>
    <message>
        <source> Space generation </source>
        <translation> Space generation </translation>
    </message>
    <message>
        <source>pixexls of char interspace</source>
        <translation>pixels of char interspace</translation>
    </message>
    <message>
        <source>pixexls of SPACE char</source>
        <translation>pixels of SPACE char</translation>
    </message>
    <message>
        <source> Format nazw zmiennych gdzie {0} oznacza  nazwę fontu </source>
        <translation> Variable names, where {0} stands for the font name </translation>
    </message>
    <message>
        <source>Bitmaps:</source>
        <translation>Bitmaps:</translation>
    </message>
    <message>
        <source>Character info:</source>
        <translation>Character info:</translation>
    </message>
    <message>
        <source>Font info:</source>
        <translation>Font info:</translation>
    </message>
    <message>
        <source>8-bit typ:</source>
        <translation>8-bit type:</translation>
    </message>
    <message>
        <source>16-bit typ:</source>
        <translation>16-bit type:</translation>
    </message>
    <message>
        <source>Flash size (bytes):</source>
        <translation>Flash size (bytes):</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>&quot;Generuj&quot; warns when the module takes more flash than this; empty: not checked</source>
        <translation>&quot;Generate&quot; warns when the module takes more flash than this; empty: not checked</translation>
    </message>
    <message>
        <source>Character codes:</source>
        <translation>Character codes:</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Unicode: the table is indexed by each character&apos;s Unicode value. A code page: by its byte there, as a firmware keeps its strings in that code page.</source>
        <translation>Unicode: the table is indexed by each character&apos;s Unicode value. A code page: by its byte there, as a firmware keeps its strings in that code page.</translation>
    </message>
    <message>
        <source>Table index:</source>
        <translation>Table index:</translation>
    </message>
    <message>
        <source>contiguous (a descriptor for every code)</source>
        <translation>contiguous (a descriptor for every code)</translation>
    </message>
    <message>
        <source>ranges (descriptors for runs of codes)</source>
        <translation>ranges (descriptors for runs of codes)</translation>
    </message>
    <message>
        <source>Ranges: no descriptors for the codes between scattered letters, and any character of the Basic Multilingual Plane; the record type is FONT_INFO_RANGES.</source>
        <translation>Ranges: no descriptors for the codes between scattered letters, and any character of the Basic Multilingual Plane; the record type is FONT_INFO_RANGES.</translation>
    </message>
    <message>
        <source>Bitmap coding:</source>
        <translation>Bitmap coding:</translation>
    </message>
    <message>
        <source>plain bits</source>
        <translation>plain bits</translation>
    </message>
    <message>
        <source>run-length coded (horizontal; drawString decodes)</source>
        <translation>run-length coded (horizontal; drawString decodes)</translation>
    </message>
    <message>
        <source>Split the bitmaps into arrays of at most 32,767 bytes (far reads)</source>
        <translation>Split the bitmaps into arrays of at most 32,767 bytes (far reads)</translation>
    </message>
    <message>
        <source>For fonts larger than one avr-gcc object: each glyph in one part, read by the generated drawString with pgm_read_byte_far beyond 64 KiB</source>
        <translation>For fonts larger than one avr-gcc object: each glyph in one part, read by the generated drawString with pgm_read_byte_far beyond 64 KiB</translation>
    </message>
    <message>
        <source>Bits a pixel:</source>
        <translation>Bits a pixel:</translation>
    </message>
    <message>
        <source>1 (ink or paper)</source>
        <translation>1 (ink or paper)</translation>
    </message>
    <message>
        <source>2 (anti-aliased: 4 levels; LVGL format)</source>
        <translation>2 (anti-aliased: 4 levels; LVGL format)</translation>
    </message>
    <message>
        <source>4 (anti-aliased: 16 levels; LVGL format)</source>
        <translation>4 (anti-aliased: 16 levels; LVGL format)</translation>
    </message>
    <message>
        <source>Anti-aliased glyphs are rendered afresh with smoothing and written as an LVGL font; the other formats hold ink and paper only</source>
        <translation>Anti-aliased glyphs are rendered afresh with smoothing and written as an LVGL font; the other formats hold ink and paper only</translation>
    </message>
    <message>
        <source>Leave out characters the face has no glyph for</source>
        <translation>Leave out characters the face has no glyph for</translation>
    </message>
    <message>
        <source>Off: they are drawn as the face&apos;s &quot;missing&quot; box. On: their descriptors stay empty.</source>
        <translation>Off: they are drawn as the face&apos;s &quot;missing&quot; box. On: their descriptors stay empty.</translation>
    </message>
    <message>
        <source>Add text drawing C: a UTF-8 reader, the glyph lookup, drawString</source>
        <translation>Add text drawing C: a UTF-8 reader, the glyph lookup, drawString</translation>
    </message>
    <message>
        <source>&lt;FontId&gt;_drawString(utf8, x, y, fallback, setPixel, context) and &lt;FontId&gt;_glyphIndex(code) beside the font; vx_utf8_next in vx_fonts.h</source>
        <translation>&lt;FontId&gt;_drawString(utf8, x, y, fallback, setPixel, context) and &lt;FontId&gt;_glyphIndex(code) beside the font; vx_utf8_next in vx_fonts.h</translation>
    </message>
    <message>
        <source> Own includes on top of files </source>
        <translation> Own includes on top of files </translation>
    </message>
    <message>
        <source>load defaults</source>
        <translation>load defaults</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>National characters from file</source>
        <translation>National characters from file</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Brak plików konfiguracyjnych    </source>
        <translation>No profile files    </translation>
    </message>
    <message>
        <source>Plik profilu (*.INI)|*.ini</source>
        <translation>Profile file (*.INI)|*.ini</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TUserSmallFontGen</name>
    <message>
        <source>There are unsaved data, would you like to continue ?   </source>
        <translation>There are unsaved data, would you like to continue ?   </translation>
    </message>
    <message>
        <source>There is unsaved data, would you like to EXIT without save ?   </source>
        <translation>There is unsaved data, would you like to EXIT without save ?   </translation>
    </message>
    <message>
        <source>( vxFont file *.VXF )|*.vxf</source>
        <translation>( vxFont file *.VXF )|*.vxf</translation>
    </message>
    <message>
        <source>( vxFont file *.VXF )|*.vxf|( text files *.TXT )|*.txt</source>
        <translation>( vxFont file *.VXF )|*.vxf|( text files *.TXT )|*.txt</translation>
    </message>
    <message>
        <source>SFG</source>
        <translation>SFG</translation>
    </message>
    <message>
        <source>Open Font</source>
        <translation>Open Font</translation>
    </message>
    <message>
        <source>Open Font from disc</source>
        <translation>Open Font from disc</translation>
    </message>
    <message>
        <source>&amp;New font</source>
        <translation>&amp;New font</translation>
    </message>
    <message>
        <source>Start New Font</source>
        <translation>Start New Font</translation>
    </message>
    <message>
        <source>Save font</source>
        <translation>Save font</translation>
    </message>
    <message>
        <source>Save Font into a file *.VXF</source>
        <translation>Save Font into a file *.VXF</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>import</source>
        <translation>import</translation>
    </message>
    <message>
        <source>Import characters from an installed font</source>
        <translation>Import characters from an installed font</translation>
    </message>
    <message>
        <source>write</source>
        <translation>write</translation>
    </message>
    <message>
        <source>Write preview char into a font</source>
        <translation>Write preview char into a font</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>Erase preview character</source>
        <translation>Erase preview character</translation>
    </message>
    <message>
        <source>C source export, %1</source>
        <translation>C source export, %1</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Import &amp;BDF font…</source>
        <translation>Import &amp;BDF font…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Use wallpaper</source>
        <translation>Use wallpaper</translation>
    </message>
    <message>
        <source>Load wallpaper</source>
        <translation>Load wallpaper</translation>
    </message>
    <message>
        <source>Hide Glyphmill on start</source>
        <translation>Hide Glyphmill on start</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Mouse help</source>
        <translation>Mouse help</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>C source
EXPORT</source>
        <translation>C source
EXPORT</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;font-size:15pt; font-weight:bold; color:silver;&apos;&gt;Vered&lt;span style=&apos;color:#2050e0;&apos;&gt;A&lt;/span&gt;zez Izevazure&lt;/span&gt;&lt;br&gt;&lt;span style=&apos;font-size:7pt; color:gray;&apos;&gt;Glyphmill part &amp;nbsp;&lt;b style=&apos;color:#2050e0;&apos;&gt;S F G&lt;/b&gt;&lt;/span&gt;</source>
        <translation>&lt;span style=&apos;font-size:15pt; font-weight:bold; color:silver;&apos;&gt;Vered&lt;span style=&apos;color:#2050e0;&apos;&gt;A&lt;/span&gt;zez Izevazure&lt;/span&gt;&lt;br&gt;&lt;span style=&apos;font-size:7pt; color:gray;&apos;&gt;Glyphmill part &amp;nbsp;&lt;b style=&apos;color:#2050e0;&apos;&gt;S F G&lt;/b&gt;&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Choosen charset/range</source>
        <translation>Chosen charset/range</translation>
    </message>
    <message>
        <source>Char</source>
        <translation>Char</translation>
    </message>
    <message>
        <source>pattern</source>
        <translation>pattern</translation>
    </message>
    <message>
        <source>Font range - from:</source>
        <translation>Font range - from:</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>Font size - width:</source>
        <translation>Font size - width:</translation>
    </message>
    <message>
        <source>height:</source>
        <translation>height:</translation>
    </message>
    <message>
        <source>Font name:</source>
        <translation>Font name:</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>The font&apos;s name (no &apos;:&apos;)</source>
        <translation>The font&apos;s name (no &apos;:&apos;)</translation>
    </message>
    <message>
        <source>Grid size:</source>
        <translation>Grid size:</translation>
    </message>
    <message>
        <source>Show mouse help</source>
        <translation>Show mouse help</translation>
    </message>
    <message>
        <source>&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;Left click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Set pixel&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Ctrl + Left click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Set full column&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Alt + Left click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Set full row&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;Right click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Clear pixel&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Ctrl + Right click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Clear full column&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Alt + Right click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Clear full row&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td colspan=&quot;6&quot;&gt;&lt;i&gt;Shift works as Alt (window managers often keep Alt + drag for moving windows)&lt;/i&gt;&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;table&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;Left click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Set pixel&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Ctrl + Left click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Set full column&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Alt + Left click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Set full row&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;Right click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Clear pixel&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Ctrl + Right click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Clear full column&lt;/td&gt;&lt;td&gt;&amp;nbsp;&amp;nbsp;&lt;b&gt;Alt + Right click&lt;/b&gt;&lt;/td&gt;&lt;td&gt;: Clear full row&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td colspan=&quot;6&quot;&gt;&lt;i&gt;Shift works as Alt (window managers often keep Alt + drag for moving windows)&lt;/i&gt;&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
    <message>
        <source>sample text:</source>
        <translation>sample text:</translation>
    </message>
    <message>
        <source>the font&apos;s own characters</source>
        <translation>the font&apos;s own characters</translation>
    </message>
    <message>
        <source>move</source>
        <translation>move</translation>
    </message>
    <message>
        <source>Shift up</source>
        <translation>Shift up</translation>
    </message>
    <message>
        <source>Shift left</source>
        <translation>Shift left</translation>
    </message>
    <message>
        <source>Shift right</source>
        <translation>Shift right</translation>
    </message>
    <message>
        <source>Shift down</source>
        <translation>Shift down</translation>
    </message>
    <message>
        <source>snap</source>
        <translation>snap</translation>
    </message>
    <message>
        <source>Snap up</source>
        <translation>Snap up</translation>
    </message>
    <message>
        <source>Snap left</source>
        <translation>Snap left</translation>
    </message>
    <message>
        <source>Snap right</source>
        <translation>Snap right</translation>
    </message>
    <message>
        <source>Snap down</source>
        <translation>Snap down</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>Flip ↔</source>
        <translation>Flip ↔</translation>
    </message>
    <message>
        <source>Flip horizontal</source>
        <translation>Flip horizontal</translation>
    </message>
    <message>
        <source>Flip ↕</source>
        <translation>Flip ↕</translation>
    </message>
    <message>
        <source>Flip vertical</source>
        <translation>Flip vertical</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>Rotate left</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Rotate right</translation>
    </message>
    <message>
        <source>Add char</source>
        <translation>Add char</translation>
    </message>
    <message>
        <source>Add new character at the end of charset</source>
        <translation>Add new character at the end of charset</translation>
    </message>
    <message>
        <source>Del char</source>
        <translation>Del char</translation>
    </message>
    <message>
        <source>Delete character at the end of charset</source>
        <translation>Delete character at the end of charset</translation>
    </message>
    <message>
        <source> Columns </source>
        <translation> Columns </translation>
    </message>
    <message>
        <source>All chars</source>
        <translation>All chars</translation>
    </message>
    <message>
        <source>One char</source>
        <translation>One char</translation>
    </message>
    <message>
        <source>Insert one column at left</source>
        <translation>Insert one column at left</translation>
    </message>
    <message>
        <source>Insert one column at right</source>
        <translation>Insert one column at right</translation>
    </message>
    <message>
        <source>Delete first column</source>
        <translation>Delete first column</translation>
    </message>
    <message>
        <source>Delete last column</source>
        <translation>Delete last column</translation>
    </message>
    <message>
        <source> Rows </source>
        <translation> Rows </translation>
    </message>
    <message>
        <source>Insert one row at top</source>
        <translation>Insert one row at top</translation>
    </message>
    <message>
        <source>Insert one row at bottom</source>
        <translation>Insert one row at bottom</translation>
    </message>
    <message>
        <source>Delete first row</source>
        <translation>Delete first row</translation>
    </message>
    <message>
        <source>Delete last row</source>
        <translation>Delete last row</translation>
    </message>
    <message>
        <source> User colors </source>
        <translation> User colors </translation>
    </message>
    <message>
        <source>pixel</source>
        <translation>pixel</translation>
    </message>
    <message>
        <source>background</source>
        <translation>background</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>frame</translation>
    </message>
    <message>
        <source>set defaults</source>
        <translation>set defaults</translation>
    </message>
    <message>
        <source>space</source>
        <translation>space</translation>
    </message>
    <message>
        <source> proportional</source>
        <translation> proportional</translation>
    </message>
    <message>
        <source> fixed %1 x %2</source>
        <translation> fixed %1 x %2</translation>
    </message>
    <message>
        <source>SFG     [ Glyphmill XE </source>
        <translation>SFG     [ Glyphmill XE </translation>
    </message>
    <message>
        <source>Open file problem ! </source>
        <translation>Open file problem ! </translation>
    </message>
    <message>
        <source>BDF font (*.bdf)|*.bdf|All files (*)|*</source>
        <translation>BDF font (*.bdf)|*.bdf|All files (*)|*</translation>
    </message>
    <message>
        <source>Put the characters of %1 into this font&apos;s range %2..%3 (Yes), or open it as a new font (No)?</source>
        <translation>Put the characters of %1 into this font&apos;s range %2..%3 (Yes), or open it as a new font (No)?</translation>
    </message>
    <message>
        <source>import BDF</source>
        <translation>import BDF</translation>
    </message>
    <message>
        <source>Import BDF</source>
        <translation>Import BDF</translation>
    </message>
    <message>
        <source>Save char (  [ </source>
        <translation>Save char (  [ </translation>
    </message>
    <message>
        <source> ]  -  ascii: </source>
        <translation> ]  -  ascii: </translation>
    </message>
    <message>
        <source>Delete last char ? </source>
        <translation>Delete last char ? </translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>JPEG Image File (*.jpg)|*.jpg|Portable Network Graphics (*.png)|*.png</source>
        <translation>JPEG Image File (*.jpg)|*.jpg|Portable Network Graphics (*.png)|*.png</translation>
    </message>
    <message>
        <source>Cannot open picture %1</source>
        <translation>Cannot open picture %1</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TframeGrafika</name>
    <message>
        <source>The picture size must be from 1 to %1 pixels, not %2.</source>
        <translation>The picture size must be from 1 to %1 pixels, not %2.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open a picture file or capture the desktop</source>
        <translation>Open a picture file or capture the desktop</translation>
    </message>
    <message>
        <source>Width (X):</source>
        <translation>Width (X):</translation>
    </message>
    <message>
        <source>Height (Y):</source>
        <translation>Height (Y):</translation>
    </message>
    <message>
        <source>A new size keeps the picture at its %1</source>
        <translation>A new size keeps the picture at its %1</translation>
    </message>
    <message>
        <source>Where the picture stays when its size changes: it is cropped or padded with paper on the other sides</source>
        <translation>Where the picture stays when its size changes: it is cropped or padded with paper on the other sides</translation>
    </message>
    <message>
        <source>pixel</source>
        <translation>pixel</translation>
    </message>
    <message>
        <source>scale</source>
        <translation>scale</translation>
    </message>
    <message>
        <source>rozmiar</source>
        <translation>size</translation>
    </message>
    <message>
        <source>narzędzia</source>
        <translation>tools</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>CLEAR all</source>
        <translation>CLEAR all</translation>
    </message>
    <message>
        <source>set</source>
        <translation>set</translation>
    </message>
    <message>
        <source>SET all</source>
        <translation>SET all</translation>
    </message>
    <message>
        <source>invert</source>
        <translation>invert</translation>
    </message>
    <message>
        <source>INVERT all</source>
        <translation>INVERT all</translation>
    </message>
    <message>
        <source>text:</source>
        <translation>text:</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>pogrubienie</source>
        <translation>bold</translation>
    </message>
    <message>
        <source>kursywa</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>kursywa+pogrubienie</source>
        <translation>italic+bold</translation>
    </message>
    <message>
        <source>invert text</source>
        <translation>invert text</translation>
    </message>
    <message>
        <source>Wstaw</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>CTRL + Left Mouse</source>
        <translation>CTRL + Left Mouse</translation>
    </message>
    <message>
        <source>preview text at pos</source>
        <translation>preview text at pos</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>preview</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>Move Left</source>
        <translation>Move Left</translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation>Move Right</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>HEX
Load</source>
        <translation>HEX
Load</translation>
    </message>
    <message>
        <source>Load HEX from *.c table/file</source>
        <translation>Load HEX from *.c table/file</translation>
    </message>
    <message>
        <source>two color display</source>
        <translation>two color display</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>white</source>
        <translation>white</translation>
    </message>
    <message>
        <source>mono - white background</source>
        <translation>mono - white background</translation>
    </message>
    <message>
        <source>white background</source>
        <translation>white background</translation>
    </message>
    <message>
        <source> settings </source>
        <translation> settings </translation>
    </message>
    <message>
        <source>table name:</source>
        <translation>table name:</translation>
    </message>
    <message>
        <source>const uint8_t picture[] PROGMEM =</source>
        <translation>const uint8_t picture[] PROGMEM =</translation>
    </message>
    <message>
        <source> output format </source>
        <translation> output format </translation>
    </message>
    <message>
        <source>AVR GCC file</source>
        <translation>AVR GCC file</translation>
    </message>
    <message>
        <source>binary file</source>
        <translation>binary file</translation>
    </message>
    <message>
        <source>BMP file</source>
        <translation>BMP file</translation>
    </message>
    <message>
        <source> byte / bits orientation </source>
        <translation> byte / bits orientation </translation>
    </message>
    <message>
        <source>vertical</source>
        <translation>vertical</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>a byte is 8 rows of one column, top row in bit 0</source>
        <translation>a byte is 8 rows of one column, top row in bit 0</translation>
    </message>
    <message>
        <source>a byte is 8 rows of one column, top row in bit 7</source>
        <translation>a byte is 8 rows of one column, top row in bit 7</translation>
    </message>
    <message>
        <source>a byte is 8 columns of one row, left column in bit 0</source>
        <translation>a byte is 8 columns of one row, left column in bit 0</translation>
    </message>
    <message>
        <source>a byte is 8 columns of one row, left column in bit 7</source>
        <translation>a byte is 8 columns of one row, left column in bit 7</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>RLE Compress</source>
        <translation>RLE Compress</translation>
    </message>
    <message>
        <source>Include header size (compressed output only)</source>
        <translation>Include header size (compressed output only)</translation>
    </message>
    <message>
        <source>Normal size:</source>
        <translation>Normal size:</translation>
    </message>
    <message>
        <source>Compressed size:</source>
        <translation>Compressed size:</translation>
    </message>
    <message>
        <source>You can save bytes:</source>
        <translation>You can save bytes:</translation>
    </message>
    <message>
        <source> C Source Preview </source>
        <translation> C Source Preview </translation>
    </message>
    <message>
        <source> Save to file </source>
        <translation> Save to file </translation>
    </message>
    <message>
        <source>move</source>
        <translation>move</translation>
    </message>
    <message>
        <source>new size</source>
        <translation>new size</translation>
    </message>
    <message>
        <source>stroke</source>
        <translation>stroke</translation>
    </message>
    <message>
        <source>Binary file (*.bin)|*.bin</source>
        <translation>Binary file (*.bin)|*.bin</translation>
    </message>
    <message>
        <source>Windows bitmap (*.bmp)|*.bmp</source>
        <translation>Windows bitmap (*.bmp)|*.bmp</translation>
    </message>
    <message>
        <source>C source file (*.c)|*.c</source>
        <translation>C source file (*.c)|*.c</translation>
    </message>
    <message>
        <source>%1 is the file the picture was imported from: choose another name for the output.</source>
        <translation>%1 is the file the picture was imported from: choose another name for the output.</translation>
    </message>
    <message>
        <source>Panel…</source>
        <translation>Panel…</translation>
    </message>
    <message>
        <source>What the panel shows: the output decoded from the bytes it writes, with their size</source>
        <translation>What the panel shows: the output decoded from the bytes it writes, with their size</translation>
    </message>
    <message>
        <source>%1 x %2, decoded from the written bytes — flash: %3 bytes</source>
        <translation>%1 x %2, decoded from the written bytes — flash: %3 bytes</translation>
    </message>
    <message>
        <source>%1 x %2, decoded from the written bytes — file: %3 bytes</source>
        <translation>%1 x %2, decoded from the written bytes — file: %3 bytes</translation>
    </message>
    <message>
        <source>with its decoder, NAME_unpack (C file)</source>
        <translation>with its decoder, NAME_unpack (C file)</translation>
    </message>
    <message>
        <source>The compressed table&apos;s C decoder written after it: it hands a callback every byte of the packed picture</source>
        <translation>The compressed table&apos;s C decoder written after it: it hands a callback every byte of the packed picture</translation>
    </message>
    <message>
        <source>X bitmap, u8g2 drawXBM (*.xbm)|*.xbm</source>
        <translation>X bitmap, u8g2 drawXBM (*.xbm)|*.xbm</translation>
    </message>
    <message>
        <source>Adafruit GFX drawBitmap (*.h)|*.h</source>
        <translation>Adafruit GFX drawBitmap (*.h)|*.h</translation>
    </message>
    <message>
        <source>24 bits a pixel</source>
        <translation>24 bits a pixel</translation>
    </message>
    <message>
        <source>8 bits, palette</source>
        <translation>8 bits, palette</translation>
    </message>
    <message>
        <source>4 bits, palette</source>
        <translation>4 bits, palette</translation>
    </message>
    <message>
        <source>1 bit, black/white</source>
        <translation>1 bit, black/white</translation>
    </message>
    <message>
        <source>A palette makes the file small: 1 bit keeps lit (white) and unlit (black)</source>
        <translation>A palette makes the file small: 1 bit keeps lit (white) and unlit (black)</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TframeKonwersjaRGB</name>
    <message>
        <source>All (*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5;*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2)|*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5;*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2|Controller layouts (*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2)|*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|Icons (*.ico)|*.ico|GIF (*.gif)|*.gif|RGB 8-bit 888 (*.rg8)|*.rg8|RGB 16-bit 565 (*.rg5)|*.rg5</source>
        <translation>All (*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5;*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2)|*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5;*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2|Controller layouts (*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2)|*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|Icons (*.ico)|*.ico|GIF (*.gif)|*.gif|RGB 8-bit 888 (*.rg8)|*.rg8|RGB 16-bit 565 (*.rg5)|*.rg5</translation>
    </message>
    <message>
        <source>brak obrazka, załaduj nowy obraz klawiszem &quot;Open&quot; następnie użyj klawisza &quot;dopasuj&quot; albo zaznacz opcję &quot;jak oryginał&quot;     </source>
        <translation>no picture: load a new one with &quot;Open&quot;, then press &quot;fit&quot; or tick &quot;as original&quot;     </translation>
    </message>
    <message>
        <source>The file %1 does not say in which byte order its RGB565 pixels were written, and they look like Big Endian.

Read them as Big Endian?</source>
        <translation>The file %1 does not say in which byte order its RGB565 pixels were written, and they look like Big Endian.

Read them as Big Endian?</translation>
    </message>
    <message>
        <source>The file %1 does not say in which byte order its RGB565 pixels were written, and its picture does not tell either.

Read them as Big Endian? (No reads them as Little Endian.)</source>
        <translation>The file %1 does not say in which byte order its RGB565 pixels were written, and its picture does not tell either.

Read them as Big Endian? (No reads them as Little Endian.)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Komentarz:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Move the display frame</source>
        <translation>Move the display frame</translation>
    </message>
    <message>
        <source>org size</source>
        <translation>org size</translation>
    </message>
    <message>
        <source>LCD preview</source>
        <translation>LCD preview</translation>
    </message>
    <message>
        <source>as the 565 panel shows it</source>
        <translation>as the 565 panel shows it</translation>
    </message>
    <message>
        <source>The LCD preview in the colours RGB565 can show (the low bits dropped)</source>
        <translation>The LCD preview in the colours RGB565 can show (the low bits dropped)</translation>
    </message>
    <message>
        <source>Width (X):</source>
        <translation>Width (X):</translation>
    </message>
    <message>
        <source>Height (Y):</source>
        <translation>Height (Y):</translation>
    </message>
    <message>
        <source>jak oryginał</source>
        <translation>as original</translation>
    </message>
    <message>
        <source>dopasuj</source>
        <translation>fit</translation>
    </message>
    <message>
        <source>keep aspect ratio</source>
        <translation>keep aspect ratio</translation>
    </message>
    <message>
        <source>&quot;dopasuj&quot; keeps the picture&apos;s proportions and fills the rest of the display white</source>
        <translation>&quot;fit&quot; keeps the picture&apos;s proportions and fills the rest of the display white</translation>
    </message>
    <message>
        <source>Little Endian</source>
        <translation>Little Endian</translation>
    </message>
    <message>
        <source>Big Endian</source>
        <translation>Big Endian</translation>
    </message>
    <message>
        <source>The order of a 16-bit pixel&apos;s two bytes (the byte swap). A panel wired blue-green-red is another thing: choose a BGR format.</source>
        <translation>The order of a 16-bit pixel&apos;s two bytes (the byte swap). A panel wired blue-green-red is another thing: choose a BGR format.</translation>
    </message>
    <message>
        <source>dither:</source>
        <translation>dither:</translation>
    </message>
    <message>
        <source>none (nearest)</source>
        <translation>none (nearest)</translation>
    </message>
    <message>
        <source>Floyd-Steinberg</source>
        <translation>Floyd-Steinberg</translation>
    </message>
    <message>
        <source>Atkinson</source>
        <translation>Atkinson</translation>
    </message>
    <message>
        <source>black/white plane: 1 = black</source>
        <translation>black/white plane: 1 = black</translation>
    </message>
    <message>
        <source>colour plane: 0 = red</source>
        <translation>colour plane: 0 = red</translation>
    </message>
    <message>
        <source>E-paper planes</source>
        <translation>E-paper planes</translation>
    </message>
    <message>
        <source>Byte order</source>
        <translation>Byte order</translation>
    </message>
    <message>
        <source>Dithering</source>
        <translation>Dithering</translation>
    </message>
    <message>
        <source>Save as RGB</source>
        <translation>Save as RGB</translation>
    </message>
    <message>
        <source>generuj tylko plik nagłówkowy *.h</source>
        <translation>generate the header file *.h only</translation>
    </message>
    <message>
        <source>generuj dane bez nagłówka</source>
        <translation>generate the data without a header</translation>
    </message>
    <message>
        <source>table name:</source>
        <translation>table name:</translation>
    </message>
    <message>
        <source>The C array&apos;s name in the header text</source>
        <translation>The C array&apos;s name in the header text</translation>
    </message>
    <message>
        <source>Open picture</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <source>Fit to the display</source>
        <translation>Fit to the display</translation>
    </message>
    <message>
        <source>As the original</source>
        <translation>As the original</translation>
    </message>
    <message>
        <source>The display size must be from 1 to %1 pixels each way, not %2 x %3.</source>
        <translation>The display size must be from 1 to %1 pixels each way, not %2 x %3.</translation>
    </message>
    <message>
        <source>Display size</source>
        <translation>Display size</translation>
    </message>
    <message>
        <source>Display preset</source>
        <translation>Display preset</translation>
    </message>
    <message>
        <source>Pixel format</source>
        <translation>Pixel format</translation>
    </message>
    <message>
        <source>as the panel shows it</source>
        <translation>as the panel shows it</translation>
    </message>
    <message>
        <source>Czekaj, trwa konwersja...</source>
        <translation>Wait, converting...</translation>
    </message>
    <message>
        <source>%1 x %2 — flash: %3 bytes</source>
        <translation>%1 x %2 — flash: %3 bytes</translation>
    </message>
    <message>
        <source>%1 x %2 — raw file: %3 bytes</source>
        <translation>%1 x %2 — raw file: %3 bytes</translation>
    </message>
    <message>
        <source>Bayer 2x2</source>
        <translation>Bayer 2x2</translation>
    </message>
    <message>
        <source>Bayer 4x4</source>
        <translation>Bayer 4x4</translation>
    </message>
    <message>
        <source>Bayer 8x8</source>
        <translation>Bayer 8x8</translation>
    </message>
    <message>
        <source>Floyd-Steinberg and Atkinson spread each pixel&apos;s error; the Bayer matrices make a still pattern, for animations and e-paper</source>
        <translation>Floyd-Steinberg and Atkinson spread each pixel&apos;s error; the Bayer matrices make a still pattern, for animations and e-paper</translation>
    </message>
    <message>
        <source>C text: bytes</source>
        <translation>C text: bytes</translation>
    </message>
    <message>
        <source>C text: drawRGBBitmap words (565)</source>
        <translation>C text: drawRGBBitmap words (565)</translation>
    </message>
    <message>
        <source>C text: pushImage words (565)</source>
        <translation>C text: pushImage words (565)</translation>
    </message>
    <message>
        <source>With &quot;generuj tylko plik nagłówkowy *.h&quot; and the 565 format: the picture as an array of 16-bit words for Adafruit GFX&apos;s drawRGBBitmap or a TFT driver&apos;s pushImage (the byte order swaps each word)</source>
        <translation>With &quot;generate the header file *.h only&quot; and the 565 format: the picture as an array of 16-bit words for Adafruit GFX&apos;s drawRGBBitmap or a TFT driver&apos;s pushImage (the byte order swaps each word)</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TframeTekst</name>
    <message>
        <source>Wybierz czcionkę:</source>
        <translation>Choose font:</translation>
    </message>
    <message>
        <source>Open font file… (.ttf, .otf, .ttc, .pcf, .bdf)</source>
        <translation>Open font file… (.ttf, .otf, .ttc, .pcf, .bdf)</translation>
    </message>
    <message>
        <source>styl</source>
        <translation>style</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>pogrubienie</source>
        <translation>bold</translation>
    </message>
    <message>
        <source>kursywa</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>kursywa+pogrubienie</source>
        <translation>italic+bold</translation>
    </message>
    <message>
        <source>rozmiar</source>
        <translation>size</translation>
    </message>
    <message>
        <source>points (12), or pixels with px (16px)</source>
        <translation>points (12), or pixels with px (16px)</translation>
    </message>
    <message>
        <source>Wybierz zakres znaków:</source>
        <translation>Choose character range:</translation>
    </message>
    <message>
        <source>Dodaj wybrane znaki</source>
        <translation>Add the chosen characters</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>Wyczyść wszystkie znaki</source>
        <translation>Clear all characters</translation>
    </message>
    <message>
        <source>Wysokość znaków:</source>
        <translation>Character height:</translation>
    </message>
    <message>
        <source>Pokazuj Bitmapę</source>
        <translation>Show Bitmap</translation>
    </message>
    <message>
        <source>odśwież</source>
        <translation>refresh</translation>
    </message>
    <message>
        <source> Vered-Azez Izevazure </source>
        <translation> Vered-Azez Izevazure </translation>
    </message>
    <message>
        <source>Char size</source>
        <translation>Char size</translation>
    </message>
    <message>
        <source>import to:</source>
        <translation>import to:</translation>
    </message>
    <message>
        <source>open file</source>
        <translation>open file</translation>
    </message>
    <message>
        <source>SFG Go !</source>
        <translation>SFG Go !</translation>
    </message>
    <message>
        <source>Start  Vered Azez Izevazure</source>
        <translation>Start  Vered Azez Izevazure</translation>
    </message>
    <message>
        <source>file:</source>
        <translation>file:</translation>
    </message>
    <message>
        <source>Font files (*.ttf *.otf *.ttc *.pcf *.pcf.gz *.bdf)|*.ttf;*.otf;*.ttc;*.pcf;*.pcf.gz;*.bdf|All files (*)|*</source>
        <translation>Font files (*.ttf *.otf *.ttc *.pcf *.pcf.gz *.bdf)|*.ttf;*.otf;*.ttc;*.pcf;*.pcf.gz;*.bdf|All files (*)|*</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not installed; %2 stands in for it.</source>
        <translation>&quot;%1&quot; is not installed; %2 stands in for it.</translation>
    </message>
    <message>
        <source> They are left out (empty descriptors).</source>
        <translation> They are left out (empty descriptors).</translation>
    </message>
    <message>
        <source>%1 %2%3       anti-aliased, %4 bits a pixel      height=%5px</source>
        <translation>%1 %2%3       anti-aliased, %4 bits a pixel      height=%5px</translation>
    </message>
    <message>
        <source>The glyphs changed in Pixel Font Edit (%1) are drawn differently with the font settings the boxes hold now, so their changes cannot be kept.

Draw the characters afresh and lose those changes?</source>
        <translation>The glyphs changed in Pixel Font Edit (%1) are drawn differently with the font settings the boxes hold now, so their changes cannot be kept.

Draw the characters afresh and lose those changes?</translation>
    </message>
    <message>
        <source>drawing the glyphs afresh</source>
        <translation>drawing the glyphs afresh</translation>
    </message>
    <message>
        <source>Choose a line of the list of national characters first, then press +.</source>
        <translation>Choose a line of the list of national characters first, then press +.</translation>
    </message>
    <message>
        <source>Nothing to export, please put any text below to export to SFG </source>
        <translation>Nothing to export, please put any text below to export to SFG </translation>
    </message>
    <message>
        <source>Wszystkie</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Cyfry (0-9)</source>
        <translation>Digits (0-9)</translation>
    </message>
    <message>
        <source>Litery (A-z)</source>
        <translation>Letters (A-z)</translation>
    </message>
    <message>
        <source>Małe litery (a-z)</source>
        <translation>Small letters (a-z)</translation>
    </message>
    <message>
        <source>Duże litery (A-Z)</source>
        <translation>Capital letters (A-Z)</translation>
    </message>
    <message>
        <source>Polskie ogonki (Ą-ź) wszystkie</source>
        <translation>Polish letters (Ą-ź), all</translation>
    </message>
    <message>
        <source>Polskie ogonki (ą-ź) małe</source>
        <translation>Polish letters (ą-ź), small</translation>
    </message>
    <message>
        <source>Polskie ogonki (Ą-Ź) duże</source>
        <translation>Polish letters (Ą-Ź), capital</translation>
    </message>
    <message>
        <source>Wszystkie znaki od 33 do 255</source>
        <translation>All characters from 33 to 255</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmAbout</name>
    <message>
        <source>product:</source>
        <translation>product:</translation>
    </message>
    <message>
        <source>addon:</source>
        <translation>addon:</translation>
    </message>
    <message>
        <source>version:</source>
        <translation>version:</translation>
    </message>
    <message>
        <source>contact:</source>
        <translation>contact:</translation>
    </message>
    <message>
        <source>the Glyphmill developers, glyphmill.org</source>
        <translation>the Glyphmill developers, glyphmill.org</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>  fonts and pictures for small displays</source>
        <translation>  fonts and pictures for small displays</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmCview</name>
    <message>
        <source>C source view</source>
        <translation>C source view</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmFirmwarePreview</name>
    <message>
        <source>Firmware preview</source>
        <translation>Firmware preview</translation>
    </message>
    <message>
        <source>Sample:</source>
        <translation>Sample:</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Ink…</source>
        <translation>Ink…</translation>
    </message>
    <message>
        <source>Background…</source>
        <translation>Background…</translation>
    </message>
    <message>
        <source>, decoded from the written bytes</source>
        <translation>, decoded from the written bytes</translation>
    </message>
    <message>
        <source> — flash: %1 bytes</source>
        <translation> — flash: %1 bytes</translation>
    </message>
    <message>
        <source> — font file: %1 bytes</source>
        <translation> — font file: %1 bytes</translation>
    </message>
    <message>
        <source> — 8-bit codes (%1)</source>
        <translation> — 8-bit codes (%1)</translation>
    </message>
    <message>
        <source>Not in the font (the firmware draws nothing for them): </source>
        <translation>Not in the font (the firmware draws nothing for them): </translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmFontEdit</name>
    <message>
        <source>Pixel Font Edit</source>
        <translation>Pixel Font Edit</translation>
    </message>
    <message>
        <source>bitmaps are beeing calculated, wait ...</source>
        <translation>bitmaps are being calculated, wait ...</translation>
    </message>
    <message>
        <source>ASCII = ()</source>
        <translation>ASCII = ()</translation>
    </message>
    <message>
        <source>width = </source>
        <translation>width = </translation>
    </message>
    <message>
        <source>height = </source>
        <translation>height = </translation>
    </message>
    <message>
        <source>preview</source>
        <translation>preview</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>Move Left</source>
        <translation>Move Left</translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation>Move Right</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>CLEAR all</source>
        <translation>CLEAR all</translation>
    </message>
    <message>
        <source>SET all</source>
        <translation>SET all</translation>
    </message>
    <message>
        <source>INVERT all</source>
        <translation>INVERT all</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Level %1 of %2</source>
        <translation>Level %1 of %2</translation>
    </message>
    <message>
        <source>stroke</source>
        <translation>stroke</translation>
    </message>
    <message>
        <source>Save the changes of the glyph “%1” (%2) into the strip before showing another?</source>
        <translation>Save the changes of the glyph “%1” (%2) into the strip before showing another?</translation>
    </message>
    <message>
        <source>ASCII = (%1)</source>
        <translation>ASCII = (%1)</translation>
    </message>
    <message>
        <source>width = %1</source>
        <translation>width = %1</translation>
    </message>
    <message>
        <source>height = %1</source>
        <translation>height = %1</translation>
    </message>
    <message>
        <source>The glyph being edited in Pixel Font Edit has changes that are not saved into the strip.

Save them before %1?</source>
        <translation>The glyph being edited in Pixel Font Edit has changes that are not saved into the strip.

Save them before %1?</translation>
    </message>
    <message>
        <source>move up</source>
        <translation>move up</translation>
    </message>
    <message>
        <source>move down</source>
        <translation>move down</translation>
    </message>
    <message>
        <source>move left</source>
        <translation>move left</translation>
    </message>
    <message>
        <source>move right</source>
        <translation>move right</translation>
    </message>
    <message>
        <source>clear all</source>
        <translation>clear all</translation>
    </message>
    <message>
        <source>set all</source>
        <translation>set all</translation>
    </message>
    <message>
        <source>invert all</source>
        <translation>invert all</translation>
    </message>
    <message>
        <source>save</source>
        <translation>save</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmGetDesktop</name>
    <message>
        <source>The live capture frame needs an X11 session: a Wayland desktop does not let programs read the screen. Save a screenshot with your desktop&apos;s screenshot tool and open it with &quot;Open file&quot;.</source>
        <translation>The live capture frame needs an X11 session: a Wayland desktop does not let programs read the screen. Save a screenshot with your desktop&apos;s screenshot tool and open it with &quot;Open file&quot;.</translation>
    </message>
    <message>
        <source>The live capture frame needs an X11 session; this one (%1) has no screen to read.</source>
        <translation>The live capture frame needs an X11 session; this one (%1) has no screen to read.</translation>
    </message>
    <message>
        <source>CELOWNIK</source>
        <translation>CROSSHAIR</translation>
    </message>
    <message>
        <source>%1 x %2  CAPTURE</source>
        <translation>%1 x %2  CAPTURE</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmHexfromC</name>
    <message>
        <source>Paste here HEX data of desired picture</source>
        <translation>Paste here HEX data of desired picture</translation>
    </message>
    <message>
        <source>Read HEX from C file</source>
        <translation>Read HEX from C file</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source> byte orientation </source>
        <translation> byte orientation </translation>
    </message>
    <message>
        <source>vertical</source>
        <translation>vertical</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>vertical: B2T, top row in bit 7 (unticked T2B, bit 0)
horizontal: L2R, left column in bit 0 (unticked R2L, bit 7)</source>
        <translation>vertical: B2T, top row in bit 7 (unticked T2B, bit 0)
horizontal: L2R, left column in bit 0 (unticked R2L, bit 7)</translation>
    </message>
    <message>
        <source>convert</source>
        <translation>convert</translation>
    </message>
    <message>
        <source> 1 value painted before it.</source>
        <translation> 1 value painted before it.</translation>
    </message>
    <message>
        <source> %1 values painted before it.</source>
        <translation> %1 values painted before it.</translation>
    </message>
    <message>
        <source>%1 values painted.</source>
        <translation>%1 values painted.</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmMonoPreview</name>
    <message>
        <source>There is no picture yet: open a file or capture one from the desktop first.</source>
        <translation>There is no picture yet: open a file or capture one from the desktop first.</translation>
    </message>
    <message>
        <source>All (*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5)|*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|Icons (*.ico)|*.ico|GIF (*.gif)|*.gif|RGB 8-bit 888 (*.rg8)|*.rg8|RGB 16-bit 565 (*.rg5)|*.rg5</source>
        <translation>All (*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5)|*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|Icons (*.ico)|*.ico|GIF (*.gif)|*.gif|RGB 8-bit 888 (*.rg8)|*.rg8|RGB 16-bit 565 (*.rg5)|*.rg5</translation>
    </message>
    <message>
        <source>Picture preview</source>
        <translation>Picture preview</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Capture from desktop</source>
        <translation>Capture from desktop</translation>
    </message>
    <message>
        <source>Your desktop&apos;s screenshot tool picks the area. (The live capture frame needs an X11 session: on Wayland a program cannot see what lies under its window.)</source>
        <translation>Your desktop&apos;s screenshot tool picks the area. (The live capture frame needs an X11 session: on Wayland a program cannot see what lies under its window.)</translation>
    </message>
    <message>
        <source>dopasuj</source>
        <translation>fit</translation>
    </message>
    <message>
        <source>take the whole scaled picture</source>
        <translation>take the whole scaled picture</translation>
    </message>
    <message>
        <source>ZOOM</source>
        <translation>ZOOM</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>max</source>
        <translation>max</translation>
    </message>
    <message>
        <source>org size</source>
        <translation>org size</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>preview</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>poziom konwersji</source>
        <translation>conversion level</translation>
    </message>
    <message>
        <source>dithering</source>
        <translation>dithering</translation>
    </message>
    <message>
        <source>none (threshold)</source>
        <translation>none (threshold)</translation>
    </message>
    <message>
        <source>Floyd-Steinberg</source>
        <translation>Floyd-Steinberg</translation>
    </message>
    <message>
        <source>Atkinson</source>
        <translation>Atkinson</translation>
    </message>
    <message>
        <source>Bayer 2x2</source>
        <translation>Bayer 2x2</translation>
    </message>
    <message>
        <source>Bayer 4x4</source>
        <translation>Bayer 4x4</translation>
    </message>
    <message>
        <source>Bayer 8x8</source>
        <translation>Bayer 8x8</translation>
    </message>
    <message>
        <source>photographs keep their shades as patterns of dots</source>
        <translation>photographs keep their shades as patterns of dots</translation>
    </message>
    <message>
        <source>compare</source>
        <translation>compare</translation>
    </message>
    <message>
        <source>packed colour value</source>
        <translation>packed colour value</translation>
    </message>
    <message>
        <source>brightness (BT.601)</source>
        <translation>brightness (BT.601)</translation>
    </message>
    <message>
        <source>brightness (BT.709)</source>
        <translation>brightness (BT.709)</translation>
    </message>
    <message>
        <source>what the threshold is compared with: the colour packed as B*65536 + G*256 + R, or the pixel&apos;s brightness against the threshold&apos;s grey</source>
        <translation>what the threshold is compared with: the colour packed as B*65536 + G*256 + R, or the pixel&apos;s brightness against the threshold&apos;s grey</translation>
    </message>
    <message>
        <source>Convert mono 1bit</source>
        <translation>Convert mono 1bit</translation>
    </message>
    <message>
        <source>Nothing to convert yet: drag over the picture to choose an area, or press &quot;dopasuj&quot; to take it whole.</source>
        <translation>Nothing to convert yet: drag over the picture to choose an area, or press &quot;fit&quot; to take it whole.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>

No desktop portal can be reached either (there is no session message bus). To capture here, run Glyphmill in a desktop session with D-Bus and install xdg-desktop-portal and your desktop&apos;s portal back end (xdg-desktop-portal-gnome, -kde, -wlr or -gtk), or use an X11 session.</source>
        <translation>

No desktop portal can be reached either (there is no session message bus). To capture here, run Glyphmill in a desktop session with D-Bus and install xdg-desktop-portal and your desktop&apos;s portal back end (xdg-desktop-portal-gnome, -kde, -wlr or -gtk), or use an X11 session.</translation>
    </message>
    <message>
        <source>This X11 session refuses to let programs read the screen.</source>
        <translation>This X11 session refuses to let programs read the screen.</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmPanelPreview</name>
    <message>
        <source>Panel preview</source>
        <translation>Panel preview</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::TfrmRgbHeader</name>
    <message>
        <source>RGB header file</source>
        <translation>RGB header file</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save the text as a C header file</source>
        <translation>Save the text as a C header file</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>C header file (*.h)|*.h|C source file (*.c)|*.c</source>
        <translation>C header file (*.h)|*.h|C source file (*.c)|*.c</translation>
    </message>
</context>
<context>
    <name>glyphmill::gui::UpdateCheck</name>
    <message>
        <source>the answer is not an update manifest (it has no version)</source>
        <translation>the answer is not an update manifest (it has no version)</translation>
    </message>
</context>
</TS>
