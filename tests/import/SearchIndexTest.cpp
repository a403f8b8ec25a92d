// The search index: one text per page and language, pages separated by form feeds.
#include "import/SearchIndex.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"

#include "ImportTestSupport.h"

#include <QDir>

using namespace leafline;
using namespace leafline::test;

class SearchIndexTest : public TempFolderTest { };

TEST_F(SearchIndexTest, SearchIndexTakesEachPagesTextInEveryLanguage)
{
    const QString book = root() + "book/";
    QDir().mkpath(book + "files/pages/en/low");
    QDir().mkpath(book + "files/pages/de/low");
    WriteFile(book + "files/pages/en/low/p1.txt", "first page");
    WriteFile(book + "files/pages/de/low/p1.txt", "erste Seite");
    WriteFile(book + "files/pages/en/low/anim.txt", "moving");
    WriteFile(book + "files/pages/de/low/anim_de.txt", "bewegt");

    TProject project;
    project.Langs = "en,de";
    Tchapter* chapter = project.book->AddChapter();
    // A PDF page: the high source has no text file, the low one has (stored relative).
    Timg* pdfPage = chapter->AddPage()->AddNew<Timg>();
    for (const QString& lang : QStringList{"en", "de"}) {
        pdfPage->AddSrc()->lang = lang;
        pdfPage->Src(pdfPage->Count() - 1)->nodevalue = "files\\pages\\" + lang + "\\high\\p1.swf";
        pdfPage->AddSrc()->lang = lang;
        pdfPage->Src(pdfPage->Count() - 1)->nodevalue = "files\\pages\\" + lang + "\\low\\p1.swf";
    }
    // A picture without text, a text element (contributes nothing), a GIF by language position.
    chapter->AddPage()->AddNew<Timg>()->AddSrc()->nodevalue = book + "files/pages/en/low/photo.jpg";
    chapter->AddPage()->AddNew<Ttxt>();
    Tgif* gif = chapter->AddPage()->AddNew<Tgif>();
    gif->AddSrc()->nodevalue = book + "files/pages/en/low/anim.gif";
    gif->AddSrc()->nodevalue = book + "files/pages/de/low/anim_de.gif";

    BuildSearchIndex(project, book);
    EXPECT_EQ(ReadFile(book + "files/search_index/en.txt"), QByteArray("first page\f\fmoving"));
    EXPECT_EQ(ReadFile(book + "files/search_index/de.txt"), QByteArray("erste Seite\f\fbewegt"));
}
