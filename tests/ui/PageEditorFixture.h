#pragma once
// The page editor window opened on a small book in a temporary folder, and the user's ways of
// working it: the outline, mouse work on the editing canvas, the undo records, screenshots.
// A test builds its book (addChapter, addPage and the elements it needs), then openEditor().
#include "UiFlow.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "pageeditor/UndoHistory.h"
#include "pageeditor/ui/PageEditorForm.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

#include <memory>

namespace leafline::test {

// The user's drag on the editing canvas: presses at from, moves to to in steps, releases (points
// in the movie control's pixels).
inline void DragOnCanvas(TPageEditorfrm& editor, QPointF from, QPointF to)
{
    QWidget* target = editor.movieHost()->view()->focusProxy();
    auto send = [target](QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, target->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i) {
        QTest::qWait(30);
        send(QEvent::MouseMove, from + (to - from) * i / 6, Qt::NoButton, Qt::LeftButton);
    }
    QTest::qWait(30);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Flows through the main window that open the page editor: English interface texts, and the
// editor's undo history (one for the program) cleared after each test.
class EditorFlowTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override
    {
        SetUILanguage(nullptr);
        UndoHistory().ClearHistory();
    }
};

class PageEditorTest : public TempFolderTest {
protected:
    // The size of every page of the book, in page units.
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    // The book's folder with the editing movies and one page picture, "files/pages/page.png".
    void SetUp() override
    {
        TempFolderTest::SetUp();
        work = tempDir() + QStringLiteral("work/");
        QDir().mkpath(work + QStringLiteral("files/pages"));
        const QString movie = QStringLiteral(LEAFLINE_TEST_APPDIR "/PageEditor.swf");
        for (const char* name : {"PageEditor.swf", "PageEditorCover.swf", "LSPageEditor.swf", "LSPageEditorCover.swf"})
            ASSERT_TRUE(QFile::copy(movie, work + QString::fromLatin1(name)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFLINE_TEST_APPDIR "/leafline.png"),
                                work + QStringLiteral("files/pages/page.png")));
    }
    void TearDown() override
    {
        editor.reset();
        UndoHistory().ClearHistory();
    }

    Tchapter* addChapter()
    {
        Tchapter* chapter = book.AddChapter();
        chapter->pagewidth = kWidth;
        chapter->pageheight = kHeight;
        return chapter;
    }
    // A page showing the page picture over the whole page.
    static Tpage* addPage(Tchapter& chapter)
    {
        Tpage* page = chapter.AddPage();
        auto* picture = page->AddNew<Timg>();
        picture->AddSrc()->nodevalue = QStringLiteral("files/pages/page.png");
        picture->width = kWidth;
        picture->height = kHeight;
        return page;
    }
    // Opens the editor on linear page pageNo (at size, unless that is empty) and waits until
    // the page is drawn.
    void openEditor(int pageNo = 0, QSize size = {1100, 760})
    {
        editor = std::make_unique<TPageEditorfrm>();
        if (size.isValid())
            editor->resize(size);
        editor->OpenBook(&book, work, pageNo);
        editor->show();
        ASSERT_TRUE(waitLoaded());
    }
    bool waitLoaded()
    {
        return waitFor([&] { return editor->LayoutReady() && !editor->PageLoading(); }, 20000);
    }

    // Selects an element as a click on its caption in the outline does.
    void select(const QString& caption)
    {
        auto* outline = editor->findChild<QTreeWidget*>(QStringLiteral("tv_outline"));
        const QList<QTreeWidgetItem*> found = outline->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        outline->setCurrentItem(found.first());
    }
    int records() const { return editor->adapter().History().Count(); }
    // A control of one of the window's sheets (a property panel's field, say).
    template <typename T>
    T* in(const char* sheet, const char* name) const
    {
        return editor->findChild<QWidget*>(QLatin1String(sheet))->findChild<T*>(QLatin1String(name));
    }

    QWidget* canvas() const { return editor->movieHost()->view()->focusProxy(); }
    // A point of the page (page units) in the movie control's pixels.
    QPointF at(double x, double y) const
    {
        const QWidget* movie = editor->movieHost();
        return {x * movie->width() / kWidth, y * movie->height() / kHeight};
    }
    void mouse(QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* target = canvas();
        QMouseEvent event(type, point, target->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void click(QPointF point)
    {
        mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }
    void drag(QPointF from, QPointF to) { DragOnCanvas(*editor, from, to); }

    // Saves a picture of window as name.png into LEAFLINE_SCREENSHOT_DIR when that is set.
    static void shoot(QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(600);
        ASSERT_TRUE(window->grab().save(folder + u'/' + name + QStringLiteral(".png")));
    }

    QString work;
    TBook book;
    std::unique_ptr<TPageEditorfrm> editor;
};

} // namespace leafline::test
