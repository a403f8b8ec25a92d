// The right-hand side of the design page, driven through the real main window: pages added,
// dragged across chapter borders and deleted, contents and bookmarks edited; each read back
// from the running preview, from book.xml and toc.xml of the working folder and from a
// published book.
#include "workspace/ui/DesignRightPanel.h"
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "import/ui/ImportForm.h"
#include "model/BookProj.h"
#include "model/Contents.h"
#include "model/MainProject.h"
#include "publish/ui/PublishForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ui/BookmarkList.h"
#include "workspace/ui/ContentsTree.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/PageThumbList.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

using namespace leafline;

using test::chooseFiles;
using test::waitFor;
using test::whenImportDialogReady;
using test::whenModal;

// Takes what the program asks the desktop to show, so that no file manager opens.
class ShownUrls : public QObject {
    Q_OBJECT
public slots:
    // QDesktopServices calls this slot by its name "open" with the URL, so both the name and the
    // QUrl parameter must match what SetUp registers.
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

namespace {

// The file name of every page's picture, in book order.
QStringList pagePictures(const TBook& book)
{
    // The list keeps one entry per page: a page without a picture source gives an empty string, so
    // an index here is still the page's index in the book.
    QStringList names;
    for (int i = 0; i < book.PageCount(); ++i) {
        // The cast is unchecked and relies on a page's first item being the object list that holds
        // the picture. A null item is caught on the next line.
        const auto* picture = static_cast<const TBaseObjList*>(book.PageAt(i)->Items(0));
        const Tsrc* source = picture ? picture->TryItemAs<Tsrc>(0) : nullptr;
        names << (source ? QFileInfo(source->nodevalue()).fileName() : QString());
    }
    return names;
}

// Pages per chapter in chapter order; the six-page sample gives {2, 2, 2}.
QList<int> chapterSizes(const TBook& book)
{
    QList<int> sizes;
    for (int c = 0; c < book.Count(); ++c)
        sizes << book.Chapter(c)->Count();
    return sizes;
}

// {2, 4, 2} becomes "2,4,2", the same form in which the preview reports its "chapters" property,
// so the two can be compared as text and a failure prints readably.
QString sizesText(const QList<int>& sizes)
{
    QStringList parts;
    for (const int s : sizes)
        parts << QString::number(s);
    return parts.join(u',');
}

// A test calls openSample first, which sets m_panel; expectBookShown and the tests themselves work
// through that pointer.
class DesignRightPanelTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        // The slot is named in a string, so a renamed slot would still compile and the handler
        // would no longer reach it.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_shown, "open");
    }
    void TearDown() override
    {
        // m_shown goes away with the fixture, so the desktop services must let go of it here.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SetUILanguage(nullptr);
    }
    static QString samplePdf() { return sourceDir() + "appdata/data/samples/sample.pdf"; }

    // A new project from the six-page sample, shown with its preview loaded.
    void openSample(TMainForm& form)
    {
        // The answer to the import dialog is set up first, because newProject runs the import
        // itself and the project is expected to exist when it returns.
        whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
        form.newProject({samplePdf()});
        // ASSERT_ macros need a function that returns void, so the panel is handed over in m_panel
        // and not as a return value.
        ASSERT_NE(form.project(), nullptr);
        ASSERT_TRUE(waitForPreview(form));
        m_panel = form.findChild<DesignRightPanel*>();
        ASSERT_NE(m_panel, nullptr);
    }
    static bool waitForPreview(TMainForm& form)
    {
        // Up to 90 seconds are allowed, as the preview is a web page that has to load the whole
        // book.
        return waitFor([&] { return form.designComplete(); }, 90000);
    }

    // What the running preview reports for a property.
    static QString shown(TMainForm& form, const QString& property)
    {
        // The question goes out as an invoke request with the property name as its one argument.
        // The answer comes back as bare argument markup, so it is wrapped in an invoke element
        // before the parser can read it. An answer without a value gives an empty string.
        TFlashParamMerger merger(QStringLiteral("as_getbookprop"));
        merger.AddString(property);
        const QString answer = form.designMovie()->CallFunction(merger.GetInvokeXml());
        const TFlashParamParser parser(QStringLiteral("<invoke name=\"answer\"><arguments>") + answer +
                                           QStringLiteral("</arguments></invoke>"),
                                       TFlashParamParser::Variant::DesignWindow);
        return parser.Params().value(0);
    }

    // Drags the selected page over the list and drops it on the page at target, as the mouse
    // does: the list accepts only its own pages.
    static void dropOn(PageThumbList* list, int target, const QMimeData* data)
    {
        // Item rectangles are in viewport coordinates, so the events go to the viewport and not to
        // the list. Enter, move and drop follow in the order of a real drag, and sendEvent returns
        // after the event is handled, so the effect of the drop can be checked at once.
        const QPointF at = list->visualItemRect(list->item(target)).center();
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    }

    // The book as the working folder's book.xml, the preview and the list show it agree.
    void expectBookShown(TMainForm& form, const QStringList& pictures, const QList<int>& sizes)
    {
        // Texts are compared as std::string so that a failed check prints them readably.
        const std::string expected = pictures.join(u',').toStdString();
        // The book shown counts once the panel is usable again.
        ASSERT_TRUE(waitFor(
            [&] {
                // The preview is asked for its pictures only when it has loaded and the panel is
                // enabled; the order of the conditions keeps the question from reaching a book
                // still being loaded.
                return form.designComplete() && m_panel->isEnabled() &&
                       shown(form, "pagepictures").toStdString() == expected;
            },
            90000))
            << shown(form, "pagepictures").toStdString() << " instead of " << expected;
        // Once the preview has the expected order, the project in memory, the file on disk and the
        // thumbnail list are held against the same list, so a failure tells which of them fell
        // behind.
        EXPECT_EQ(pagePictures(*form.project()->book).join(u',').toStdString(), expected);
        EXPECT_EQ(sizesText(chapterSizes(*form.project()->book)).toStdString(), sizesText(sizes).toStdString());
        // A fresh TBook reads book.xml from the working folder, which shows that the change was
        // written and not just made in memory.
        TBook written;
        written.LoadFromFile(paths::workPath(paths::WorkPath::BookXml, true));
        EXPECT_EQ(pagePictures(written).join(u',').toStdString(), expected);
        EXPECT_EQ(shown(form, "chapters").toStdString(), sizesText(sizes).toStdString());
        PageThumbList* list = m_panel->pageList();
        // This one must stop the check, since the loop below indexes pictures by the list's rows.
        ASSERT_EQ(list->count(), pictures.size());
        for (int i = 0; i < list->count(); ++i) {
            // Base names are compared without folder and extension, so a thumbnail may be stored
            // elsewhere or in another image format than its page.
            EXPECT_EQ(QFileInfo(list->thumbnailAt(i)).completeBaseName().toStdString(),
                      QFileInfo(pictures[i]).completeBaseName().toStdString())
                << "thumbnail " << i;
            // The labels count from 1 and must be renumbered after a move or a deletion.
            EXPECT_EQ(list->item(i)->text().toStdString(), std::to_string(i + 1));
        }
    }

    // Set by openSample and owned by the main form, so it is valid only while the test's TMainForm
    // lives.
    DesignRightPanel* m_panel = nullptr;
    ShownUrls m_shown;
};

} // namespace

// One book runs through the whole test: it grows from six to eight pages, is reordered and then
// shrinks to one page. The variable pictures carries the expected order from step to step, so the
// steps depend on their sequence.
TEST_F(DesignRightPanelTest, PagesAreAddedMovedAcrossChaptersAndDeleted)
{
    TMainForm form;
    form.show();
    openSample(form);
    QStringList pictures = pagePictures(*form.project()->book);
    ASSERT_EQ(pictures.size(), 6);
    expectBookShown(form, pictures, {2, 2, 2});

    // Two pictures added at the end through the import: the back cover keeps two pages.
    QStringList added;
    for (const char* name : {"extra1.png", "extra2.png"}) {
        QImage picture(300, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(root() + name));
        added << root() + name;
    }
    // Both answers are set up before the click, since the add button opens the file chooser and
    // then the import dialog, and the click returns when both are done.
    whenModal<QFileDialog>([this](QFileDialog* chooser) {
        chooseFiles(chooser, root(), {QStringLiteral("extra1.png"), QStringLiteral("extra2.png")});
    });
    whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    // The grown book reaches the preview with one load of it.
    int loads = 0;
    // Only starts of the runtime page are counted, so other loads in the same view do not disturb
    // the number.
    const QMetaObject::Connection counting =
        QObject::connect(form.designMovie()->findChild<QWebEngineView*>()->page(), &QWebEnginePage::loadingChanged,
                         [&loads](const QWebEngineLoadingInfo& info) {
                             if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus &&
                                 info.url().fileName() == WebMovieHost::RuntimePageName())
                                 ++loads;
                         });
    form.findChild<QPushButton*>("rbt_add")->click();
    ASSERT_EQ(form.project()->TotalPageCount(), 8);
    pictures = pagePictures(*form.project()->book);
    // The two new pages go to the middle chapter: {2, 2, 2} becomes {2, 4, 2}.
    expectBookShown(form, pictures, {2, 4, 2});
    // Counting ends once the grown book is shown, before the moves and deletions below change the
    // book again; the lambda also holds a reference to loads.
    QObject::disconnect(counting);
    EXPECT_EQ(loads, 1);

    // Drags across chapter borders; a drop on the page itself or its right-hand neighbour
    // changes nothing.
    PageThumbList* list = m_panel->pageList();
    // The test owns the data, as drop events merely point to it. The same object serves each move
    // below, so it identifies the list; the page being moved is the list's current row.
    const std::unique_ptr<QMimeData> dragged(list->pageMimeData());
    QMimeData stranger; // a drag from elsewhere is refused
    // The format is that of the panel's own pages and only the content differs, so the list has to
    // look at the data and not just at its type.
    stranger.setData(QStringLiteral("application/x-leafline-page"), "another list");
    list->setCurrentRow(0);
    dropOn(list, 5, &stranger);
    EXPECT_EQ(pagePictures(*form.project()->book).join(u',').toStdString(), pictures.join(u',').toStdString());
    struct Move {
        int from, onto;
        QList<int> order;
    };
    // Each order gives the old indexes in their new sequence. A dropped page lands in front of its
    // target: page 0 dropped on page 5 gives 1, 2, 3, 4, 0, 5. Dropping page 3 on page 4 puts it
    // in front of its own neighbour, where it already is.
    const Move moves[] = {
        {0, 5, {1, 2, 3, 4, 0, 5, 6, 7}}, {7, 0, {7, 0, 1, 2, 3, 4, 5, 6}}, {3, 3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, 4, {0, 1, 2, 3, 4, 5, 6, 7}}, {6, 1, {0, 6, 1, 2, 3, 4, 5, 7}},
    };
    for (const Move& m : moves) {
        list->setCurrentRow(m.from);
        dropOn(list, m.onto, dragged.get());
        QStringList expected;
        for (const int i : m.order)
            expected << pictures[i];
        // The chapter sizes stay {2, 4, 2} for each move: a page crossing a border pushes others
        // over it, and no chapter grows or shrinks.
        expectBookShown(form, expected, {2, 4, 2});
        // The next move's indexes refer to the order this one left behind.
        pictures = expected;
    }

    // Deleting pages one by one: the chapters regroup as an import would shape the book, the
    // preview shows each result; the last page cannot be deleted.
    struct Delete {
        int at;
        QList<int> sizes;
    };
    list->setCurrentRow(1);
    test::PressInNextMessageBox(QMessageBox::No);
    form.findChild<QPushButton*>("rbt_del")->click();
    EXPECT_EQ(pagePictures(*form.project()->book).join(u',').toStdString(), pictures.join(u',').toStdString())
        << "answered No";
    // The sizes follow from the number of pages left, not from the chapter that lost one. The
    // first chapter keeps two pages as long as there are two, the last has one or two, and the
    // middle takes the rest: 7 pages give {2, 4, 1}, and deleting page 0 then gives {2, 2, 2}.
    // With four pages or fewer there is no middle chapter.
    const Delete deletes[] = {
        {2, {2, 4, 1}}, {0, {2, 2, 2}}, {5, {2, 2, 1}}, {1, {2, 2}}, {3, {2, 1}}, {0, {2}}, {1, {1}},
    };
    for (const Delete& d : deletes) {
        list->setCurrentRow(d.at);
        QString question;
        // Armed before the click, because the question is modal; question receives its text.
        test::PressInNextMessageBox(QMessageBox::Yes, &question);
        form.findChild<QPushButton*>("rbt_del")->click();
        // The user is shown page numbers from 1, while d.at counts from 0.
        EXPECT_EQ(question, GetConstText("LANG_PAGE_DELETE").arg(d.at + 1));
        // Read straight after the click, before the preview can have loaded the shorter book. The
        // counter returns to 1 after expectBookShown has waited for that load, so a second
        // deletion cannot overtake the first.
        EXPECT_EQ(m_panel->deleteReady(), 0) << "one deletion per load of the preview";
        pictures.removeAt(d.at);
        expectBookShown(form, pictures, d.sizes);
        EXPECT_EQ(m_panel->deleteReady(), 1);
    }
    list->setCurrentRow(0);
    QString refusal;
    test::PressInNextMessageBox(QMessageBox::Ok, &refusal);
    form.findChild<QPushButton*>("rbt_del")->click();
    EXPECT_EQ(refusal, GetConstText("LANG_PAGE_LAST"));
    EXPECT_EQ(form.project()->TotalPageCount(), 1);

    // The changes are marked as saved before closing, so the project counts as unmodified when
    // closeProject runs.
    form.project()->SetModified(false);
    form.closeProject();
}

// Contents and bookmarks are edited in one session, and what remains of them at the end is looked
// for in the published book. The entry "Chapter One" with its child on page 4 and the bookmark
// "Intro" must therefore survive the deletions in between.
TEST_F(DesignRightPanelTest, ContentsAndBookmarksReachThePreviewAndThePublishedBook)
{
    TMainForm form;
    form.show();
    openSample(form);
    const QString tocFile = paths::workPath(paths::WorkPath::TocXml, true);
    // The file is read anew at each call, so the text is what is on disk at that moment.
    const auto tocText = [&] {
        QFile file(tocFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // An answer that is not a JSON array yields an empty array, so the waits below simply go on
    // asking.
    const auto shownJson = [&](const char* property) {
        return QJsonDocument::fromJson(shown(form, property).toUtf8()).array();
    };

    // Contents: an entry at the end and a child below it, both written at once and shown.
    form.findChild<QPushButton*>("rbt_content")->click();
    EXPECT_EQ(m_panel->side(), DesignRightPanel::Side::Contents);
    QTreeWidget* tree = m_panel->contents()->tree();
    // The book may already have contents, so the new entry is found at the index that equals the
    // old count.
    const int before = tree->topLevelItemCount();
    form.findChild<QPushButton*>("rbt_add_toc")->click();
    ASSERT_EQ(tree->topLevelItemCount(), before + 1);
    QTreeWidgetItem* entry = tree->topLevelItem(before);
    EXPECT_EQ(entry->text(0), GetConstText("LANG_BKMARK_DEF"));
    EXPECT_EQ(entry->text(1), QStringLiteral("1"));
    form.findChild<QPushButton*>("rbt_addchild_toc")->click();
    ASSERT_EQ(entry->childCount(), 1);
    QTreeWidgetItem* child = entry->child(0);
    // The new child becomes the current item, so the selection has to be moved back before the
    // parent can be edited.
    EXPECT_EQ(tree->currentItem(), child);

    // Renaming in place is written when the selection moves on, not before.
    tree->setCurrentItem(entry);
    tree->editItem(entry, 0);
    // The tree's editor is found by its object name; it exists only while the cell is being
    // edited.
    auto* title = tree->findChild<QLineEdit*>("edt_toc_title");
    ASSERT_NE(title, nullptr);
    title->setText(QStringLiteral("Chapter One"));
    QTest::keyClick(title, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return entry->text(0) == QStringLiteral("Chapter One"); }, 5000));
    // Return has changed the tree item but not the file; the change of selection two lines below
    // triggers the write.
    EXPECT_FALSE(tocText().contains(QStringLiteral("Chapter One")));
    tree->setCurrentItem(child);
    // The file is checked without waiting, as it is written during the change of selection,
    // whereas the preview follows later and is waited for.
    EXPECT_TRUE(tocText().contains(QStringLiteral("Chapter One")));
    EXPECT_TRUE(waitFor([&] { return shown(form, "contents").contains(QStringLiteral("Chapter One")); }, 30000));

    // The page editor: only digits and the full stop are typed; a number with a full stop, or
    // a page beyond the six-page book, is refused with a message; an empty text is page 0.
    struct PageEdit {
        const char* typed;
        const char* page;
        const char* refusal; // the message's text key, or nullptr
    };
    // The rows build on each other, as a refusal leaves the former page in place. "x5" loses its x
    // and gives 5; "3.5" and "7" are refused and 5 stays; an empty text gives 0; 6 is the last
    // page and still accepted; 4 is the value looked for later in toc.xml and in the published
    // book.
    const PageEdit edits[] = {{"x5", "5", nullptr}, {"3.5", "5", "LANG_TOC_PAGE"}, {"7", "5", "LANG_TOC_PAGE_BEYOND"},
                              {"", "0", nullptr},   {"6", "6", nullptr},           {"4", "4", nullptr}};
    for (const PageEdit& e : edits) {
        tree->editItem(child, 1);
        auto* page = tree->findChild<QLineEdit*>("edt_toc_page");
        ASSERT_NE(page, nullptr) << e.typed;
        // The editor opens with the present page, which would otherwise stay in front of the typed
        // text.
        page->clear();
        QTest::keyClicks(page, QString::fromLatin1(e.typed));
        QString message;
        if (e.refusal)
            test::PressInNextMessageBox(QMessageBox::Ok, &message);
        QTest::keyClick(page, Qt::Key_Return);
        // The edit ends from the event loop.
        EXPECT_TRUE(waitFor(
            [&] { return !tree->findChild<QLineEdit*>("edt_toc_page") && (!e.refusal || !message.isEmpty()); }, 5000))
            << e.typed;
        EXPECT_EQ(child->text(1).toStdString(), std::string(e.page)) << e.typed;
        if (e.refusal) {
            const QString key = QString::fromLatin1(e.refusal);
            // The two messages take different arguments: the first repeats the typed text, as in
            // "3.5", the second names the page and the page count, here 7 and 6.
            const QString expected = key == QStringLiteral("LANG_TOC_PAGE")
                                         ? GetConstText(key).arg(QLatin1String(e.typed))
                                         : GetConstText(key).arg(QByteArray(e.typed).toInt()).arg(6);
            EXPECT_EQ(message.toStdString(), expected.toStdString()) << e.typed;
        }
    }
    // Moving the selection off the child writes its last page to the file, which is read next.
    tree->setCurrentItem(entry);
    Tcontent written;
    written.LoadFromFile(tocFile);
    ASSERT_EQ(written.Count(), before + 1);
    ASSERT_EQ(written.Entry(before)->Count(), 1);
    EXPECT_EQ(written.Entry(before)->Entry(0)->page(), 4);

    // Deleting a selected entry takes its children with it.
    form.findChild<QPushButton*>("rbt_add_toc")->click();
    ASSERT_EQ(tree->topLevelItemCount(), before + 2);
    form.findChild<QPushButton*>("rbt_delete_toc")->click();
    EXPECT_EQ(tree->topLevelItemCount(), before + 1);
    // The same object is loaded again; the count shows that loading replaces the former entries
    // and does not add to them.
    written.LoadFromFile(tocFile);
    EXPECT_EQ(written.Count(), before + 1);
    // The running book follows every rewrite of the file, the last one as well.
    const auto shownMatchesFile = [&] {
        const QJsonArray entries = shownJson("contents");
        // The size is checked first, since the preview may still hold an older version with fewer
        // or more entries.
        if (entries.size() != before + 1)
            return false;
        const QJsonObject last = entries.at(before).toObject();
        const QJsonArray children = last.value("children").toArray();
        return last.value("title").toString() == QStringLiteral("Chapter One") && children.size() == 1 &&
               children.at(0).toObject().value("page").toInt() == 4;
    };
    EXPECT_TRUE(waitFor(shownMatchesFile, 30000)) << shown(form, "contents").toStdString();

    // Bookmarks: added, edited in place, inserted and deleted; each sent to the preview.
    form.findChild<QPushButton*>("rbt_bookmark")->click();
    EXPECT_EQ(m_panel->side(), DesignRightPanel::Side::Bookmarks);
    QTableWidget* marks = m_panel->bookmarks()->list();
    form.findChild<QPushButton*>("rbt_add_bookmark")->click();
    ASSERT_EQ(marks->rowCount(), 1);
    ASSERT_EQ(form.project()->Bookmarks->Count(), 1);
    EXPECT_TRUE(waitFor([&] { return shownJson("bookmarks").size() == 1; }, 30000));

    // Columns 0, 1 and 2 are title, page and colour. Their editors stay in the table and are shown
    // or hidden, which is why the test asks whether they are visible and not whether they exist.
    m_panel->bookmarks()->editCell(0, 0);
    auto* markTitle = marks->findChild<QLineEdit*>("tdt_title");
    ASSERT_TRUE(markTitle->isVisible());
    markTitle->setText(QStringLiteral("Intro"));
    QTest::keyClick(markTitle, Qt::Key_Return);
    m_panel->bookmarks()->editCell(0, 1);
    auto* markPage = marks->findChild<QLineEdit*>("tdt_page");
    markPage->clear();
    QTest::keyClick(markPage, Qt::Key_Return);
    EXPECT_TRUE(markPage->isVisible()) << "an empty page is not taken";
    QTest::keyClicks(markPage, QStringLiteral("3"));
    QTest::keyClick(markPage, Qt::Key_Return);
    EXPECT_FALSE(markPage->isVisible());
    m_panel->bookmarks()->editCell(0, 2);
    auto* color = marks->findChild<QComboBox*>("rcdt_bookmark");
    const int blue = color->findText(QStringLiteral("#0000ff"));
    ASSERT_GE(blue, 0);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it to have the colour taken over.
    color->hidePopup();
    color->setCurrentIndex(blue);
    emit color->activated(blue);

    const Tbookmark* mark = form.project()->Bookmarks->Bookmark(0);
    EXPECT_EQ(mark->title(), QStringLiteral("Intro"));
    // Page 3 was typed, and the bookmark keeps it counted from 0, unlike a contents entry, which
    // keeps the number as typed.
    EXPECT_EQ(mark->page(), 2);
    EXPECT_EQ(mark->color(), 0x0000FFu);
    // The bookmark holds blue as 0x0000FF with red in the high byte; the list holds the same blue
    // with red and blue exchanged.
    EXPECT_EQ(m_panel->bookmarks()->rowColor(0), 0xFF0000u) << "the list holds the screen colour";
    // There was one bookmark before the edits as well, so the title and not the count tells that
    // the preview has the new state.
    ASSERT_TRUE(waitFor(
        [&] {
            const QJsonArray list = shownJson("bookmarks");
            return !list.isEmpty() && list.at(0).toObject().value("title").toString() == QStringLiteral("Intro");
        },
        10000));
    const QJsonObject shownMark = shownJson("bookmarks").at(0).toObject();
    EXPECT_EQ(shownMark.value("page").toInt(), 2);
    EXPECT_EQ(shownMark.value("color").toInt(), 0x0000FF);

    marks->setCurrentCell(0, 0);
    form.findChild<QPushButton*>("rbt_insert_bookmark")->click();
    ASSERT_EQ(marks->rowCount(), 2);
    EXPECT_TRUE(waitFor([&] { return shownJson("bookmarks").size() == 2; }, 30000));
    // Row 1 has to be the inserted bookmark, because "Intro" is looked for in the published book
    // below.
    marks->setCurrentCell(1, 0);
    form.findChild<QPushButton*>("rbt_delete_bookmark")->click();
    EXPECT_EQ(marks->rowCount(), 1);
    EXPECT_EQ(form.project()->Bookmarks->Count(), 1);
    EXPECT_TRUE(waitFor([&] { return shownJson("bookmarks").size() == 1; }, 30000));

    // The published book carries both.
    whenModal<TPublishForm>([this](TPublishForm* publish) {
        publish->setFolder(root() + "out");
        publish->setName(QStringLiteral("Book"));
        publish->accept();
    });
    const QString out = form.publish();
    ASSERT_EQ(out, root() + "out/Book/");
    TBook book;
    book.LoadFromFile(out + "book.xml");
    QFile bookFile(out + "book.xml");
    ASSERT_TRUE(bookFile.open(QIODevice::ReadOnly));
    // The bookmark is looked for in the raw text of book.xml, while the contents are read back
    // through the model from their own file.
    const QString bookText = QString::fromUtf8(bookFile.readAll());
    EXPECT_TRUE(bookText.contains(QStringLiteral("Intro"))) << "the bookmark is published";
    Tcontent published;
    published.LoadFromFile(out + "files/data/toc.xml");
    ASSERT_EQ(published.Count(), before + 1);
    EXPECT_EQ(published.Entry(before)->title(), QStringLiteral("Chapter One"));
    EXPECT_EQ(published.Entry(before)->Entry(0)->page(), 4);

    form.project()->SetModified(false);
    form.closeProject();
}

#include "DesignRightPanelTest.moc"
