// The book-language windows and the "Languages" tab, driven as a user drives them.
#include "flash/FlashAdapter.h"
#include "flash/ScriptedMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "languages/BookLanguages.h"
#include "languages/LanguageFile.h"
#include "languages/ui/AddLanguageForm.h"
#include "languages/ui/FlagForm.h"
#include "languages/ui/LanguageEditForm.h"
#include "languages/ui/LanguageForm.h"
#include "languages/ui/LanguagesPanel.h"
#include "model/MainProject.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace leafline;

namespace {

// Creates the parent folder first, because QFile does not create missing directories. A failed
// open ends this helper alone: ASSERT_TRUE returns from the function it stands in, so the calling
// test runs on with the failure recorded.
void write(const QString& file, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray read(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// One arg() call fills all three %1 places, so "xx" gives the id "xx", the name "xx" and the text
// "loading xx". The order of the two texts matters: the adding test reads the loading text by its
// index, 1.
void writeLanguage(const QString& langs, const QString& code)
{
    write(langs + code + QStringLiteral("/magazine.xml"),
          QStringLiteral("<language id=\"%1\"><text name=\"LNG_LANGUAGE_NAME\" label=\"Language name\">%1</text>"
                         "<text name=\"LNG_LOADING\" label=\"Loading\">loading %1</text></language>")
              .arg(code)
              .toUtf8());
}

// Writes the list as short strings in the order shown, with "+" after a checked code: a checked en
// followed by an unchecked ar gives "en+", "ar".
QStringList rowsOf(const TLanguageEditForm& form)
{
    QStringList rows;
    for (int i = 0; i < form.list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = form.list()->topLevelItem(i);
        rows << item->text(0) + (item->checkState(0) == Qt::Checked ? QStringLiteral("+") : QString());
    }
    return rows;
}

} // namespace

// Installed: en, fr, de, ar shipped; the user added "xx".
class LanguageWindowsTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        m_app = root() + QStringLiteral("app/");
        for (const char* code : {"en", "fr", "de", "ar"})
            writeLanguage(m_app + QStringLiteral("langs/"), QLatin1String(code));
        // The \xC3\xAA bytes are the UTF-8 form of one accented letter. A hex escape runs on as
        // long as hex digits follow, so it ends here because "s" is not one; a name going on with
        // a letter from a to f would need the literal split. The file lists pt, which has no
        // folder under langs, and en, which has one.
        write(m_app + QStringLiteral("langs/langcode.xml"),
              "<langs><lang name=\"Portugu\xC3\xAAs\">pt</lang><lang name=\"English\">en</lang></langs>");
        QDir().mkpath(m_app + QStringLiteral("flags"));
        // fr, ar and xx get no picture of their own. none.png is the one expected for a code
        // without a flag.
        for (const char* flag : {"en", "de", "none"}) {
            QImage image(24, 24, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            ASSERT_TRUE(image.save(m_app + QStringLiteral("flags/") + QLatin1String(flag) + QStringLiteral(".png")));
        }
        // xx goes under the user folder and not under app, which is what makes it deletable in the
        // tests below while de is refused.
        writeLanguage(userDir() + QStringLiteral("langs/"), QStringLiteral("xx"));
    }
    void TearDown() override { SetUILanguage(nullptr); }
    // Builds a new store on each call, so a loop that changes files on disk does not carry on with
    // the store of the round before.
    LanguageStore store() const { return LanguageStore(m_app, userDir()); }

    // Ends with a slash, as the tests append relative paths to it directly.
    QString m_app;
};

// Runs one action per case on a freshly built form and compares the whole list afterwards. The
// form is given en and fr, so these come first, checked and in the given order, and the other
// installed codes follow unchecked in alphabetical order: ar, de, xx.
TEST_F(LanguageWindowsTest, TheBookListEditsAsTheButtonsSay)
{
    struct Case {
        const char* what;
        const char* select;
        // The generic lambdas in the table make the form's type a template parameter, which is why
        // their findChild calls need the word "template". Storing them here fixes that type to
        // TLanguageEditForm.
        std::function<void(TLanguageEditForm&)> act;
        QStringList rows;
        const char* message; // the message box shown, or nullptr
    };
    // Moving en down swaps it with fr, while a move past either end leaves the order alone without
    // a message. Both refused deletions keep the row and show a message; the deletion of xx takes
    // the row away and shows none.
    const std::vector<Case> cases = {
        {"shown", "en", [](auto&) {}, {"en+", "fr+", "ar", "de", "xx"}, nullptr},
        {"down",
         "en",
         [](auto& f) { f.template findChild<QPushButton*>("rbt_down")->click(); },
         {"fr+", "en+", "ar", "de", "xx"},
         nullptr},
        {"up at the top", "en", [](auto& f) { f.moveSelected(-1); }, {"en+", "fr+", "ar", "de", "xx"}, nullptr},
        {"down at the end", "xx", [](auto& f) { f.moveSelected(+1); }, {"en+", "fr+", "ar", "de", "xx"}, nullptr},
        {"delete en",
         "en",
         [](auto& f) { f.template findChild<QPushButton*>("rbt_del")->click(); },
         {"en+", "fr+", "ar", "de", "xx"},
         "LANG_DELENG_ERROR"},
        {"delete shipped",
         "de",
         [](auto& f) { f.deleteSelected(); },
         {"en+", "fr+", "ar", "de", "xx"},
         "LANG_DELSHIPPED_ERROR"},
        {"delete the user's", "xx", [](auto& f) { f.deleteSelected(); }, {"en+", "fr+", "ar", "de"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again in each round, because the deleting case removes the folder and a case
        // placed after it would otherwise start without xx.
        writeLanguage(userDir() + QStringLiteral("langs/"), QStringLiteral("xx"));
        const LanguageStore languages = store();
        TLanguageEditForm form({"en", "fr"}, QString(), languages);
        form.selectCode(QLatin1String(c.select));
        QString shown;
        // Prepared before the action runs, since a modal box holds the action until somebody
        // answers it.
        if (c.message)
            test::PressInNextMessageBox(QMessageBox::Ok, &shown);
        c.act(form);
        EXPECT_EQ(rowsOf(form), c.rows);
        // The message is compared with its %s replaced by the selected code, so the box must name
        // the language it refuses to delete.
        if (c.message)
            EXPECT_EQ(shown,
                      GetConstText(QLatin1String(c.message)).replace(QLatin1String("%s"), QLatin1String(c.select)));
    }
    // Looks at the disk as well as the list. This holds only while the deleting case is the last
    // one, as any later round would write xx again.
    EXPECT_FALSE(QFileInfo::exists(userDir() + QStringLiteral("langs/xx")));
}

// The first form changes two check marks and is accepted, the second is left with nothing checked
// and must refuse. A refused accept leaves the result at mrNone.
TEST_F(LanguageWindowsTest, OkGivesTheCheckedCodesAndNeedsOne)
{
    const LanguageStore languages = store();
    TLanguageEditForm form({"en", "fr"}, QString(), languages);
    // The rows are en, fr, ar, de, xx, so index 1 is fr and index 3 is de. Unchecking the one and
    // checking the other leaves en and de.
    form.list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    form.list()->topLevelItem(3)->setCheckState(0, Qt::Checked);
    form.accept();
    EXPECT_EQ(form.result(), TBaseForm::mrOk);
    EXPECT_EQ(form.checkedCodes(), (QStringList{"en", "de"}));

    TLanguageEditForm none({"en"}, QString(), languages);
    none.list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QString shown;
    test::PressInNextMessageBox(QMessageBox::Ok, &shown);
    none.accept();
    EXPECT_EQ(shown, GetConstText(QStringLiteral("LANG_NO_LANG")));
    EXPECT_EQ(none.result(), TBaseForm::mrNone);
}

// ko exists only in the project's working folder. Building the form must copy it into the user's
// langs folder, and the list then treats it like the other installed codes.
TEST_F(LanguageWindowsTest, ACodeTheProjectCarriesIsInstalledAndShownChecked)
{
    const QString work = root() + QStringLiteral("work/files/langs/");
    writeLanguage(work, QStringLiteral("ko"));
    const LanguageStore languages = store();
    // The second argument is the folder the project's languages are taken from. The tests above
    // pass an empty string there because their codes are already installed.
    TLanguageEditForm form({"ko", "en"}, work, languages);
    // The order is the project's own, ko before en, and then the unchecked rest alphabetically.
    EXPECT_EQ(rowsOf(form), (QStringList{"ko+", "en+", "ar", "de", "fr", "xx"}));
    EXPECT_TRUE(QFileInfo::exists(userDir() + QStringLiteral("langs/ko/magazine.xml")));
}

// Each refused code must leave the form unaccepted with a message naming that code. The accepted
// one creates the language under the user folder from the texts of the language picked to copy
// from.
TEST_F(LanguageWindowsTest, AddingALanguageChecksTheCodeFirst)
{
    struct Case {
        const char* code;
        const char* message; // nullptr: added
    };
    // The codes cover one already installed, one with a space and one that would lead out of the
    // langs folder if used as a folder name. pt stands last because it is the one that changes the
    // disk, and the checks after the loop read what it left.
    const Case cases[] = {
        {"de", "LANG_LANG_EXIST"}, {"p t", "LANG_LANG_CODE"}, {"../x", "LANG_LANG_CODE"}, {"pt", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const LanguageStore languages = store();
        TAddLanguageForm form(languages, {"en", "xx"});
        EXPECT_EQ(form.knownBox()->currentText(), QLatin1String("pt")); // the first known code
        form.codeBox()->setText(QLatin1String(c.code));
        // Index 1 in the list given to the form, en and xx, is xx.
        form.copyFromBox()->setCurrentIndex(1);
        QString shown;
        if (c.message)
            test::PressInNextMessageBox(QMessageBox::Ok, &shown);
        form.accept();
        if (c.message) {
            EXPECT_EQ(shown,
                      GetConstText(QLatin1String(c.message)).replace(QLatin1String("%s"), QLatin1String(c.code)));
            EXPECT_EQ(form.result(), TBaseForm::mrNone);
        } else {
            EXPECT_EQ(form.result(), TBaseForm::mrOk);
            EXPECT_EQ(form.code(), QLatin1String("pt"));
        }
    }
    // Copied from the chosen language, the user's xx.
    EXPECT_EQ(LoadLanguageTexts(userDir() + QStringLiteral("langs/pt/magazine.xml"))[1].text,
              QLatin1String("loading xx"));
    // The new language belongs to the user folder; the program's own langs folder must stay as it
    // was.
    EXPECT_FALSE(QFileInfo::exists(m_app + QStringLiteral("langs/pt")));
}

// Typing "DE" finds de.png, so the case of the code does not matter, and es, which has no picture,
// falls back to none.png. A picture chosen by hand is saved under the code's name as a PNG of flag
// size, here from a 60 by 60 JPEG to 24 by 24.
TEST_F(LanguageWindowsTest, TheFlagShownFollowsTheCodeAndAChosenPictureIsConverted)
{
    const LanguageStore languages = store();
    TAddLanguageForm form(languages, {"en"});
    form.codeBox()->setText(QStringLiteral("DE"));
    EXPECT_EQ(form.chosenFlag(), m_app + QStringLiteral("flags/de.png"));
    form.codeBox()->setText(QStringLiteral("es"));
    EXPECT_EQ(form.chosenFlag(), m_app + QStringLiteral("flags/none.png"));
    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    picture.save(root() + QStringLiteral("es.jpg"));
    // Chosen after the code is typed, since the checks above show that typing a code changes the
    // chosen flag too.
    form.setChosenFlag(root() + QStringLiteral("es.jpg"));
    form.accept();
    ASSERT_EQ(form.result(), TBaseForm::mrOk);
    // QImage is null with size 0 by 0 when the file is missing or cannot be decoded, so the size
    // check also proves that the file was written.
    const QImage flag(userDir() + QStringLiteral("flags/es.png"));
    EXPECT_EQ(flag.size(), QSize(24, 24));
}

// The program folder supplies de, en and none, the user folder xx, and the gallery shows them as
// one list captioned by the file name without its extension.
TEST_F(LanguageWindowsTest, TheFlagGalleryOffersBothFlagFoldersAndRefusesWhatCannotBeRead)
{
    QImage own(24, 24, QImage::Format_RGB32);
    own.fill(Qt::red);
    // QImage::save does not create folders, so the user's flags folder has to exist first.
    QDir().mkpath(userDir() + QStringLiteral("flags"));
    own.save(userDir() + QStringLiteral("flags/xx.png"));
    const LanguageStore languages = store();
    TFlagForm form(languages);
    QStringList captions;
    for (int i = 0; i < form.gallery()->count(); ++i)
        captions << form.gallery()->item(i)->text();
    EXPECT_EQ(captions, (QStringList{"de", "en", "none", "xx"}));
    // Row 3 is xx, the one picture from the user folder, so the path must point there and not into
    // the program folder.
    form.gallery()->setCurrentRow(3);
    EXPECT_EQ(form.fileName(), userDir() + QStringLiteral("flags/xx.png"));

    // The file exists and has a picture's extension, so the refusal has to come from trying to
    // decode its content.
    write(root() + QStringLiteral("broken.png"), "not a picture");
    form.setFileName(root() + QStringLiteral("broken.png"));
    QString shown;
    test::PressInNextMessageBox(QMessageBox::Ok, &shown);
    form.accept();
    EXPECT_EQ(form.result(), TBaseForm::mrNone);
    EXPECT_TRUE(shown.contains(QLatin1String("broken.png")));
}

// Adds a second row beside a valid en row, fills in a PDF and accepts while the row is still being
// edited. A row whose PDF is missing or stays locked is dropped, yet the dialog still ends with
// mrOk and keeps the first row.
TEST_F(LanguageWindowsTest, EachEditionRowIsCheckedWhenItsEditingEnds)
{
    const QString en = root() + QStringLiteral("en.pdf");
    const QString de = root() + QStringLiteral("de.pdf");
    write(en, "%PDF");
    write(de, "%PDF");
    // de.pdf opens with "secret" only.
    const PdfOpener open = [de](const QString& file, const QString& password) {
        // Any password, an empty one included, opens a file other than de.pdf, so en.pdf must be
        // taken without a question.
        return file != de || password == QLatin1String("secret");
    };
    struct Case {
        const char* what;
        QString file;
        // No value means the question was cancelled, and an empty string means it was confirmed
        // with nothing typed. The cases expect both to give the row up.
        QList<std::optional<QString>> answers; // the password questions' answers, in order
        QStringList rows;                      // code=file:password
    };
    // In the second case "wrong" fails, the form asks again, "secret" opens the file, and the
    // password is kept with the row: two questions, "fr=de.pdf:secret". The missing PDF is dropped
    // with no question asked.
    const QList<Case> cases = {
        {"opens", en, {}, {"en=en.pdf:", "fr=en.pdf:"}},
        {"asks until it opens", de, {QString("wrong"), QString("secret")}, {"en=en.pdf:", "fr=de.pdf:secret"}},
        {"given up", de, {std::nullopt}, {"en=en.pdf:"}},
        {"empty answer", de, {QString()}, {"en=en.pdf:"}},
        {"missing PDF", root() + "none.pdf", {}, {"en=en.pdf:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLanguageForm form({{QStringLiteral("en"), en, {}}}, {"en", "fr", "de"});
        form.setPdfOpener(open);
        int asked = 0;
        // QList::value gives a default, here no value, past the end of the list. One question too
        // many therefore counts as cancelled instead of asking forever, and the count checked
        // below shows it.
        form.setPasswordQuestion([&]() -> std::optional<QString> { return c.answers.value(asked++); });
        form.findChild<QPushButton*>("rbt_add")->click();
        // The editors used below belong to the row being edited, so the test stops here if adding
        // did not open row 1.
        ASSERT_EQ(form.editedRow(), 1);
        // The code editor offers the codes no other row uses.
        QStringList offered;
        for (int i = 0; i < form.codeEditor()->count(); ++i)
            offered << form.codeEditor()->itemText(i);
        // en is taken by row 0. The test never picks a code, so the new row gets the first one
        // offered, fr.
        EXPECT_EQ(offered, (QStringList{"fr", "de"}));
        form.fileEditor()->setText(QDir::toNativeSeparators(c.file));
        // The row's editing is still open here, so accepting has to end it first, and with that
        // the PDF is checked.
        form.accept();
        EXPECT_EQ(asked, c.answers.size());
        QStringList rows;
        for (const LanguageEdition& row : form.rows())
            rows << row.code + u'=' + QFileInfo(row.file).fileName() + u':' + row.password;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(form.result(), TBaseForm::mrOk);
    }
}

// No message box answer is prepared for the first row, so its refusal has to be silent. The second
// row goes as usual.
TEST_F(LanguageWindowsTest, TheFirstEditionStaysAndNoRowsEndsAsCancel)
{
    const QString en = root() + QStringLiteral("en.pdf");
    write(en, "%PDF");
    TLanguageForm form({{QStringLiteral("en"), en, {}}, {QStringLiteral("de"), en, {}}}, {"en", "de"});
    // Opens everything, so that no password question can interfere with the deletions.
    form.setPdfOpener([](const QString&, const QString&) { return true; });
    form.list()->setCurrentItem(form.list()->topLevelItem(0));
    form.deleteSelected();
    EXPECT_EQ(form.rows().size(), 2);
    form.list()->setCurrentItem(form.list()->topLevelItem(1));
    form.findChild<QPushButton*>("rbt_delete")->click();
    EXPECT_EQ(form.rows().size(), 1);

    TLanguageForm empty({}, {"en"});
    empty.accept();
    EXPECT_EQ(empty.result(), TBaseForm::mrCancel);
}

// The tab edits the working folder's language files and tells the preview.
class LanguagesPanelTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        // A cleared working folder matters because a language file already lying there is used as
        // it is, as the malformed-file test shows. One left by an earlier test would be displayed
        // too.
        paths::ClearWorkDir();
        m_adapter.SetFlash(&m_host);
    }
    void TearDown() override
    {
        m_adapter.SetFlash(nullptr);
        SetUILanguage(nullptr);
    }
    // The result is joined directly with paths such as "de/navigationbar.xml", so it must end with
    // a slash.
    QString workLangs() const { return paths::workPath(paths::WorkPath::FilesLangs, true); }

    // The order of these members counts: they are initialised as declared, and the context is
    // built from the adapter, which must exist by then.
    ScriptedMovieHost m_host;
    TFlashAdapter m_adapter;
    DesignContext m_context{m_adapter, {}, {}};
};

// Follows one edit the whole way: from the cell in the tree to the XML file in the working folder,
// and from there to the request the scripted host records.
TEST_F(LanguagesPanelTest, AnEditedTextIsWrittenToTheWorkingFolderAndReachesThePreview)
{
    TProject project;
    project.BookLangs = QStringLiteral("en,de,zz");
    LanguagesPanel panel(m_context);
    panel.showProject(project);
    // zz is installed nowhere: left out; en and de are brought into the working folder.
    QStringList codes;
    for (int i = 0; i < panel.languageBox()->count(); ++i)
        codes << panel.languageBox()->itemData(i).toString();
    EXPECT_EQ(codes, (QStringList{"en", "de"}));
    EXPECT_EQ(panel.shownLanguage(), QLatin1String("en"));
    // The panel is showing en at this point, so the copying cannot wait until a language is
    // chosen.
    EXPECT_TRUE(QFileInfo::exists(workLangs() + QStringLiteral("de/navigationbar.xml")));

    panel.languageBox()->setCurrentIndex(1);
    ASSERT_EQ(panel.shownLanguage(), QLatin1String("de"));
    QTreeWidgetItem* navigation = panel.texts()->topLevelItem(0);
    ASSERT_GT(navigation->childCount(), 2);
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < navigation->childCount(); ++i) {
        // Column 0 holds the label and column 1 the translation. The row is found by label, so its
        // position in the file may change.
        if (navigation->child(i)->text(0) == QLatin1String("Next page"))
            next = navigation->child(i);
    }
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(1), QStringLiteral("Nächste Seite"));
    // Forgets the requests made by loading and switching, so that the last one below can only come
    // from the edit.
    m_host.ClearRequests();
    // QTreeWidget emits itemChanged for setText just as it does when a user finishes editing the
    // cell, so the panel sees an ordinary edit.
    next->setText(1, QStringLiteral("Weiterblättern"));

    bool written = false;
    for (const LanguageText& text : LoadLanguageTexts(workLangs() + QStringLiteral("de/navigationbar.xml")))
        written =
            written || (text.name == QLatin1String("LNG_NEXT_PAGE") && text.text == QStringLiteral("Weiterblättern"));
    EXPECT_TRUE(written);
    // An ASSERT, because calling last() on an empty list is not allowed.
    ASSERT_FALSE(m_host.Requests().isEmpty());
    EXPECT_TRUE(m_host.Requests().last().contains(QLatin1String("refreshLang")));
    // The shipped file is not touched.
    EXPECT_TRUE(QString::fromUtf8(read(paths::appPath(paths::AppPath::Langs) + "de/navigationbar.xml"))
                    .contains(QStringLiteral("Nächste Seite")));
}

TEST_F(LanguagesPanelTest, AMalformedFileIsShownAsUnreadableAndLeftAlone)
{
    TProject project;
    project.BookLangs = QStringLiteral("en");
    const QByteArray broken = "<language id=\"en\"><text name=\"LNG_ZOOM_IN\">unclosed</language>";
    // Written before the panel is built. Bringing the project's languages into the working folder
    // must not replace a file that is already there, even an unreadable one.
    write(workLangs() + QStringLiteral("en/zoom.xml"), broken);
    LanguagesPanel panel(m_context);
    panel.showProject(project);
    QTreeWidgetItem* zoom = nullptr;
    for (int i = 0; i < panel.texts()->topLevelItemCount(); ++i) {
        if (panel.texts()->topLevelItem(i)->text(1) == GetConstText(QStringLiteral("LANG_LANGFILE_UNREADABLE")))
            zoom = panel.texts()->topLevelItem(i);
    }
    ASSERT_NE(zoom, nullptr);
    // Without children there is no cell to edit, so nothing can lead the panel to write over the
    // file.
    EXPECT_EQ(zoom->childCount(), 0);
    EXPECT_EQ(read(workLangs() + QStringLiteral("en/zoom.xml")), broken);
}
