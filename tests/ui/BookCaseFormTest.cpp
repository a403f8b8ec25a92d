/*
 * Drives the bookcase list dialog and its entry editor, and checks that the list in memory, the
 * rows on screen and the XML file in the working folder agree after each edit. Small helpers
 * reduce all three to lists of addresses in order, so one comparison covers content and sequence.
 * Some tests call the forms directly, while others go through modal dialogs. For those, the answer
 * has to be registered before the call that opens the dialog, because that call does not return
 * until the dialog is closed.
 */
#include "catalogue/ui/BookCaseForm.h"
#include "catalogue/ui/AddBookCaseForm.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "model/BookcaseList.h"
#include "model/MainProject.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace leafline;

namespace {

// Keeps the order of the entries, so a comparison also catches a wrong move and not just a wrong
// set.
QStringList Urls(const TBookcase& bookcase)
{
    QStringList urls;
    for (int i = 0; i < bookcase.Count(); ++i)
        urls << bookcase.Entry(i)->url();
    return urls;
}

// Loads the file into a fresh bookcase, so the result reflects what was written and not what the
// form holds in memory.
QStringList UrlsOnDisk()
{
    TBookcase saved;
    saved.LoadFromFile(paths::workPath(paths::WorkPath::BookcaseXml, true));
    return Urls(saved);
}

QStringList UrlsShown(const TBookCaseForm& form)
{
    QStringList urls;
    for (int i = 0; i < form.view()->topLevelItemCount(); ++i)
        urls << form.view()->topLevelItem(i)->text(0);
    return urls;
}

// The title is the address in upper case, so entry "a" is titled "A" and a test can tell whether
// more than the address survived.
void AddEntry(TBookcase& bookcase, const QString& url, const QString& thumbnail = QString())
{
    Titem* entry = bookcase.AddEntry();
    entry->url = url;
    entry->title = url.toUpper();
    entry->thumbnail = thumbnail;
}

// Reports a missing child by its object name. EXPECT is used because ASSERT needs a function that
// returns void, and this one returns the pointer.
template <class T>
T* Child(QWidget* w, const char* name)
{
    T* child = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace

// Gives each test the interface language and a cleared working folder, so that no bookcase file
// from an earlier test can satisfy a check.
class BookCaseFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        paths::ClearWorkDir();
        // Created after the clearing. The thumbnail copies that the tests measure are read from
        // this folder.
        QDir().mkpath(paths::workPath(paths::WorkPath::Pages, true));
    }
    void TearDown() override { SetUILanguage(nullptr); }

    // A picture of w x h pixels in the test folder.
    QString Picture(const QString& name, int w, int h)
    {
        // Only the size matters to the tests, as it decides how the thumbnail is scaled. QImage
        // picks the file format from the suffix of the name.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = root() + name;
        image.save(file);
        return file;
    }
};

TEST_F(BookCaseFormTest, EditingKeepsTheBookListTheViewAndTheFileInStep)
{
    // One edit on the list a, b, c: the row selected first, the action, then the expected order
    // and the expected selection.
    struct Case {
        const char* what;
        int selected;
        std::function<void(TBookCaseForm&)> act;
        QStringList urls;
        int selectedAfter;
    };
    // A move takes the selection along: "b" moved up from 1 gives b, a, c with 0 selected. At
    // either end a move changes nothing. After a delete the index stays and so falls on the next
    // entry, except that deleting the last one, 2, steps back to 1. The button rows check that the
    // buttons lead to the same edits. The word template is needed because f has a deduced type
    // inside these lambdas.
    const std::vector<Case> cases = {
        {"up", 1, [](auto& f) { f.moveSelected(-1); }, {"b", "a", "c"}, 0},
        {"down", 1, [](auto& f) { f.moveSelected(+1); }, {"a", "c", "b"}, 2},
        {"up at the top", 0, [](auto& f) { f.moveSelected(-1); }, {"a", "b", "c"}, 0},
        {"down at the bottom", 2, [](auto& f) { f.moveSelected(+1); }, {"a", "b", "c"}, 2},
        {"delete", 1, [](auto& f) { f.deleteSelected(); }, {"a", "c"}, 1},
        {"delete the last", 2, [](auto& f) { f.deleteSelected(); }, {"a", "b"}, 1},
        {"Down button",
         0,
         [](auto& f) { f.template findChild<QPushButton*>("rbt_down")->click(); },
         {"b", "a", "c"},
         1},
        {"Delete button", 0, [](auto& f) { f.template findChild<QPushButton*>("rbt_delete")->click(); }, {"b", "c"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBookcase bookcase;
        for (const char* url : {"a", "b", "c"})
            AddEntry(bookcase, url);
        TBookCaseForm form(bookcase);
        EXPECT_EQ(UrlsOnDisk(), (QStringList{"a", "b", "c"})); // written when the list is filled
        form.select(c.selected);
        c.act(form);
        // Checked before accept, so the edit must reach the list, the view and the file at once
        // and not only on OK.
        EXPECT_EQ(Urls(bookcase), c.urls);
        EXPECT_EQ(UrlsShown(form), c.urls);
        EXPECT_EQ(UrlsOnDisk(), c.urls);
        EXPECT_EQ(form.selectedIndex(), c.selectedAfter);
        form.accept();
        EXPECT_EQ(Urls(bookcase), c.urls); // OK keeps the changes
    }
}

TEST_F(BookCaseFormTest, CancelPutsTheListAndTheFileBack)
{
    TBookcase bookcase;
    for (const char* url : {"a", "b", "c"})
        AddEntry(bookcase, url);
    TBookCaseForm form(bookcase);
    form.select(0);
    form.deleteSelected();
    form.moveSelected(+1);
    // Deleting "a" leaves b, c with row 0 still selected, and moving that row down gives c, b. The
    // ASSERT makes sure there is a real change for Cancel to undo.
    ASSERT_EQ(Urls(bookcase), (QStringList{"c", "b"}));
    form.reject();
    EXPECT_EQ(form.result(), TBaseForm::mrCancel);
    EXPECT_EQ(Urls(bookcase), (QStringList{"a", "b", "c"}));
    // The deleted entry must return with its other fields, not just its address.
    EXPECT_EQ(bookcase.Entry(0)->title(), QStringLiteral("A"));
    EXPECT_EQ(UrlsOnDisk(), (QStringList{"a", "b", "c"}));
}

TEST_F(BookCaseFormTest, AddStepsAsideForTheEntryEditorAndListsTheNewEntry)
{
    TProject project;
    AddEntry(*project.BookCase, "http://first.example/");
    const QString picture = Picture("cover.png", 400, 200);
    // Starts as true, so the test also fails if the entry editor never opens.
    bool listVisibleDuringEdit = true;
    int answered = 0;
    // 1: the list editor presses Add; 2: the entry editor is filled in; 3: the list editor, back
    // again, closes with OK.
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
        ++answered;
        if (auto* list = qobject_cast<TBookCaseForm*>(modal)) {
            if (answered == 1) {
                // Registered again before the click, because the click opens the entry editor and
                // its answer must already be waiting. The function is held in a named
                // std::function so that it can pass itself on.
                test::AnswerNextModal(answer);
                Child<QPushButton>(list, "rbt_add")->click();
            } else {
                Child<QPushButton>(list, "rbt_ok")->click();
            }
        } else if (auto* entry = qobject_cast<TAddBookCaseForm*>(modal)) {
            listVisibleDuringEdit = false;
            // The list form still exists while the editor is open, so the check looks for a
            // visible one among the top-level windows.
            for (QWidget* w : QApplication::topLevelWidgets())
                listVisibleDuringEdit = listVisibleDuringEdit || (qobject_cast<TBookCaseForm*>(w) && w->isVisible());
            EXPECT_EQ(Child<QLineEdit>(entry, "rdt_website")->text(), QStringLiteral("http://"));
            EXPECT_EQ(Child<QComboBox>(entry, "rcb_target")->currentText(), QStringLiteral("New Tab"));
            Child<QLineEdit>(entry, "rdt_website")->setText("http://second.example/");
            Child<QLineEdit>(entry, "rdt_title")->setText("Second");
            Child<QLineEdit>(entry, "rdt_local")->setText(picture);
            // Once OK closes the editor, the list editor is the next modal dialog, and this
            // registration answers it.
            test::AnswerNextModal(answer);
            Child<QPushButton>(entry, "rbt_ok")->click();
        } else {
            // An unexpected dialog is closed so the test does not hang; it still counts in
            // answered, which must end at 3.
            modal->close();
        }
    };
    test::AnswerNextModal(answer);
    EXPECT_EQ(TBookCaseForm::Execute(project, nullptr), TBaseForm::mrOk);
    EXPECT_EQ(answered, 3);
    EXPECT_FALSE(listVisibleDuringEdit);
    ASSERT_EQ(Urls(*project.BookCase), (QStringList{"http://first.example/", "http://second.example/"}));
    const Titem* added = project.BookCase->Entry(1);
    EXPECT_EQ(added->title(), QStringLiteral("Second"));
    // The editor shows "New Tab", but the entry stores the HTML target value.
    EXPECT_EQ(added->target(), QStringLiteral("_blank"));
    EXPECT_EQ(added->thumbnail(), picture);
    EXPECT_EQ(UrlsOnDisk(), Urls(*project.BookCase));
    // The thumbnail's copy in the working folder fits into 100 x 100 pixels.
    EXPECT_EQ(QImage(paths::workPath(paths::WorkPath::Pages, true) + "cover.png").size(), QSize(100, 50));
}

TEST_F(BookCaseFormTest, EntryEditorShowsAnEntryAndRefusesAMissingLocalPicture)
{
    const QString picture = Picture("shelf.jpg", 150, 300);
    TBookcase bookcase;
    AddEntry(bookcase, "http://local.example/", picture);
    AddEntry(bookcase, "http://remote.example/", "http://remote.example/cover.jpg");
    bookcase.Entry(1)->target = "_self";

    // Which entry is opened, whether its thumbnail is a local file, the text expected in the
    // matching field and the target as displayed.
    struct Case {
        int index;
        bool local;
        QString field;
        QString target;
    };
    for (const Case& c :
         {Case{0, true, picture, "New Tab"}, Case{1, false, "http://remote.example/cover.jpg", "Current Tab"}}) {
        SCOPED_TRACE(c.index);
        TAddBookCaseForm form(bookcase, c.index);
        EXPECT_EQ(Child<QLineEdit>(&form, "rdt_website")->text(), bookcase.Entry(c.index)->url());
        EXPECT_EQ(Child<QLineEdit>(&form, "rdt_title")->text(), bookcase.Entry(c.index)->title());
        EXPECT_EQ(Child<QComboBox>(&form, "rcb_target")->currentText(), c.target);
        EXPECT_EQ(Child<QRadioButton>(&form, "rrb_local")->isChecked(), c.local);
        EXPECT_EQ(Child<QLineEdit>(&form, c.local ? "rdt_local" : "rdt_url")->text(), c.field);
        const QLabel* preview = Child<QLabel>(&form, "mg_thumbnail");
        // Only the local picture gives a preview; for the remote address the label stays empty.
        EXPECT_EQ(preview->pixmap().isNull(), !c.local);
    }
    // No editor has been accepted yet, so the scaled copy does not depend on OK. Here the height
    // rules: 300 becomes 100, a third, so 150 becomes 50.
    EXPECT_EQ(QImage(paths::workPath(paths::WorkPath::Pages, true) + "shelf.jpg").size(), QSize(50, 100));

    // "Local" must name an existing picture: the language file's message, and the dialog stays.
    TAddBookCaseForm fresh(bookcase, -1);
    // Index -1 edits a new entry, which joins the bookcase only when the form is accepted: the
    // count is still 2 after the refusal and 3 after the second try.
    Child<QLineEdit>(&fresh, "rdt_website")->setText("http://third.example/");
    Child<QLineEdit>(&fresh, "rdt_local")->setText(root() + "missing.png");
    QString message;
    test::PressInNextMessageBox(QMessageBox::Ok, &message);
    fresh.accept();
    EXPECT_EQ(message, GetConstText("CONST_PE_ERROR_IMG"));
    // Without this check, a text missing from the language file could make both sides of the
    // comparison above empty and equal.
    EXPECT_FALSE(message.isEmpty());
    // 0 is the result of a dialog that has not been finished, so the refusal neither accepted nor
    // cancelled it.
    EXPECT_EQ(fresh.result(), 0);
    EXPECT_EQ(bookcase.Count(), 2);
    // An address needs no file; Cancel of an existing entry changes nothing.
    Child<QRadioButton>(&fresh, "rrb_url")->setChecked(true);
    Child<QLineEdit>(&fresh, "rdt_url")->setText("http://third.example/cover.png");
    fresh.accept();
    EXPECT_EQ(fresh.result(), TBaseForm::mrOk);
    ASSERT_EQ(bookcase.Count(), 3);
    EXPECT_EQ(bookcase.Entry(2)->thumbnail(), QStringLiteral("http://third.example/cover.png"));

    TAddBookCaseForm cancelled(bookcase, 0);
    Child<QLineEdit>(&cancelled, "rdt_website")->setText("http://changed.example/");
    cancelled.reject();
    EXPECT_EQ(bookcase.Entry(0)->url(), QStringLiteral("http://local.example/"));
}

TEST_F(BookCaseFormTest, DoubleClickEditsTheEntryAndKeepsItSelected)
{
    TBookcase bookcase;
    for (const char* url : {"a", "b", "c"})
        AddEntry(bookcase, url);
    TBookCaseForm form(bookcase);
    QString shownUrl;
    test::AnswerNextModal([&](QWidget* modal) {
        auto* entry = qobject_cast<TAddBookCaseForm*>(modal);
        // This ASSERT leaves only the lambda; the checks after the signal still run and would show
        // the missing edit.
        ASSERT_NE(entry, nullptr);
        shownUrl = Child<QLineEdit>(entry, "rdt_website")->text();
        Child<QLineEdit>(entry, "rdt_website")->setText("b2");
        // Entry "b" has no thumbnail, and the local choice would demand an existing picture, so
        // the address choice is what lets OK go through.
        Child<QRadioButton>(entry, "rrb_url")->setChecked(true);
        Child<QPushButton>(entry, "rbt_ok")->click();
    });
    QTreeWidgetItem* row = form.view()->topLevelItem(1);
    // The signal is emitted directly, without mouse events, and returns only after the editor has
    // been answered, so the checks below see the finished edit.
    emit form.view()->itemDoubleClicked(row, 0);
    EXPECT_EQ(shownUrl, QStringLiteral("b"));
    EXPECT_EQ(Urls(bookcase), (QStringList{"a", "b2", "c"}));
    EXPECT_EQ(UrlsShown(form), Urls(bookcase));
    EXPECT_EQ(UrlsOnDisk(), Urls(bookcase));
    EXPECT_EQ(form.selectedIndex(), 1);
}
