/*
 * Drives the editor adapter against a scripted movie host and checks that the document, the
 * requests sent to the movie and the undo history stay in step. The fixture builds a small book
 * and connects the adapter to the host and the history. A test loads a page movie and calls
 * MovieReady, which releases the waiting page, and then makes its edits. Results are read from the
 * host's list of requests, the page's captions and the history records. The last test makes the
 * host fail and checks which calls pass the error on.
 */
#include "pageeditor/EditorAdapter.h"
#include "flash/QtPrinting.h"
#include "flash/ScriptedMovieHost.h"
#include "model/BookProj.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Builds the whole request text so that it can be compared with what the host received. The
// two-argument arg() fills both markers in one pass, so a percent sign followed by a digit inside
// the arguments is left alone; chained calls would replace it.
QString invoke(const char* name, const QString& arguments)
{
    return QStringLiteral("<invoke name=\"%1\" returntype=\"xml\"><arguments>%2</arguments></invoke>")
        .arg(QString::fromLatin1(name), arguments);
}
// Escaping turns <a b="c"> into &lt;a b="c"&gt;. The quotes are put back because the requests
// carry them unescaped, and toHtmlEscaped() would otherwise leave &quot; in the expected text.
QString str(const QString& text)
{
    return QStringLiteral("<string>%1</string>")
        .arg(text.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\"")));
}
QString num(int n) { return QStringLiteral("<number>%1</number>").arg(n); }

// Gives a test its own book: chapter 0 with one page, and chapter 1 with two pages of 500 by 700,
// where element 0 is the page picture and elements 1 and 2 are texts. The helpers page() and
// captions() look at chapter 1 only.
class EditorAdapterTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The files hold just FWS, the signature of an uncompressed SWF, so the movies exist on
        // disk without any content.
        for (const char* name : {"PageEditor.swf", "LSPageEditor.swf"}) {
            QFile movie(tempDir() + QString::fromLatin1(name));
            ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
            movie.write("FWS");
        }
        Tchapter* cover = book.AddChapter();
        cover->AddPage();
        Tchapter* body = book.AddChapter();
        body->pagewidth = 500;
        body->pageheight = 700;
        for (int p = 0; p < 2; ++p) {
            Tpage* page = body->AddPage();
            // The picture is added first because index 0 is its place. Its name carries the page
            // number, which lets a test tell from a request which page was sent.
            page->AddNew<Timg>()->AddSrc()->nodevalue = QStringLiteral("files/p%1.jpg").arg(p);
            for (int i = 1; i <= 2; ++i)
                page->AddNew<Ttxt>()->caption = QStringLiteral("txt %1").arg(i);
        }
        adapter.SetFlash(&host);
        adapter.OpenBook(&book);
    }
    QString movie(const char* name) const { return tempDir() + QString::fromLatin1(name); }
    Tpage& page(int p) const { return *book.Chapter(1)->Page(p); }
    // Starts at 1 to leave out the page picture.
    QStringList captions(int p) const
    {
        QStringList out;
        for (int i = 1; i < page(p).Count(); ++i)
            out << page(p).Element(i)->caption();
        return out;
    }
    // Writes a record as kind:element:extra, so moving element 3 to position 1 reads "2:3:1".
    QStringList kinds() const
    {
        QStringList out;
        for (int i = 0; i < history.Count(); ++i) {
            const UndoStep step = history.Record(i).Step();
            out << QStringLiteral("%1:%2:%3").arg(int(step.kind)).arg(step.element).arg(step.extra);
        }
        return out;
    }

    TBook book;
    ScriptedMovieHost host;
    // The order of these members matters: the history is built from the originator and the adapter
    // from the history, and destruction runs the other way round.
    TOriginator originator;
    TCareTaker history{originator};
    TEditorAdapter adapter{history};
};

TEST_F(EditorAdapterTest, PageLoadWaitsForTheRuntimeAndKeepsOneRuntimeForOneMovie)
{
    // The movie is loaded at once, but the page may not be sent before the movie has reported that
    // it is ready, so the request list is still empty here.
    adapter.LoadPageMovie(movie("PageEditor.swf"), 1, 0, 500, 700);
    EXPECT_EQ(host.Loads().size(), 1);
    EXPECT_TRUE(host.Requests().isEmpty());
    adapter.MovieReady();
    const QString first = invoke("as_loadxml", str(TEditorAdapter::PageXml(page(0))) + num(500) + num(700));
    EXPECT_EQ(host.Requests(), QStringList{first});
    EXPECT_EQ(adapter.CurrentPage(), 0);

    // The same movie: the page goes at once, no reload.
    adapter.LoadPageMovie(movie("PageEditor.swf"), 1, 1, 500, 700);
    EXPECT_EQ(host.Loads().size(), 1);
    EXPECT_EQ(host.Requests().size(), 2);
    EXPECT_TRUE(host.Requests().last().contains(QStringLiteral("files/p1.jpg")));

    // Another movie: loaded, the page waits again.
    adapter.LoadPageMovie(movie("LSPageEditor.swf"), 1, 0, 1000, 700);
    EXPECT_EQ(host.Loads().size(), 2);
    EXPECT_EQ(host.Requests().size(), 2);
    adapter.MovieReady();
    EXPECT_TRUE(host.Requests().last().endsWith(num(1000) + num(700) + QStringLiteral("</arguments></invoke>")));
}

TEST_F(EditorAdapterTest, EveryChangeReachesDocumentMovieAndHistory)
{
    adapter.LoadPageMovie(movie("PageEditor.swf"), 1, 1, 500, 700);
    adapter.MovieReady();
    // Drops the as_loadxml request of the page load, so that only requests made by the steps
    // remain.
    host.ClearRequests();
    struct Step {
        const char* what;
        std::function<void()> run;
        QString request;
        QStringList captions;
        QStringList records; // kind:element:extra
    };
    // The XML is taken before the shape is added. The later as_modify step expects the same text,
    // since moving an element does not alter its content.
    auto* shape = new Tarea();
    shape->caption = QStringLiteral("Shape 3");
    const QString shapeXml = TEditorAdapter::ElementXml(*shape);
    // The steps run on one page and build on each other, so captions and records are cumulative.
    // The first change leaves two records, because the base snapshot "0:0:0" goes in ahead of it.
    // A modification with data is recorded as kind 6 instead of 1.
    const Step steps[] = {
        {"add",
         [&] { adapter.AddElement(shape); },
         invoke("as_addshape", str(shapeXml)),
         {"txt 1", "txt 2", "Shape 3"},
         {"0:0:0", "4:3:0"}},
        {"move",
         [&] { adapter.MoveElement(3, 1); },
         invoke("as_move", num(3) + num(1)),
         {"Shape 3", "txt 1", "txt 2"},
         {"0:0:0", "4:3:0", "2:3:1"}},
        {"modify",
         [&] {
             // The caller changes the element first and then reports it. After the move, element 2
             // is "txt 1".
             page(1).Element(2)->left = 40;
             adapter.ModifyElement(2);
         },
         QString(),
         {"Shape 3", "txt 1", "txt 2"},
         {"0:0:0", "4:3:0", "2:3:1", "1:2:0"}},
        {"modify with data and reload",
         [&] { adapter.ModifyElement(1, true, QStringLiteral("a.jpg|b.jpg")); },
         invoke("as_modify", str(shapeXml) + num(1) + QStringLiteral("<true/>")),
         {"Shape 3", "txt 1", "txt 2"},
         {"0:0:0", "4:3:0", "2:3:1", "1:2:0", "6:1:0"}},
        {"delete",
         [&] { EXPECT_TRUE(adapter.DeleteElement(2)); },
         invoke("as_delete", num(2)),
         {"Shape 3", "txt 2"},
         {"0:0:0", "4:3:0", "2:3:1", "1:2:0", "6:1:0", "3:2:0"}},
        {"no move past the end",
         [&] { adapter.MoveElement(1, 3); },
         QString(),
         {"Shape 3", "txt 2"},
         {"0:0:0", "4:3:0", "2:3:1", "1:2:0", "6:1:0", "3:2:0"}},
        {"no delete of the page picture",
         [&] { EXPECT_FALSE(adapter.DeleteElement(0)); },
         QString(),
         {"Shape 3", "txt 2"},
         {"0:0:0", "4:3:0", "2:3:1", "1:2:0", "6:1:0", "3:2:0"}},
    };
    for (const Step& step : steps) {
        // The old size is the index of the first new request. If none was sent, value() returns an
        // empty string, so the comparison fails without reading past the end.
        const qsizetype before = host.Requests().size();
        step.run();
        // An empty request alone checks nothing, as in the plain modify step. Only a step whose
        // name starts with "no " must leave the request list unchanged, so that prefix is part of
        // the test.
        if (!step.request.isEmpty())
            EXPECT_EQ(host.Requests().value(before), step.request) << step.what;
        else if (QString::fromLatin1(step.what).startsWith(u"no "))
            EXPECT_EQ(host.Requests().size(), before) << step.what;
        EXPECT_EQ(captions(1), step.captions) << step.what;
        EXPECT_EQ(kinds(), step.records) << step.what;
    }
    // The delete record holds the page before the removal; the modify record the page after.
    Tpage copy;
    // Four elements are the picture, the shape and two texts, as they were before the delete step;
    // afterwards there are three.
    history.Record(5).CopyPageTo(copy);
    EXPECT_EQ(copy.Count(), 4);
    history.Record(3).CopyPageTo(copy);
    EXPECT_EQ(copy.Element(2)->left(), 40);
    EXPECT_EQ(history.Record(4).Step().data, QStringLiteral("a.jpg|b.jpg"));
}

TEST_F(EditorAdapterTest, ReinsertCopiesTheElementAndRecordsNothing)
{
    adapter.LoadPageMovie(movie("PageEditor.swf"), 1, 0, 500, 700);
    adapter.MovieReady();
    host.ClearRequests();
    Tdytxt stored;
    stored.caption = QStringLiteral("dytxt 9");
    stored.content = QStringLiteral("A & B");
    stored.action->actionid = 1;
    stored.action->page = 7;
    stored.effenter->funname = QStringLiteral("fadeIn");
    // With recording switched off, not even a base snapshot may appear in the history.
    adapter.RecordHistory = false;
    EXPECT_EQ(adapter.ReinsertElement(stored, 1), 1);
    // Position 9 lies past the end, so the element is appended. The page then holds the picture,
    // the first copy and two texts, which makes the new index 4. The matching request carries no
    // position.
    EXPECT_EQ(adapter.ReinsertElement(stored, 9), 4);
    EXPECT_EQ(history.Count(), 0);
    const QString xml = TEditorAdapter::ElementXml(stored);
    EXPECT_EQ(host.Requests(),
              (QStringList{invoke("as_adddytxt", str(xml) + num(1)), invoke("as_adddytxt", str(xml))}));
    auto* copy = dynamic_cast<Tdytxt*>(page(0).Element(1));
    ASSERT_TRUE(copy);
    // The stored element is a local variable of the test, so the page must hold an object of its
    // own.
    EXPECT_NE(copy, &stored);
    EXPECT_EQ(TEditorAdapter::ElementXml(*copy), xml);
    // The quiet form works on the given page alone: the request count stays at two.
    EXPECT_EQ(TEditorAdapter::ReinsertElementQuiet(page(1), stored, 2), 2);
    EXPECT_EQ(host.Requests().size(), 2);
}

TEST_F(EditorAdapterTest, MovieFailures)
{
    adapter.LoadPageMovie(movie("PageEditor.swf"), 1, 0, 500, 700);
    adapter.MovieReady();
    host.SetFailing(true);
    EXPECT_THROW(adapter.SelectElement(1), FlashCallError);
    // Deleting, modifying and effects swallow the movie's failure; the document change stands.
    EXPECT_TRUE(adapter.DeleteElement(1));
    EXPECT_EQ(page(0).Count(), 2);
    EXPECT_NO_THROW(adapter.ModifyElement(1));
    EXPECT_NO_THROW(adapter.StartEffect(1));
    // The three records are the base snapshot, the delete and the modification. Selecting and
    // starting an effect leave none.
    EXPECT_EQ(history.Count(), 3);
}

} // namespace
