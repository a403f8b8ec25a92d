// Saving a project made in the working folder and opening it again in a fresh one.
#include "storage/LoadProjectThread.h"
#include "storage/SaveProjectThread.h"
#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/ZipArchive.h"
#include "model/Gallery.h"
#include "model/MainProject.h"
#include "model/Playlist.h"

namespace leafline {
namespace {

// A book of five pages (chapters of 2, 2 and 1) with a PDF page, picture pages and one page
// that carries every kind of element, with media inside and outside the working folder.
class ProjectRoundTripTest : public test::TempFolderTest {
protected:
    // The order matters: page(), thumb() and buildProject() put their paths together from work and
    // media, so both must be set before the project is built.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        work = paths::WorkDir();
        media = root() + QStringLiteral("media/");
        buildProject();
    }

    QString page(const QString& name) const { return work + QStringLiteral("files/pages/en/low/") + name; }
    QString thumb(const QString& name) const { return work + QStringLiteral("files/images/en/low/") + name; }

    void buildProject()
    {
        TBookEx& book = *project.book;
        project.Langs = QStringLiteral("en");
        // Only en gets a language folder below; xx has none, and the save test checks that no
        // entry is made for it.
        project.BookLangs = QStringLiteral("en,xx");
        // Pages are numbered through the whole book: chapter 0 holds pages 0 and 1, chapter 1
        // holds 2 and 3, and chapter 2 holds page 4.
        for (int c : {2, 2, 1}) {
            Tchapter* chapter = book.AddChapter();
            for (int i = 0; i < c; ++i)
                chapter->AddPage();
        }
        // Page 0: a PDF page with its high and low page files, rendering, text and thumbnail.
        {
            auto* image = new Timg(book.PageAt(0));
            image->filetype = 1;
            // The high file is added first, so it is Src(0) in the later checks and the low file
            // is Src(1). The {id} in the file names is literal text that has to survive saving and
            // opening.
            Tsrc* high = image->AddSrc();
            high->lang = QStringLiteral("en");
            high->scale = 1.1;
            high->nodevalue = work + QStringLiteral("files/pages/en/high/doc_1_{id}_en.swf");
            Tsrc* low = image->AddSrc();
            low->lang = QStringLiteral("en");
            low->nodevalue = page(QStringLiteral("doc_1_{id}_en.swf"));
            book.PageAt(0)->AddElement(image);
            test::writeFile(high->nodevalue(), "high swf");
            test::writeFile(low->nodevalue(), "low swf");
            // No element refers to the picture, text, words and thumbnail files. They belong to
            // the page only by sharing the base name of the low page file, so the save has to find
            // them from that name.
            test::writePicture(page(QStringLiteral("doc_1_{id}_en.png")), 60, 80);
            test::writeFile(page(QStringLiteral("doc_1_{id}_en.txt")), "text of page one");
            test::writeFile(page(QStringLiteral("doc_1_{id}_en.words")), "LLW1 5950 8420\n");
            test::writePicture(thumb(QStringLiteral("doc_1_{id}_en.jpg")), 15, 20, qRgb(200, 0, 0));
        }
        // Pages 1..4: pictures with their thumbnails.
        for (int p = 1; p < 5; ++p) {
            // This picture becomes element 0 of each of these pages, which is why the numbered
            // elements added to page 1 below start at 1.
            auto* image = new Timg(book.PageAt(p));
            image->filetype = 0;
            Tsrc* src = image->AddSrc();
            src->lang = QStringLiteral("en");
            src->nodevalue = page(QStringLiteral("pic%1.jpg").arg(p));
            book.PageAt(p)->AddElement(image);
            test::writePicture(src->nodevalue(), 40, 30);
            test::writePicture(thumb(QStringLiteral("pic%1.jpg").arg(p)), 20, 15);
        }
        // The order of the elements added from here on is part of the expected results: the save
        // builds names such as Snd_1_3.xml from the page index 1 and the element index 3.
        Tpage* rich = book.PageAt(1);
        // 1: a gallery outside the working folder.
        auto* gallery = new Tgal(rich);
        gallery->src = media + QStringLiteral("gallery_skin.swf");
        gallery->xml = media + QStringLiteral("photos.xml");
        rich->AddElement(gallery);
        test::writeFile(gallery->src(), "gallery skin");
        // This also creates the two photos, so the save has to follow the gallery document to
        // files that the project itself does not name.
        writeGallery(gallery->xml(), {media + QStringLiteral("a.jpg"), media + QStringLiteral("b.jpg")});
        // 2: a video.
        auto* video = new Tvid(rich);
        video->src = media + QStringLiteral("clip.flv");
        rich->AddElement(video);
        test::writeFile(video->src(), "clip");
        // 3: a music list with skins and a track that no longer exists.
        auto* music = new Tsnds(rich);
        music->src = media + QStringLiteral("list.xml");
        rich->AddElement(music);
        // The first track gets a file and gone.mp3 does not, so one list covers both the packed
        // and the missing case.
        writePlaylist(music->src(), {media + QStringLiteral("song.mp3"), media + QStringLiteral("gone.mp3")});
        // 4: a text whose click plays a video in its own skin.
        auto* text = new Ttxt(rich);
        text->content = QStringLiteral("Play");
        text->action->actionid = 7;
        // The action has files of its own beside those of the element: the video in src and its
        // player skin in gui.
        text->action->src = media + QStringLiteral("movie.flv");
        text->action->gui = media + QStringLiteral("player.swf");
        rich->AddElement(text);
        test::writeFile(text->action->src(), "movie");
        test::writeFile(text->action->gui(), "player skin");
        // 5: a shape whose click opens a gallery.
        auto* area = new Tarea(rich);
        area->src = media + QStringLiteral("shape.swf");
        area->action->actionid = 10;
        // A gallery action keeps its document in galxml, not in src, so the save has to look at a
        // different field for each kind of action.
        area->action->galxml = media + QStringLiteral("shapegallery.xml");
        rich->AddElement(area);
        test::writeFile(area->src(), "shape");
        writeGallery(area->action->galxml(), {media + QStringLiteral("c.png")});
        // 6: a dynamic text whose click plays music.
        auto* dynamicText = new Tdytxt(rich);
        dynamicText->src = media + QStringLiteral("words.txt");
        dynamicText->action->actionid = 8;
        dynamicText->action->src = media + QStringLiteral("actionlist.xml");
        rich->AddElement(dynamicText);
        test::writeFile(dynamicText->src(), "words");
        // The same song.mp3 is also in the list of element 3. Each list gets its own packed copy,
        // Snd_1_3_0.mp3 and Snd_1_6_0.mp3.
        writePlaylist(dynamicText->action->src(), {media + QStringLiteral("song.mp3")});
        // 7: a gallery on the web.
        auto* web = new Tgal(rich);
        // Neither address names a local file, so both must come through saving and opening
        // unchanged.
        web->src = QStringLiteral("http://example.com/skin.swf");
        web->xml = QStringLiteral("http://example.com/photos.xml");
        rich->AddElement(web);

        // Settings with files of their own.
        project.Backgd->UseBackImg = true;
        project.Backgd->ImagePath = media + QStringLiteral("sky.png");
        test::writePicture(project.Backgd->ImagePath(), 8, 8);
        project.UseBackSound = true;
        Tmusic* tune = project.Playlist->AddMusic();
        tune->name = QStringLiteral("Tune");
        tune->src = media + QStringLiteral("tune.mp3");
        test::writeFile(tune->src(), "tune");
        // Written after the tune is added, so the document in the working folder and the playlist
        // in memory name the same file. The save has to change the reference in both.
        project.Playlist->SaveToFile(work + QStringLiteral("files/data/sounds.xml"));
        project.Logo->UseLogo = true;
        project.Logo->ImagePath = media + QStringLiteral("logo.png");
        test::writePicture(project.Logo->ImagePath(), 8, 8);
        Titem* shelf = project.BookCase->AddEntry();
        shelf->url = QStringLiteral("http://example.com/other");
        shelf->thumbnail = media + QStringLiteral("other.jpg");
        test::writePicture(shelf->thumbnail(), 8, 8);
        for (int b = 0; b < 2; ++b) {
            Tbookmark* bookmark = project.Bookmarks->AddBookmark();
            bookmark->title = QStringLiteral("Mark %1").arg(b);
            // The bookmarks point at pages 0 and 2 and differ in title and colour, so a mix-up of
            // the two would show.
            bookmark->page = b * 2;
            bookmark->color = 0x00FF00u + b;
        }
        project.DefaultName = QStringLiteral("Manual");
        // The files written from here on lie in the working folder already and are expected in the
        // archive under the same relative names.
        test::writeFile(work + QStringLiteral("files/data/toc.xml"),
                        "<?xml version=\"1.0\"?><contents><content page=\"1\" title=\"One\"/></contents>");
        test::writeFile(work + QStringLiteral("files/data/layout.xml"),
                        "<?xml version=\"1.0\"?><layout name=\"normal\"/>");
        test::writeFile(work + QStringLiteral("files/other/name.dat"), "doc.pdf\r\n");
        test::writeFile(work + QStringLiteral("files/langs/en/toc.xml"), "<toc/>");
    }

    // Writes a gallery document that lists the photos by the paths given, and a small picture for
    // each of them.
    void writeGallery(const QString& file, const QStringList& photos)
    {
        TGallery document;
        for (const QString& photo : photos) {
            document.AddPhoto()->filename = photo;
            test::writePicture(photo, 10, 10);
        }
        document.SaveToFile(file);
    }

    // Writes a music list with both skins and a file for each track, except for tracks whose name
    // ends in gone.mp3. Every list uses the same two skin files, so calling it again just writes
    // them anew.
    void writePlaylist(const QString& file, const QStringList& tracks)
    {
        Tplaylist list;
        list.skin = media + QStringLiteral("musicskin.swf");
        list.miniskin = media + QStringLiteral("mini.swf");
        test::writeFile(list.skin(), "skin");
        test::writeFile(list.miniskin(), "mini");
        for (const QString& track : tracks) {
            list.AddMusic()->src = track;
            if (!track.endsWith(QLatin1String("gone.mp3")))
                test::writeFile(track, "song");
        }
        list.SaveToFile(file);
    }

    // Saves a copy of project to file; true when it succeeded. saved spies on the worker,
    // saveError is its error.
    bool save(const TProject& source, const QString& file)
    {
        // The worker gets a clone because saving rewrites references; the caller's project must
        // keep its absolute paths. The file name is passed separately from the project's own
        // ProjectName.
        TSaveProjectThread worker(CloneProject(source), file);
        // The spies must be attached before the worker runs, or the begun signal would be missed.
        // They are kept in a member so that tests can read them after the worker is gone.
        saved = std::make_unique<test::WorkerSpies>(worker);
        runToEnd(worker);
        // The error text is copied out here because the worker ends with this function.
        saveError = worker.errorString();
        return worker.succeeded();
    }
    // Both results belong to the latest call of save(); a second save in the same test replaces
    // them.
    std::unique_ptr<test::WorkerSpies> saved;
    QString saveError;

    QString work;
    QString media;
    TProject project;
};

TEST_F(ProjectRoundTripTest, SavesEveryReferenceRelativeToTheBookRoot)
{
    const QString file = userDir() + QStringLiteral("project/Manual/Manual.ll");
    project.ProjectName = file;
    ASSERT_TRUE(save(project, file));

    // The signals: begun, progress on the way ending at 99 %, finished.
    EXPECT_EQ(saved->begun.size(), 1);
    // An assertion rather than an expectation, since last() must not be called on an empty list.
    ASSERT_FALSE(saved->steps().isEmpty());
    EXPECT_EQ(saved->steps().last(), (std::pair<qint64, qint64>{99, 100}));
    EXPECT_EQ(saved->finished.size(), 1);
    EXPECT_TRUE(saveError.isEmpty());

    const QMap<QString, QByteArray> entries = test::archiveContents(file);
    for (const char* name : {"files/", "files/data/", "files/elements/", "files/other/", "files/pages/en/low/",
                             "files/data/toc.xml", "files/other/name.dat", "files/langs/en/toc.xml"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(name))) << name;
    // The language xx is listed in BookLangs, but the working folder has nothing for it, so not
    // even an empty folder entry may appear.
    EXPECT_FALSE(entries.contains(QStringLiteral("files/langs/xx/")));
    // Page files with their companions; the unreferenced folders are not in the file.
    for (const char* name : {"files/pages/en/high/doc_1_{id}_en.swf", "files/pages/en/low/doc_1_{id}_en.swf",
                             "files/pages/en/low/doc_1_{id}_en.txt", "files/pages/en/low/doc_1_{id}_en.words",
                             "files/pages/en/low/doc_1_{id}_en.png", "files/images/en/low/doc_1_{id}_en.jpg",
                             "files/pages/en/low/pic4.jpg"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(name))) << name;
    // Media from outside under the names the save gives them.
    const QMap<QString, QByteArray> expectedMedia = {
        {QStringLiteral("files/elements/gallery_skin_0.swf"), "gallery skin"},
        {QStringLiteral("files/elements/clip_3.flv"), "clip"},
        {QStringLiteral("files/elements/Snd_1_3_0.mp3"), "song"},
        {QStringLiteral("files/elements/musicskin.swf"), "skin"},
        {QStringLiteral("files/elements/Vid_1_4.flv"), "movie"},
        {QStringLiteral("files/elements/player.swf"), "player skin"},
        {QStringLiteral("files/elements/shape_4.swf"), "shape"},
        {QStringLiteral("files/elements/words_5.txt"), "words"},
        {QStringLiteral("files/elements/Snd_1_6_0.mp3"), "song"},
        {QStringLiteral("files/elements/tune_7.mp3"), "tune"},
    };
    // Most plain numbers come from one counter that runs through the whole save: gallery_skin_0,
    // a_1, b_2, clip_3, shape_4, words_5, sky_6, tune_7, logo_8, other_9. Playlist tracks and
    // action videos leave it alone and are named by place: Snd_1_3_0 is track 0 of element 3 on
    // page 1. A name absent from the archive yields an empty array, so it fails here too.
    for (auto it = expectedMedia.cbegin(); it != expectedMedia.cend(); ++it)
        EXPECT_EQ(entries.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("files/elements/Snd_1_3_1.mp3"))) << "a missing track stays out";

    // The saved documents.
    const QString unpacked = root() + QStringLiteral("unpacked/");
    ExtractZip(file, unpacked);
    // From here on saved is the project read back from the archive and hides the fixture's spies
    // of the same name, so the signals have to be checked before this point.
    TProject saved;
    // Unpacking and loading by hand, without the load thread, shows the references exactly as
    // stored, before they are made absolute.
    saved.LoadFromFile(unpacked + QStringLiteral("files/other/project.xml"));
    TBookEx& book = *saved.book;
    ASSERT_EQ(book.PageCount(), 5);
    EXPECT_EQ(book.PageAt(0)->ItemAs<Timg>(0)->Src(0)->nodevalue(),
              QStringLiteral("files\\pages\\en\\high\\doc_1_{id}_en.swf"));
    EXPECT_EQ(book.PageAt(3)->ItemAs<Timg>(0)->Src(0)->nodevalue(), QStringLiteral("files\\pages\\en\\low\\pic3.jpg"));
    Tpage* rich = book.PageAt(1);
    EXPECT_EQ(rich->ItemAs<Tgal>(1)->src(), QStringLiteral("files\\elements\\gallery_skin_0.swf"));
    // A gallery element keeps the name of its document, while the music list below is renamed from
    // list.xml to Snd_1_3.xml.
    EXPECT_EQ(rich->ItemAs<Tgal>(1)->xml(), QStringLiteral("files\\elements\\photos.xml"));
    EXPECT_EQ(rich->ItemAs<Tvid>(2)->src(), QStringLiteral("files\\elements\\clip_3.flv"));
    EXPECT_EQ(rich->ItemAs<Tsnds>(3)->src(), QStringLiteral("files\\elements\\Snd_1_3.xml"));
    // References inside actions are stored with forward slashes, those of the elements themselves
    // with backslashes. The checks compare plain text, so the two styles are not interchangeable
    // here.
    EXPECT_EQ(rich->ItemAs<Ttxt>(4)->action->src(), QStringLiteral("files/elements/Vid_1_4.flv"));
    EXPECT_EQ(rich->ItemAs<Ttxt>(4)->action->gui(), QStringLiteral("files/elements/player.swf"));
    // For actions it is the other way round than for elements: the gallery document is renamed by
    // page and element index, and the music list keeps its name actionlist.xml.
    EXPECT_EQ(rich->ItemAs<Tarea>(5)->action->galxml(), QStringLiteral("files/elements/Gallery_1_5.xml"));
    EXPECT_EQ(rich->ItemAs<Tdytxt>(6)->action->src(), QStringLiteral("files/elements/actionlist.xml"));
    EXPECT_EQ(rich->ItemAs<Tgal>(7)->xml(), QStringLiteral("http://example.com/photos.xml"));
    EXPECT_EQ(saved.Backgd->ImagePath(), QStringLiteral("files\\elements\\sky_6.png"));
    EXPECT_EQ(saved.Logo->ImagePath(), QStringLiteral("files\\elements\\logo_8.png"));
    EXPECT_EQ(saved.BookCase->Entry(0)->thumbnail(), QStringLiteral("files\\elements\\other_9.jpg"));
    EXPECT_EQ(saved.Playlist->Music(0)->src(), QStringLiteral("files\\elements\\tune_7.mp3"));
    // The set-up assigns no bgsound itself; with UseBackSound on, the saved chapter has to point
    // at the sound list of the book.
    EXPECT_EQ(book.Chapter(0)->bgsound(), QStringLiteral("files\\data\\sounds.xml"));

    Tplaylist list;
    list.LoadFromFile(unpacked + QStringLiteral("files/elements/Snd_1_3.xml"));
    EXPECT_EQ(list.skin(), QStringLiteral("files/elements/musicskin.swf"));
    EXPECT_EQ(list.miniskin(), QStringLiteral("files/elements/mini.swf"));
    EXPECT_EQ(list.Music(0)->src(), QStringLiteral("files/elements/Snd_1_3_0.mp3"));
    // The missing track stays in the list with its old absolute path, so the positions of the
    // other tracks do not shift.
    EXPECT_EQ(list.Music(1)->src(), media + QStringLiteral("gone.mp3"));
    Tplaylist actionList;
    actionList.LoadFromFile(unpacked + QStringLiteral("files/elements/actionlist.xml"));
    // The same skin files get the prefixes Skin_ and MiniSkin_ when they come from the list of an
    // action, but keep their plain names in the list of an element.
    EXPECT_EQ(actionList.skin(), QStringLiteral("files/elements/Skin_musicskin.swf"));
    EXPECT_EQ(actionList.miniskin(), QStringLiteral("files/elements/MiniSkin_mini.swf"));
    TGallery photos;
    photos.LoadFromFile(unpacked + QStringLiteral("files/elements/photos.xml"));
    // Photo 1 is b.jpg, the third outside file of the save after the gallery skin and a.jpg, hence
    // the number 2.
    EXPECT_EQ(photos.Photo(1)->filename(), QStringLiteral("files\\elements\\b_2.jpg"));
    TGallery shapePhotos;
    shapePhotos.LoadFromFile(unpacked + QStringLiteral("files/elements/Gallery_1_5.xml"));
    // Photos of an action's gallery are named after its document plus their own position, and
    // c.png keeps only its suffix.
    EXPECT_EQ(shapePhotos.Photo(0)->filename(), QStringLiteral("files/elements/Gallery_1_5_0.png"));
    Tplaylist sounds;
    sounds.LoadFromFile(unpacked + QStringLiteral("files/data/sounds.xml"));
    // The tune is met twice, in the project's playlist and in this document, yet has one name,
    // since a file packed again keeps its first one.
    EXPECT_EQ(sounds.Music(0)->src(), QStringLiteral("files\\elements\\tune_7.mp3"));

    // The cover beside the file is the first page's thumbnail.
    EXPECT_EQ(test::readFile(userDir() + QStringLiteral("project/Manual/Manual.jpg")),
              test::readFile(thumb(QStringLiteral("doc_1_{id}_en.jpg"))));
    // The staging folder is gone; the project in memory still has its absolute paths.
    EXPECT_EQ(QDir(work).entryList(QStringList{QStringLiteral("{*")}, QDir::Dirs), QStringList());
    // This holds because save() hands the worker a clone; the packed name sky_6.png may appear
    // only in the archive.
    EXPECT_EQ(project.Backgd->ImagePath(), media + QStringLiteral("sky.png"));
}

TEST_F(ProjectRoundTripTest, OpensTheSameBookInANewWorkingFolderAndSavesItAgainUnchanged)
{
    // The file lies under root() and not in the working folder, since it has to be readable after
    // the switch to a new folder.
    const QString file = root() + QStringLiteral("out/Manual/Manual.ll");
    project.ProjectName = file;
    ASSERT_TRUE(save(project, file));
    const QMap<QString, QByteArray> first = test::archiveContents(file);

    paths::ClearWorkDir();
    const QString fresh = paths::WorkDir();
    // Without a different folder the checks below could pass on files left from the set-up. From
    // here on work, page() and thumb() still name the old one.
    ASSERT_NE(fresh, work);
    TProject opened;
    TLoadProjectThread loader(file, false, &opened);
    const test::BookWorkerSpies spies(loader);
    // The archive carries the png of the PDF page, so the loader has no reason to render; a call
    // at this point is a failure.
    loader.setRenderer([](const QString& swf) { ADD_FAILURE() << "rendered " << swf.toStdString(); });
    runToEnd(loader);
    ASSERT_TRUE(loader.succeeded()) << loader.errorString().toStdString();

    EXPECT_EQ(spies.designFiles.size(), 1);
    ASSERT_EQ(spies.rebuilt.size(), 1);
    EXPECT_TRUE(spies.rebuilt.first().first().toBool()); // the book keeps its own layout
    EXPECT_EQ(spies.finished.size(), 1);
    const QString images = fresh + QStringLiteral("files/images/en/low/");
    // The thumbnails come in page order, one for each of the five pages, and lie in the new
    // working folder.
    EXPECT_EQ(spies.thumbnailList(), (QStringList{images + "doc_1_{id}_en.jpg", images + "pic1.jpg",
                                                  images + "pic2.jpg", images + "pic3.jpg", images + "pic4.jpg"}));
    for (const QString& thumbnail : spies.thumbnailList())
        EXPECT_TRUE(QFileInfo(thumbnail).isFile()) << thumbnail.toStdString();
    // A project counts as modified right after it was opened, although nobody has edited it.
    EXPECT_TRUE(opened.Modified());
    EXPECT_EQ(opened.ProjectName(), file);

    // The same book, its references now absolute in the new working folder.
    TBookEx& book = *opened.book;
    // Count() goes by level: the book counts chapters, a chapter its pages and a page its
    // elements. The 8 below is the page picture plus the seven numbered elements.
    ASSERT_EQ(book.Count(), 3);
    EXPECT_EQ(book.Chapter(1)->Count(), 2);
    EXPECT_EQ(book.PageAt(0)->ItemAs<Timg>(0)->Src(0)->nodevalue(),
              fresh + QStringLiteral("files/pages/en/high/doc_1_{id}_en.swf"));
    Tpage* rich = book.PageAt(1);
    EXPECT_EQ(rich->Count(), 8);
    // Opening keeps the packed name clip_3.flv and does not go back to clip.flv; only the folder
    // in front changes.
    EXPECT_EQ(rich->ItemAs<Tvid>(2)->src(), fresh + QStringLiteral("files/elements/clip_3.flv"));
    EXPECT_EQ(test::readFile(rich->ItemAs<Tvid>(2)->src()), QByteArray("clip"));
    EXPECT_EQ(rich->ItemAs<Ttxt>(4)->action->gui(), fresh + QStringLiteral("files/elements/player.swf"));
    EXPECT_EQ(rich->ItemAs<Tgal>(7)->src(), QStringLiteral("http://example.com/skin.swf"));
    TGallery photos;
    // The gallery is read straight from disk. Its absolute photo paths show that opening also
    // rewrites the documents that elements refer to, not just the project in memory.
    photos.LoadFromFile(rich->ItemAs<Tgal>(1)->xml());
    EXPECT_EQ(photos.Photo(0)->filename(), fresh + QStringLiteral("files/elements/a_1.jpg"));
    Tplaylist actionList;
    actionList.LoadFromFile(rich->ItemAs<Tdytxt>(6)->action->src());
    // The list of an action is rewritten in the same way, although its references were stored with
    // forward slashes.
    EXPECT_EQ(actionList.Music(0)->src(), fresh + QStringLiteral("files/elements/Snd_1_6_0.mp3"));
    EXPECT_EQ(opened.Backgd->ImagePath(), fresh + QStringLiteral("files/elements/sky_6.png"));
    EXPECT_TRUE(QFileInfo(opened.Backgd->ImagePath()).isFile());
    EXPECT_EQ(opened.Bookmarks->Count(), 2);
    EXPECT_EQ(opened.Bookmarks->Bookmark(1)->title(), QStringLiteral("Mark 1"));
    EXPECT_EQ(opened.DefaultName(), QStringLiteral("Manual"));
    EXPECT_TRUE(opened.UseBackSound());
    EXPECT_TRUE(
        test::readFile(fresh + QStringLiteral("files/data/toc.xml")).contains("<content page=\"1\" title=\"One\"/>"));

    // Saved again to the same file: the same entries with the same contents, but for the
    // track that was missing when the project was saved: its path outside the project was
    // dropped when the project was opened again.
    ASSERT_TRUE(save(opened, file));
    const QMap<QString, QByteArray> second = test::archiveContents(file);
    // No name may be numbered afresh: after opening, the media lie inside the working folder, so
    // clip_3.flv is packed as it is instead of becoming a new numbered file.
    EXPECT_EQ(second.keys(), first.keys());
    const QString music = QStringLiteral("files/elements/Snd_1_3.xml");
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        if (it.key() != music) {
            EXPECT_EQ(second.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    // The expected list is made from the first one: cutting the src attribute of the missing track
    // leaves <music />, which the next replacement brings to the written form <music/>. The entry
    // itself stays, only without a path.
    QByteArray withoutGone = first.value(music);
    withoutGone.replace("src=\"" + (media + QStringLiteral("gone.mp3")).toUtf8() + "\"", QByteArray());
    withoutGone.replace("<music />", "<music/>");
    // Guards the replacements above: if they matched nothing, the comparison below would no longer
    // test the dropped path.
    EXPECT_NE(withoutGone, first.value(music));
    EXPECT_EQ(second.value(music).toStdString(), withoutGone.toStdString());
}

TEST_F(ProjectRoundTripTest, OpeningRendersPagesThatTheFileCarriesNoPictureOf)
{
    // An older project file: no page rendering and no thumbnails inside.
    QFile::remove(page(QStringLiteral("doc_1_{id}_en.png")));
    // With the thumbnails gone there is also none for the cover, and the save still has to
    // succeed.
    DeleteFolder(work + QStringLiteral("files/images"));
    const QString file = root() + QStringLiteral("older.ll");
    ASSERT_TRUE(save(project, file));

    paths::ClearWorkDir();
    TProject opened;
    TLoadProjectThread loader(file, false, &opened);
    const test::BookWorkerSpies spies(loader);
    QStringList rendered;
    // Takes the place of the real renderer and keeps to what the loader expects: a png beside the
    // page file under the same base name. completeBaseName() cuts off only the last suffix, so
    // doc_1_{id}_en.swf becomes doc_1_{id}_en.png.
    loader.setRenderer([&rendered](const QString& swf) {
        rendered << swf;
        QImage picture(30, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.save(QFileInfo(swf).path() + u'/' + QFileInfo(swf).completeBaseName() + QStringLiteral(".png"));
    });
    runToEnd(loader);
    ASSERT_TRUE(loader.succeeded());
    // One call in all: the low page file is rendered, the high one is not, and the picture pages
    // need no rendering.
    EXPECT_EQ(rendered, QStringList{paths::WorkDir() + QStringLiteral("files/pages/en/low/doc_1_{id}_en.swf")});
    const QStringList thumbnails = spies.thumbnailList();
    ASSERT_EQ(thumbnails.size(), 5);
    // The thumbnails are scaled with their proportions kept until the longer side is 200, which
    // also enlarges small pictures: 30 x 40 times 5 gives 150 x 200, and 40 x 30 gives 200 x 150.
    EXPECT_EQ(QImage(thumbnails[0]).size(), QSize(150, 200));
    EXPECT_EQ(QImage(thumbnails[1]).size(), QSize(200, 150)) << "made from the page's picture";
}

TEST_F(ProjectRoundTripTest, OpeningWithoutPagesKeepsOnlyTheSettings)
{
    const QString file = root() + QStringLiteral("settings.ll");
    ASSERT_TRUE(save(project, file));
    paths::ClearWorkDir();
    // The second argument leaves the pages out. No target project is passed, so the result is read
    // from loader.project().
    TLoadProjectThread loader(file, true, nullptr);
    const test::BookWorkerSpies spies(loader);
    runToEnd(loader);
    ASSERT_TRUE(loader.succeeded());
    EXPECT_EQ(loader.project()->book->Count(), 0);
    // Checked on disk as well, since an empty book alone would not show whether page files were
    // left in the working folder.
    EXPECT_FALSE(QFileInfo::exists(paths::WorkDir() + QStringLiteral("files/pages")));
    EXPECT_EQ(loader.project()->Bookmarks->Count(), 2);
    EXPECT_TRUE(spies.thumbnails.isEmpty());
    // The rebuilt signal comes even without pages, whereas no thumbnail is announced.
    EXPECT_EQ(spies.rebuilt.size(), 1);
}

TEST_F(ProjectRoundTripTest, AStopDuringUnpackingEndsWithoutFurtherSignals)
{
    const QString file = root() + QStringLiteral("stop.ll");
    ASSERT_TRUE(save(project, file));
    paths::ClearWorkDir();
    TProject opened;
    TLoadProjectThread loader(file, false, &opened);
    const test::BookWorkerSpies spies(loader);
    // The request is made before the thread starts and must not be lost when it does.
    loader.stop(); // noticed once the archive is unpacked
    runToEnd(loader);
    EXPECT_FALSE(loader.succeeded());
    EXPECT_TRUE(spies.thumbnails.isEmpty() && spies.designFiles.isEmpty() && spies.rebuilt.isEmpty());
    // Finished is still sent once after a stop, so a listener has to ask succeeded() to tell the
    // two endings apart.
    EXPECT_EQ(spies.finished.size(), 1);
}

TEST_F(ProjectRoundTripTest, AFailedSaveLeavesTheOlderFileAsItWas)
{
    const QString file = root() + QStringLiteral("keep/Keep.ll");
    // Plain text is enough for the older file, since the save must leave it alone and the test
    // only compares its bytes.
    test::writeFile(file, "the older project");
    test::writeFile(root() + QStringLiteral("keep/Keep.jpg"), "the older cover");
    // The archive cannot be written: its temporary name is taken by a folder.
    test::writeFile(file + QStringLiteral(".part/blocker"), "x");
    EXPECT_FALSE(save(project, file));
    EXPECT_EQ(test::readFile(file), QByteArray("the older project"));
    // The cover must not change either: a new picture beside the older project would no longer
    // belong to it.
    EXPECT_EQ(test::readFile(root() + QStringLiteral("keep/Keep.jpg")), QByteArray("the older cover"));
    EXPECT_FALSE(saveError.isEmpty()); // the window is told why
    EXPECT_EQ(saved->finished.size(), 1);
    // The filter looks for folders whose names start with a brace, as the staging folder's does.
    // It has to be cleared away after a failure just as after a success.
    EXPECT_EQ(QDir(work).entryList(QStringList{QStringLiteral("{*")}, QDir::Dirs), QStringList()) << "staging removed";
}

} // namespace
} // namespace leafline
