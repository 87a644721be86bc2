// The "Konwersja RGB" page driven through the main window: opening and zooming, the three
// ways to the display picture, saving (bytes equal to glyphmill-cli rgb), the header text,
// reading raw files back (with the byte order offered), and bad input.
#include "common/atomic_file.h"
#include "common/vx_tools.h"
#include "gui/app/main_window.h"
#include "gui/common/c_editor.h"
#include "gui/common/raster_views.h"
#include "gui/common/tab_frame.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/rgb/rgb_frame.h"
#include "gui/rgb/rgb_header_window.h"
#include "gui_test_support.h"
#include "imageio/picture_io.h"
#include "rgb/colour_formats.h"
#include "rgb/word_arrays.h"
#include "rgb/rgb_format.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QUndoStack>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

Raster photo(int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.setPixel(x, y, makeColorRef(x * 255 / w, y * 255 / h, 128 + (x - y) / 8));
    return r;
}

struct Page {
    Page() {
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        w = std::make_unique<TForm1>();
        w->resize(1100, 760);
        w->show();
        child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(TForm1::kPageRgb);
        f = static_cast<TframeKonwersjaRGB*>(w->tabFrames()->frame(TForm1::kPageRgb));
    }
    ~Page() {
        if (w)
            closeAnsweringYes(w.get());
    }
    template <typename T> T* get(const char* name) { return child<T>(f, name); }
    // "Add to project…" into FOLDER/glyphmill.toml (the proposed asset name taken), then
    // glyphmill-cli build: the project's text, the messages shown and the build's errors.
    struct Built {
        QByteArray project;
        QStringList messages;
        int exitCode = -1;
        QByteArray errors;
        QByteArray output(const QString& folder, const QString& file) const {
            QFile built(folder + "/generated/" + file);
            return built.open(QIODevice::ReadOnly) ? built.readAll() : QByteArray("<missing>");
        }
    };
    Built addToProjectAndBuild(const QString& folder) {
        Built b;
        setTextQuestionInterceptor([](const QString&, const QString&, const QString& proposed) {
            return std::optional<QString>(proposed);
        });
        {
            FileDialogAnswer answer(folder + "/glyphmill.toml");
            MessageLog log;
            w->addToProject();
            b.messages = log.texts;
        }
        setTextQuestionInterceptor({});
        QFile project(folder + "/glyphmill.toml");
        if (project.open(QIODevice::ReadOnly))
            b.project = project.readAll();
        QProcess cli;
        cli.start(GLYPHMILL_CLI, {"build", folder + "/glyphmill.toml"});
        if (cli.waitForFinished(60000))
            b.exitCode = cli.exitCode();
        b.errors = cli.readAllStandardError();
        return b;
    }
    void open(const QString& path) {
        f->openFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(!f->isLoading(), 20000);
    }
    QByteArray save(const QString& path) {
        FileDialogAnswer answer(path);
        get<QPushButton>("btnSave")->click();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not written>");
    }
    std::unique_ptr<TForm1> w;
    TframeKonwersjaRGB* f = nullptr;
};

QString write(const QTemporaryDir& dir, const QString& name, const Raster& r) {
    imageio::savePicture(r, dir.filePath(name));
    return dir.filePath(name);
}

} // namespace

class RgbFrameTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<GuiTestHome>(); }
    void cleanup() { m_home.reset(); }

    void startState() {
        Page page;
        QVERIFY(page.f);
        QCOMPARE(page.get<QComboBox>("ComboBox1")->currentText(), QStringLiteral("320"));
        QCOMPARE(page.get<QComboBox>("ComboBox2")->currentText(), QStringLiteral("240"));
        QCOMPARE(page.get<QComboBox>("ComboBox1")->count(), 121);
        QCOMPARE(page.get<QLabel>("lbZoom")->text(), QStringLiteral("25%"));
        QCOMPARE(page.get<QLabel>("lbSize")->text(), QStringLiteral("x"));
        QVERIFY(!page.get<QWidget>("Panel7")->isVisibleTo(page.f));
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(1);
        QVERIFY(page.get<QWidget>("Panel7")->isVisibleTo(page.f));
        QVERIFY(!page.w->findChild<QWidget*>("pnlRight")->isVisibleTo(page.w.get()));

        MessageLog log;
        page.get<QPushButton>("btnSave")->click();
        QCOMPARE(
            log.texts.value(0),
            QStringLiteral("brak obrazka, załaduj nowy obraz klawiszem \"Open\" następnie "
                           "użyj klawisza \"dopasuj\" albo zaznacz opcję \"jak oryginał\"     "));
        QCOMPARE(log.captions.value(0), QStringLiteral(" OSTRZEŻENIE"));
    }

    void openZoomFitAndSaveLikeTheCommandLine() {
        QTemporaryDir dir;
        Page page;
        page.open(write(dir, "big.png", photo(2000, 1000)));
        QCOMPARE(page.f->viewPicture().width(), 500); // the starting 25 %
        QCOMPARE(page.get<QLabel>("lbSize")->text(), QStringLiteral("500 x 250"));
        page.open(write(dir, "small.bmp", photo(100, 50)));
        QCOMPARE(page.get<QSlider>("TrackBar1")->value(), 100);
        page.open(write(dir, "photo.png", photo(333, 200)));
        page.get<QSlider>("TrackBar1")->setValue(50);
        QCOMPARE(page.f->viewPicture().width(), 166);

        page.get<QPushButton>("btnCrop")->click();
        QCOMPARE(page.f->displayPicture().width(), 320);
        QCOMPARE(page.f->displayPicture().height(), 240);
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(1);
        page.get<QRadioButton>("RadioButton2")->click();
        page.get<QLineEdit>("edKom")->setText("  logo  ");
        FileDialogAnswer proposals("");
        page.get<QPushButton>("btnSave")->click(); // cancelled: nothing written
        QCOMPARE(proposals.proposals.value(0), QStringLiteral("photo"));
        const QByteArray gui = page.save(dir.filePath("out"));
        QVERIFY(QFile::exists(dir.filePath("out.rg5")));
        QFile written(dir.filePath("out.rg5"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QCOMPARE(bytes.size(), 5 + 4 + 320 * 240 * 2);

        // The same display picture through glyphmill-cli rgb gives the same bytes.
        write(dir, "display.bmp", page.f->displayPicture());
        QProcess cli;
        cli.start(GLYPHMILL_CLI, {"rgb", dir.filePath("display.bmp"), dir.filePath("cli"), "-f",
                                  "565", "-b", "big", "-c", "  logo  "});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QFile cliFile(dir.filePath("cli.rg5"));
        QVERIFY(cliFile.open(QIODevice::ReadOnly));
        QCOMPARE(cliFile.readAll(), bytes);
        QCOMPARE(RegReadStr("frmRGBsv1", ""), (dir.path() + "/").toStdString());

        // Header-only: the 320 x 240 table is larger than avr-gcc compiles, refused with the
        // reason; a smaller picture's C text is shown in the RGB header window.
        page.get<QCheckBox>("cbx1")->click();
        {
            MessageLog log;
            page.get<QPushButton>("btnSave")->click();
            QCOMPARE(log.texts.size(), 1);
            QVERIFY2(log.texts.front().startsWith(
                         "The array empty would take 153,609 bytes; avr-gcc compiles one object "
                         "of at most 32,767 bytes."),
                     qPrintable(log.texts.front()));
        }
        for (const auto& [box, size] : {std::pair{"ComboBox1", "100"}, std::pair{"ComboBox2", "50"}}) {
            page.get<QComboBox>(box)->setEditText(size);
            QTest::keyClick(page.get<QComboBox>(box)->lineEdit(), Qt::Key_Return);
        }
        page.get<QPushButton>("btnCrop")->click();
        QCOMPARE(page.f->displayPicture().width(), 100);
        page.get<QPushButton>("btnSave")->click();
        const auto expected = rgb::headerText(page.f->displayPicture(), rgb::RgbFormat::Rgb565,
                                              rgb::ByteOrder::BigEndian, u"  logo  ", false);
        QCOMPARE(page.w->rgbHeaderWindow()->editor()->lines(), expected);
        QVERIFY(page.w->rgbHeaderWindow()->isVisible());
        QCOMPARE(expected[6], std::string("const uint8_t empty[] PROGMEM = {"));
        // A name of the user's, made a C identifier; the window saves the text.
        page.get<QLineEdit>("edTableName")->setText("2nd pic");
        page.get<QPushButton>("btnSave")->click();
        QCOMPARE(page.w->rgbHeaderWindow()->editor()->lines()[6],
                 std::string("const uint8_t picture_2ndpic[] PROGMEM = {"));
        {
            FileDialogAnswer answer(dir.filePath("pic"));
            child<QPushButton>(page.w->rgbHeaderWindow(), "btnSave")->click();
            QFile h(dir.filePath("pic.h"));
            QVERIFY(h.open(QIODevice::ReadOnly));
            const QByteArray saved = h.readAll();
            QVERIFY(saved.contains("const uint8_t picture_2ndpic[] PROGMEM = {\r\n"));
            // Exactly the text the command line writes, its last line break included.
            write(dir, "small_display.bmp", page.f->displayPicture());
            QProcess headerCli;
            headerCli.start(GLYPHMILL_CLI, {"rgb", dir.filePath("small_display.bmp"), "-", "--header-only", "-f",
                                            "565", "-b", "big", "-c", "  logo  ", "-n", "2nd pic"});
            QVERIFY(headerCli.waitForFinished(30000));
            QCOMPARE(headerCli.exitCode(), 0);
            QCOMPARE(saved, headerCli.readAllStandardOutput());
        }
        // A refused text leaves the window empty, not showing the last settings' text.
        for (const auto& [box, size] : {std::pair{"ComboBox1", "320"}, std::pair{"ComboBox2", "240"}}) {
            page.get<QComboBox>(box)->setEditText(size);
            QTest::keyClick(page.get<QComboBox>(box)->lineEdit(), Qt::Key_Return);
        }
        {
            MessageLog log;
            page.get<QPushButton>("btnSave")->click();
            QCOMPARE(log.texts.size(), 1);
        }
        QVERIFY(page.w->rgbHeaderWindow()->editor()->text().isEmpty());
        page.w->rgbHeaderWindow()->hide();
        screenshot(page.w.get(), "rgb_page");
    }

    // The controllers' other layouts on this page: the LCD preview shows the quantised picture,
    // "Save as RGB" writes the core's bytes under the layout's extension, the file opens back,
    // and e-paper's C text has an array per plane.
    void controllerLayoutsSaveAndOpenBack() {
        QTemporaryDir dir;
        Page page;
        page.open(write(dir, "photo.png", photo(333, 200)));
        page.get<QPushButton>("btnCrop")->click();
        auto* formats = page.get<QComboBox>("ComboBox3");
        QCOMPARE(formats->count(), static_cast<int>(rgb::pixelFormats().size()));
        QCOMPARE(formats->itemText(0), QStringLiteral("format 8-bit (888)"));
        QCOMPARE(formats->itemText(1), QStringLiteral("format 16-bit (565)"));
        page.get<QCheckBox>("cbLcdColours")->setChecked(true);
        for (int i = 2; i < static_cast<int>(rgb::pixelFormats().size()); ++i) { // past 888 and 565
            const rgb::FormatInfo& f = rgb::pixelFormats()[static_cast<size_t>(i)];
            formats->setCurrentIndex(i);
            const rgb::PixelLayout layout = page.f->layout();
            QCOMPARE(layout.format, f.format);
            const Raster shown = rgb::quantised(page.f->displayPicture(), layout);
            QCOMPARE(*page.get<PictureView>("img2")->source(), shown);
            const QString name = QStringLiteral("out_%1").arg(QString::fromLatin1(f.key));
            page.save(dir.filePath(name));
            const auto written = readWholeFile(dir.filePath(name + QString::fromLatin1(f.extension)).toStdString());
            QVERIFY2(written, f.key);
            const auto expected = rgb::colourRawFile(page.f->displayPicture(), layout, u"");
            QCOMPARE(*written, std::string(expected.begin(), expected.end()));
            // Under the preview: the size of what is written (the raw file, or the C array).
            const Raster& d = page.f->displayPicture();
            const QString size = QStringLiteral("%1 x %2 \u2014 %3: %4 bytes").arg(d.width()).arg(d.height());
            QCOMPARE(page.get<QLabel>("lblOutputSize")->text(),
                     size.arg(QStringLiteral("raw file"), QLocale().toString(qulonglong(expected.size()))));
            page.get<QCheckBox>("cbx1")->setChecked(true);
            QCOMPARE(page.get<QLabel>("lblOutputSize")->text(),
                     size.arg(QStringLiteral("flash"), QLocale().toString(qulonglong(expected.size()))));
            page.get<QCheckBox>("cbx2")->setChecked(true);
            QCOMPARE(page.get<QLabel>("lblOutputSize")->text(),
                     size.arg(QStringLiteral("flash"),
                              QLocale().toString(qulonglong(rgb::encodedSize(d.width(), d.height(), f.format)))));
            page.get<QCheckBox>("cbx1")->setChecked(false);
            page.get<QCheckBox>("cbx2")->setChecked(false);
            if (f.format != rgb::PixelFormat::Bgr888 && f.format != rgb::PixelFormat::Bgr565) {
                Page other;
                other.open(dir.filePath(name + QString::fromLatin1(f.extension)));
                QVERIFY2(other.f->original() && *other.f->original() == shown, f.key);
            }
        }
        // BGR files open in BGR while a BGR format is chosen.
        formats->setCurrentIndex(2); // bgr888
        Page back;
        back.get<QComboBox>("ComboBox3")->setCurrentIndex(2);
        back.open(dir.filePath("out_bgr888.rg8"));
        QVERIFY(back.f->original() && *back.f->original() == page.f->displayPicture());
        // E-paper: two arrays, the panel's inks in the preview; the controls of the planes.
        formats->setCurrentIndex(2 + 7);
        QVERIFY(page.get<QCheckBox>("cbInvertRed")->isVisibleTo(page.f));
        QVERIFY(!page.get<QWidget>("Panel7")->isVisibleTo(page.f));
        page.get<QCheckBox>("cbx1")->setChecked(true);
        page.get<QPushButton>("btnSave")->click();
        QString text;
        for (const std::string& line : page.w->rgbHeaderWindow()->editor()->lines())
            text += QString::fromStdString(line) + '\n';
        QVERIFY(text.contains("empty_bw[] PROGMEM") && text.contains("empty_red[] PROGMEM"));
        page.w->rgbHeaderWindow()->hide();
        screenshot(page.w.get(), "rgb_page_epaper");
    }

    // A display preset fills the size and layout fields; a field changed afterwards is named.
    void presetsFillTheFieldsAndNameWhatDiffers() {
        Page page;
        auto* presets = page.get<QComboBox>("cboxPreset");
        const int ili = presets->findData(QStringLiteral("ili9341-240x320"));
        QVERIFY(ili > 0);
        page.f->choosePreset(ili);
        QCOMPARE(page.get<QComboBox>("ComboBox1")->currentText(), QStringLiteral("240"));
        QCOMPARE(page.get<QComboBox>("ComboBox2")->currentText(), QStringLiteral("320"));
        QCOMPARE(page.get<QComboBox>("ComboBox3")->currentIndex(), 1);
        QVERIFY(page.get<QRadioButton>("RadioButton2")->isChecked());
        auto* note = page.get<QLabel>("lblPresetNote");
        QVERIFY(!note->isVisibleTo(page.f));
        page.get<QRadioButton>("RadioButton1")->setChecked(true);
        QVERIFY(note->isVisibleTo(page.f));
        QCOMPARE(note->text(), QStringLiteral("differs from the preset: byte order"));
        page.f->choosePreset(presets->findData(QStringLiteral("epd-2in9-bwr-il0373")));
        QCOMPARE(page.f->layout().format, rgb::PixelFormat::Epaper);
        QVERIFY(page.get<QCheckBox>("cbInvertRed")->isChecked());
        QVERIFY(!note->isVisibleTo(page.f));
        page.get<QCheckBox>("cbInvertRed")->setChecked(false);
        QCOMPARE(note->text(), QStringLiteral("differs from the preset: planes"));
        screenshot(page.w.get(), "rgb_page_preset");
    }

    // "Add to project…" on this page: the display picture saved beside the project and the
    // page's choices as keys; glyphmill-cli build writes the bytes "Save as RGB" writes.
    void addToProjectBuildsWhatSaveWrites() {
        QTemporaryDir dir;
        Page page;
        page.open(write(dir, "photo.png", photo(333, 200)));
        page.get<QPushButton>("btnCrop")->click();
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(1); // 565
        page.get<QRadioButton>("RadioButton2")->click();     // big endian
        page.get<QLineEdit>("edKom")->setText(QStringLiteral("logo \u00e9"));
        page.save(dir.filePath("gui"));
        QFile saved(dir.filePath("gui.rg5"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray gui = saved.readAll();
        const Page::Built b = page.addToProjectAndBuild(dir.path());
        QVERIFY2(b.messages.size() == 1 && b.messages.front().contains("[rgb.photo]"), qPrintable(b.messages.join('|')));
        QVERIFY2(b.exitCode == 0, b.errors.constData());
        QCOMPARE(b.output(dir.path(), "photo.rg5"), gui);
    }

    // The ordered dithers on the e-paper inks: the preview is the core's, "Add to project"
    // names the method and the build writes what "Save as RGB" writes.
    void orderedDitherOnEpaperPreviewedSavedAndBuilt() {
        QTemporaryDir dir;
        Page page;
        page.open(write(dir, "photo.png", photo(333, 200)));
        page.get<QPushButton>("btnCrop")->click();
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(2 + 7); // e-paper
        if (!page.get<QCheckBox>("cbLcdColours")->isChecked())
            page.get<QCheckBox>("cbLcdColours")->click();
        auto* dither = page.get<QComboBox>("cboxDither");
        QCOMPARE(dither->count(), 6);
        dither->setCurrentIndex(4); // Bayer 4x4
        QCOMPARE(page.f->layout().diffusion, rgb::Diffusion::Bayer4);
        QCOMPARE(*page.get<PictureView>("img2")->source(), rgb::quantised(page.f->displayPicture(), page.f->layout()));
        page.save(dir.filePath("gui"));
        QFile saved(dir.filePath("gui.ep2"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const Page::Built b = page.addToProjectAndBuild(dir.path());
        QVERIFY(b.project.contains("dither = \"bayer4\""));
        QVERIFY2(b.exitCode == 0, b.errors.constData());
        QCOMPARE(b.output(dir.path(), "photo.ep2"), saved.readAll());
    }

    // The C text of a 565 picture as a library's words: the header window holds what
    // --format rgb565-words writes, its save gives those bytes, and a project builds them.
    void wordArraysAsTheCommandLineWritesThem() {
        QTemporaryDir dir;
        MessageLog messages;
        Page page;
        page.open(write(dir, "photo.png", photo(333, 200)));
        page.get<QPushButton>("btnCrop")->click();
        auto* words = page.get<QComboBox>("cboxCArray");
        QVERIFY(!words->isEnabled()); // 888, no C text
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(1); // 565
        page.get<QRadioButton>("RadioButton2")->click();     // big endian: each word swapped
        page.get<QCheckBox>("cbx1")->setChecked(true);
        QVERIFY(words->isEnabled());
        words->setCurrentIndex(words->findData(QStringLiteral("rgb565-words")));
        // The size under the preview is the words' alone (no picture header).
        const Raster& d = page.f->displayPicture();
        QCOMPARE(page.get<QLabel>("lblOutputSize")->text(),
                 QStringLiteral("%1 x %2 \u2014 flash: %3 bytes")
                     .arg(d.width())
                     .arg(d.height())
                     .arg(QLocale().toString(qulonglong(d.width()) * qulonglong(d.height()) * 2)));
        page.get<QPushButton>("btnSave")->click();
        {
            FileDialogAnswer answer(dir.filePath("gui.h"));
            QVERIFY(page.w->rgbHeaderWindow()->saveText());
        }
        QFile saved(dir.filePath("gui.h"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray gui = saved.readAll();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        QVERIFY(gui.contains("const uint16_t empty[] PROGMEM = {"));
        const std::string expected = rgb::wordArrayText(page.f->displayPicture(), rgb::WordArray::PushImage, "empty", true);
        QCOMPARE(gui, QByteArray::fromStdString(expected));
        QCOMPARE(gui.count("0x"), qsizetype(d.width()) * d.height()); // as many words as the size counts
        page.w->rgbHeaderWindow()->hide();
        // "Add to project" names the words; the build writes the same bytes.
        const Page::Built b = page.addToProjectAndBuild(dir.path());
        QVERIFY(b.project.contains("format = \"rgb565-words\""));
        QVERIFY2(b.exitCode == 0, b.errors.constData());
        QCOMPARE(b.output(dir.path(), "photo.h"), gui);
    }

    // Every control of the page comes back as it was left: the layouts' dither and e-paper
    // boxes and the display list too.
    void everyControlComesBackAsItWas() {
        QTemporaryDir dir;
        Page page;
        auto* tabs = child<QTabWidget>(page.w.get(), "PageControl1");
        page.open(write(dir, "a.png", photo(400, 300)));
        auto* formats = page.get<QComboBox>("ComboBox3");
        for (int i = 0; i < formats->count(); ++i)
            if (formats->itemText(i).contains(QStringLiteral("paper"), Qt::CaseInsensitive))
                formats->setCurrentIndex(i);
        page.get<QComboBox>("cboxDither")->setCurrentIndex(2);
        page.get<QCheckBox>("cbInvertBw")->click();
        page.get<QCheckBox>("cbInvertRed")->click();
        page.get<QCheckBox>("cbx1")->click();
        page.get<QLineEdit>("edTableName")->setText("splash");
        auto states = [](QWidget* frame) {
            QStringList out;
            for (QWidget* w : frame->findChildren<QWidget*>()) {
                const QString name = w->objectName();
                if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
                    continue;
                if (auto* c = qobject_cast<QComboBox*>(w))
                    out << name + "=" + QString::number(c->currentIndex()) + ":" + c->currentText();
                else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
                    out << name + "=" + (b->isChecked() ? "1" : "0");
                else if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(w->parentWidget()))
                    out << name + "=" + e->text();
                else if (auto* sl = qobject_cast<QSlider*>(w))
                    out << name + "=" + QString::number(sl->value());
            }
            out.sort();
            return out;
        };
        const QStringList before = states(page.f);
        QVERIFY(before.contains(QStringLiteral("cboxDither=2:Atkinson")));
        tabs->setCurrentIndex(TForm1::kPageText);
        tabs->setCurrentIndex(TForm1::kPageRgb);
        page.f = static_cast<TframeKonwersjaRGB*>(page.w->tabFrames()->frame(TForm1::kPageRgb));
        QCOMPARE(states(page.f), before);
    }

    void thePageKeepsItsWorkAndANewPictureMakesItsOwnDisplay() {
        QTemporaryDir dir;
        Page page;
        auto* tabs = child<QTabWidget>(page.w.get(), "PageControl1");
        page.open(write(dir, "a.png", photo(2000, 1000)));
        page.get<QPushButton>("btnCrop")->click();
        page.get<QLineEdit>("edKom")->setText("first");
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(1);
        page.get<QRadioButton>("RadioButton2")->click();
        const Raster display = page.f->displayPicture();
        QVERIFY(!page.w->unsavedWork().isEmpty()); // a display picture made, not saved

        // Leaving the page and coming back: picture, view, display, comment and settings.
        tabs->setCurrentIndex(TForm1::kPageText);
        QVERIFY(!page.w->tabFrames()->frame(TForm1::kPageRgb));
        tabs->setCurrentIndex(TForm1::kPageRgb);
        page.f = static_cast<TframeKonwersjaRGB*>(page.w->tabFrames()->frame(TForm1::kPageRgb));
        QCOMPARE(page.f->original()->width(), 2000);
        QCOMPARE(page.f->viewPicture().width(), 500);
        QCOMPARE(page.f->displayPicture(), display);
        QCOMPARE(page.get<QLineEdit>("edKom")->text(), QStringLiteral("first"));
        QCOMPARE(page.f->layout().format, rgb::PixelFormat::Rgb565);
        QVERIFY(page.f->layout().bigEndian);
        QCOMPARE(page.get<QLabel>("lbSize")->text(), QStringLiteral("500 x 250"));

        // Opening another picture makes the display picture anew from it ("dopasuj" was the
        // last way), so "Save as RGB" writes the new picture under the new name.
        const Raster b = photo(1600, 1600);
        page.open(write(dir, "b.png", b));
        Raster expected = b; // fitted from the picture itself, whatever the zoom
        StretchBitmap(expected, 320, 240);
        QCOMPARE(page.f->displayPicture(), expected);
        QVERIFY(page.w->unsavedWork().isEmpty()); // as opened
        FileDialogAnswer answer(dir.filePath("b_out"));
        page.get<QPushButton>("btnSave")->click();
        QCOMPARE(answer.proposals.value(0), QStringLiteral("b"));
        QCOMPARE(answer.filters.value(0), QStringLiteral("RGB 16-bit 565 (*.rg5)|*.rg5"));
        QCOMPARE(rgb::LoadRg5File(dir.filePath("b_out.rg5").toStdString(), rgb::ByteOrder::BigEndian)
                     .picture,
                 [&] {
                     Raster q = expected;
                     rgb::quantise565(q);
                     return q;
                 }());

        // With "jak oryginał" ticked the new picture's view is the display picture.
        page.get<QCheckBox>("CheckBox1")->click();
        page.open(write(dir, "c.png", photo(100, 60)));
        QCOMPARE(page.f->displayPicture(), photo(100, 60));
    }

    void undoAndRedoWalkOpenFitSizeAndLayout() {
        // Each change of the display picture is one step of the page's history, kept while the
        // page is left; Ctrl+Z and Ctrl+Y walk it, and the controls show each state.
        QTemporaryDir dir;
        Page page;
        RgbDocument* doc = page.w->rgbDocument();
        QUndoStack* history = doc->undoStack();
        QCOMPARE(history->count(), 0); // the page's first state is no step
        page.open(write(dir, "a.png", photo(400, 300)));
        const Raster opened = *page.f->original();
        page.get<QPushButton>("btnCrop")->click();
        const Raster fitted = page.f->displayPicture();
        page.get<QComboBox>("ComboBox1")->setEditText("128");
        page.get<QComboBox>("ComboBox2")->setEditText("64");
        page.f->ComboBox1Change();
        QCOMPARE(page.f->displayPicture().width(), 128);
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(1);
        QCOMPARE(page.f->layout().format, rgb::PixelFormat::Rgb565);
        QStringList names;
        for (int i = 0; i < history->count(); ++i)
            names << history->text(i);
        QCOMPARE(names, (QStringList{"Open picture", "Fit to the display", "Display size", "Pixel format"}));

        auto key = [&](int k, Qt::KeyboardModifiers m) {
            auto* target = page.get<QPushButton>("btnSave");
            target->setFocus();
            QTest::keyClick(target, k, m);
        };
        key(Qt::Key_Z, Qt::ControlModifier); // the layout back
        QCOMPARE(page.f->layout().format, rgb::PixelFormat::Rgb888);
        QCOMPARE(page.get<QComboBox>("ComboBox3")->currentIndex(), 0);
        key(Qt::Key_Z, Qt::ControlModifier); // the size back, and the picture fitted to it
        QCOMPARE(page.f->displayPicture(), fitted);
        QCOMPARE(page.get<QComboBox>("ComboBox1")->currentText(), QStringLiteral("320"));

        // Leaving the page keeps the history; the redo comes back on the page made anew.
        auto* tabs = child<QTabWidget>(page.w.get(), "PageControl1");
        tabs->setCurrentIndex(TForm1::kPageText);
        tabs->setCurrentIndex(TForm1::kPageRgb);
        page.f = static_cast<TframeKonwersjaRGB*>(page.w->tabFrames()->frame(TForm1::kPageRgb));
        key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(page.f->displayPicture().width(), 128);
        QCOMPARE(page.get<QComboBox>("ComboBox2")->currentText(), QStringLiteral("64"));
        screenshot(page.w.get(), "rgb_page_redone");
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier); // before the picture was opened
        QVERIFY(!page.f->original());
        QVERIFY(page.f->displayPicture().isEmpty());
        QVERIFY(page.f->viewPicture().isEmpty());
        QVERIFY(page.w->unsavedWork().isEmpty());
        key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(*page.f->original(), opened);
        QCOMPARE(page.get<QLabel>("lbSize")->text(), QStringLiteral("400 x 300")); // the view at the slider's 100 %

        // A run of typing in the comment box is one step; "Save as RGB" writes the state shown.
        page.get<QLineEdit>("edKom")->setText("a");
        page.get<QLineEdit>("edKom")->setText("ab");
        QCOMPARE(history->count(), 2);
        QCOMPARE(history->text(1), QStringLiteral("Comment"));
    }

    void fitAndAsOriginalWorkFromThePictureWhateverTheZoom() {
        QTemporaryDir dir;
        Page page;
        const Raster portrait = photo(900, 1200);
        page.open(write(dir, "portrait.png", portrait));
        QCOMPARE(page.get<QSlider>("TrackBar1")->value(), 25);
        page.get<QPushButton>("btnCrop")->click();
        Raster stretched = portrait;
        StretchBitmap(stretched, 320, 240);
        QCOMPARE(page.f->displayPicture(), stretched);
        // Keeping the aspect ratio: 180 x 240 in the middle of white.
        page.get<QCheckBox>("cbKeepAspect")->click();
        QCOMPARE(page.f->displayPicture(), fitKeepingAspect(portrait, 320, 240, kWhite));
        QCOMPARE(page.f->displayPicture().pixel(0, 120), kWhite);
        // A new height applies on Enter and fits again from the picture.
        page.get<QComboBox>("ComboBox2")->setEditText("120");
        QTest::keyClick(page.get<QComboBox>("ComboBox2")->lineEdit(), Qt::Key_Return);
        QCOMPARE(page.f->displayPicture(), fitKeepingAspect(portrait, 320, 120, kWhite));
        // "jak oryginał" is the picture itself, not the 25 % view.
        page.get<QCheckBox>("CheckBox1")->click();
        QCOMPARE(page.f->displayPicture(), portrait);
        // "org size": the view at 100 %, and the slider and its label say so.
        page.get<QPushButton>("BitBtn1")->click();
        QCOMPARE(page.get<QSlider>("TrackBar1")->value(), 100);
        QCOMPARE(page.get<QLabel>("lbZoom")->text(), QStringLiteral("100%"));
        QCOMPARE(page.f->viewPicture(), portrait);
    }

    void aFlatRg5AsksForItsByteOrder() {
        QTemporaryDir dir;
        const auto bytes = rgb::rawFile(Raster(20, 10, makeColorRef(255, 0, 0)),
                                        rgb::RgbFormat::Rgb565, rgb::ByteOrder::BigEndian, u"");
        writeFileAtomically(dir.filePath("red.rg5").toStdString(),
                            std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                             bytes.size()));
        Page page;
        MessageLog log;
        log.answer = IDYES;
        page.open(dir.filePath("red.rg5"));
        QCOMPARE(log.texts.size(), 1);
        QVERIFY(log.texts.front().contains("does not tell"));
        QCOMPARE(page.f->original()->pixel(0, 0), makeColorRef(248, 0, 0)); // read big endian
        QVERIFY(page.get<QRadioButton>("RadioButton2")->isChecked());
    }

    void asOriginalAndTheMouseFrame() {
        QTemporaryDir dir;
        Page page;
        page.open(write(dir, "p.png", photo(120, 80)));
        QCOMPARE(page.f->viewPicture().width(), 120); // smaller than the view: 100 %
        page.get<QCheckBox>("CheckBox1")->click();
        QCOMPARE(page.f->displayPicture(), page.f->viewPicture());
        QVERIFY(!page.get<QComboBox>("ComboBox1")->isEnabled());
        // The greyed boxes show the size written, the picture's own; the typed size comes back.
        QCOMPARE(page.get<QComboBox>("ComboBox1")->currentText(), QStringLiteral("120"));
        QCOMPARE(page.get<QComboBox>("ComboBox2")->currentText(), QStringLiteral("80"));
        page.get<QCheckBox>("CheckBox1")->click();
        QVERIFY(page.get<QComboBox>("ComboBox1")->isEnabled());
        QCOMPARE(page.get<QComboBox>("ComboBox1")->currentText(), QStringLiteral("320"));
        QCOMPARE(page.get<QComboBox>("ComboBox2")->currentText(), QStringLiteral("240"));
        QCOMPARE(page.f->displayPicture().width(), 320);

        page.get<QComboBox>("ComboBox2")->setEditText("32");
        page.get<QComboBox>("ComboBox1")->setEditText("40");
        QTest::keyClick(page.get<QComboBox>("ComboBox1")->lineEdit(), Qt::Key_Return);
        QCOMPARE(RegReadStr("lcd_kw", ""), std::string("40"));
        page.f->dragFrame(QPoint(0, 0), QPoint(10, 20));
        QCOMPARE(page.f->displayPicture(), copyArea(photo(120, 80), 11, 21, 40, 32, kWhite));
        QCOMPARE(page.get<PictureView>("img1")->marker(), QRect()); // erased on release
        page.f->dragFrame(QPoint(0, 0), QPoint(100, 60));           // partly outside: white there
        QCOMPARE(page.f->displayPicture().pixel(39, 31), kWhite);

        MessageLog log;
        page.get<QComboBox>("ComboBox2")->setEditText("0"); // typing: nothing yet
        QCOMPARE(log.texts.size(), 0);
        QTest::keyClick(page.get<QComboBox>("ComboBox2")->lineEdit(), Qt::Key_Return);
        QCOMPARE(log.texts.size(), 1);
        QCOMPARE(page.f->displayPicture().height(), 32);
        page.get<QComboBox>("ComboBox2")->setEditText("abc"); // a text is taken as 64
        QTest::keyClick(page.get<QComboBox>("ComboBox2")->lineEdit(), Qt::Key_Return);
        QCOMPARE(page.f->displayPicture().height(), 64);
    }

    void rawFilesComeBackWithTheirCommentAndByteOrder() {
        QTemporaryDir dir;
        const Raster picture = photo(60, 40);
        auto writeRaw = [&](const QString& name, rgb::ByteOrder order) {
            const auto bytes = rgb::rawFile(picture, rgb::RgbFormat::Rgb565, order, u"hello");
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
            return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size()));
        };
        const QByteArray little = writeRaw("l.rg5", rgb::ByteOrder::LittleEndian);
        const QByteArray big = writeRaw("b.rg5", rgb::ByteOrder::BigEndian);
        Raster shown = picture;
        rgb::quantise565(shown);

        Page page;
        MessageLog log;
        log.answer = IDYES;
        page.open(dir.filePath("l.rg5"));
        QCOMPARE(log.texts.size(), 0); // little endian: nothing to ask
        QCOMPARE(page.get<QLineEdit>("edKom")->text(), QStringLiteral("hello"));
        QCOMPARE(*page.f->original(), shown);
        page.open(dir.filePath("b.rg5"));
        QCOMPARE(log.texts.size(), 1); // offered the byte order
        QVERIFY(log.texts.front().contains("Big Endian"));
        QCOMPARE(*page.f->original(), shown);
        QVERIFY(page.get<QRadioButton>("RadioButton2")->isChecked());

        // Opened at 100 % and "jak oryginał": saving again gives the same bytes.
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(1);
        page.get<QCheckBox>("CheckBox1")->click();
        page.save(dir.filePath("again.rg5"));
        QFile again(dir.filePath("again.rg5"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), big);

        // Saving over the file the picture came from is refused; the file stays.
        {
            MessageLog refused;
            page.save(dir.filePath("b"));
            QCOMPARE(refused.texts.size(), 1);
            QVERIFY(refused.texts.front().contains("opened from"));
            QFile kept(dir.filePath("b.rg5"));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), big);
        }

        // The 565 preview toggle shows the panel's colours.
        page.get<QCheckBox>("cbLcdColours")->click();
        QVERIFY(page.get<QCheckBox>("cbLcdColours")->isChecked());
        page.get<QComboBox>("ComboBox3")->setCurrentIndex(0);
        QVERIFY(!page.get<QCheckBox>("cbLcdColours")->isEnabled());
    }

    void badFilesAndTargetsChangeNothing() {
        QTemporaryDir dir;
        QFile bad(dir.filePath("bad.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("no picture here");
        bad.close();
        Page page;
        page.open(write(dir, "p.png", photo(50, 40)));
        page.get<QPushButton>("btnCrop")->click();
        const Raster view = page.f->viewPicture();
        MessageLog log;
        page.open(dir.filePath("bad.jpg"));
        QCOMPARE(log.texts.size(), 1);
        QCOMPARE(page.f->viewPicture(), view);
        QVERIFY(page.f->original());
        page.save(dir.filePath("missing/out"));
        QCOMPARE(log.texts.size(), 2);
        QVERIFY(!QFile::exists(dir.filePath("missing/out.rg8")));
        QCOMPARE(page.get<QLabel>("Label10")->text(), QStringLiteral("LCD preview"));
    }

private:
    std::unique_ptr<GuiTestHome> m_home;
};

QTEST_MAIN(RgbFrameTest)
#include "rgb_frame_test.moc"
