// The online services: what typed ids and addresses become, the Flickr lookup and the
// resource list against recorded answers of a real local HTTP server, and the download and
// installation of template packages, good, tampered and hostile.
#include "foundation/Errors.h"
#include "online/DownloadThread.h"
#include "online/Flickr.h"
#include "online/MediaResolvers.h"
#include "online/TemplatePackage.h"
#include "online/UpdateList.h"
#include "storage/StorageTestSupport.h"
#include "support/HttpServer.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Checks the online features from the typed text to the installed files. Functions that only
// convert text run over tables of inputs, while lookups and downloads go to a local server whose
// answers are put in place before the request. In the package test the steps build on each other:
// an archive is served, downloaded with its size and hash checked, then installed, and a refused
// archive is tried over the installed copy. Failures come back in different ways: an empty string
// from the converters, an exception from the answer reader, and false with an error text from the
// lookup and the installer.
const QByteArray kSizes = R"(<?xml version="1.0" encoding="utf-8" ?>
<rsp stat="ok">
<sizes canblog="0" canprint="0" candownload="1">
  <size label="Square" width="75" height="75" source="https://live.example/1_s.jpg" url="https://example/sq/" media="photo" />
  <size label="Medium" width="500" height="333" source="https://live.example/1_m.jpg" url="https://example/m/" media="photo" />
  <size label="Large" width="1024" height="683" source="https://live.example/1_b.jpg" url="https://example/l/" media="photo" />
</sizes>
</rsp>)";

// Builds an answer with a single size, whose label also becomes the file name in its source
// address, so a test can tell which size was chosen. The width is deliberately not a number.
QByteArray sizesWith(const char* label)
{
    return QStringLiteral(
               R"(<rsp stat="ok"><sizes><size label="%1" width="x" height="480" source="https://live.example/%1.jpg" url="u"/></sizes></rsp>)")
        .arg(QLatin1String(label))
        .toUtf8();
}

// Written with bare line feeds; the reader's stored response is later expected to contain carriage
// returns as well.
const QByteArray kFailed =
    "<?xml version=\"1.0\"?>\n<rsp stat=\"fail\">\n\t<err code=\"100\" msg=\"Invalid API Key\" />\n</rsp>\n";

// Starts from the default settings and replaces only the key and the endpoint, so the lookup asks
// the local server instead of the public service.
OnlineSettings settingsFor(const test::HttpServer& server)
{
    OnlineSettings settings;
    settings.FlickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    settings.FlickrRestEndpoint = server.address(QStringLiteral("/services/rest/"));
    return settings;
}

} // namespace

// An empty result means the input was refused. For Flickr the photo number is taken from a page
// address, or from the file name up to its first underscore, so the folder 65535 in the image
// address is not mistaken for it. For YouTube the three accepted forms end in the same player
// address and the extra t parameter is dropped. Vimeo needs a number at the end of the path, so
// /about gives nothing, and another host is refused even with a valid number.
TEST(MediaResolversTest, TypedIdsAndAddressesBecomeWhatTheElementStores)
{
    const OnlineSettings s;
    const struct {
        const char* kind;
        const char* input;
        const char* expected;
    } cases[] = {
        {"flickr", "52912345678", "52912345678"},
        {"flickr", "https://www.flickr.com/photos/someone/52912345678/", "52912345678"},
        {"flickr", "https://live.staticflickr.com/65535/52912345678_a1b2c3d4e5_b.jpg", "52912345678"},
        {"flickr", "  52912345678  ", "52912345678"},
        {"youtube", "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s", "https://www.youtube.com/v/dQw4w9WgXcQ"},
        {"youtube", "http://youtube.com/v/dQw4w9WgXcQ", "https://www.youtube.com/v/dQw4w9WgXcQ"},
        {"youtube", "dQw4w9WgXcQ", "https://www.youtube.com/v/dQw4w9WgXcQ"},
        {"youtube", "dQw4w9-WgXc", ""}, // a bare id is letters and digits only
        {"youtube", "https://www.youtube.com/watch?v=x\"onload=alert(1)", ""},
        {"youtube", "https://example.com/watch?v=dQw4w9WgXcQ", ""},
        {"vimeo", "76979871", "76979871"},
        {"vimeo", "https://vimeo.com/76979871", "76979871"},
        {"vimeo", "https://vimeo.com/channels/staffpicks/76979871", "76979871"},
        {"vimeo", "https://vimeo.com/", ""},
        {"vimeo", "https://vimeo.com/about", ""},
        {"vimeo", "https://example.com/76979871", ""},
    };
    for (const auto& c : cases) {
        const QString input = QString::fromUtf8(c.input);
        const QString kind = QLatin1String(c.kind);
        // Any kind other than flickr and youtube falls through to Vimeo, so a misspelt kind in the
        // table would be tested against the wrong function.
        const QString got = kind == QLatin1String("flickr")    ? FlickrPhotoId(input)
                            : kind == QLatin1String("youtube") ? ResolveYouTube(input, s)
                                                               : ResolveVimeo(input, s);
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.kind << " " << c.input;
    }
}

TEST(FlickrAnswerTest, ThePreferredSizeWinsAndFailedOrMalformedAnswersRaise)
{
    TFlickrError error;
    const TFlickrSizeList sizes = ReadFlickrSizes(QString::fromUtf8(kSizes), &error);
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes[2].width, 1024);
    EXPECT_EQ(PreferredFlickrSource(sizes), "https://live.example/1_b.jpg") << "Large before Medium";
    // "Medium 640" counts among the preferred labels too, and the source is returned as it stands,
    // including the space.
    EXPECT_EQ(PreferredFlickrSource(ReadFlickrSizes(QString::fromUtf8(sizesWith("Medium 640")), &error)),
              "https://live.example/Medium 640.jpg");
    // A bad width is stored as -1 and doesn't reject the answer. The size list is still read, but
    // Original is not a label the choice accepts, so no address results.
    const TFlickrSizeList odd = ReadFlickrSizes(QString::fromUtf8(sizesWith("Original")), &error);
    EXPECT_EQ(odd[0].width, -1) << "a width that is not a number";
    EXPECT_EQ(PreferredFlickrSource(odd), "") << "none of the preferred sizes";

    // Written as try and catch because the message has to be examined as well. The line after the
    // call is reached only if nothing was thrown, and it then fails the test.
    try {
        ReadFlickrSizes(QString::fromUtf8(kFailed), &error);
        ADD_FAILURE() << "a failed answer must raise";
    } catch (const EFlickrError& e) {
        // The message joins the service's code and text with an equals sign.
        EXPECT_EQ(e.message(), "100=Invalid API Key");
        EXPECT_TRUE(error.response.contains("\r\n"));
    }
    try {
        // The second form of failure uses child elements instead of attributes: error supplies the
        // code and verbose the text, and the message has the same shape as before.
        ReadFlickrSizes(QStringLiteral("<rsp><status>fail</status><error>7</error><verbose>Down</verbose></rsp>"),
                        &error);
        ADD_FAILURE() << "a status failure must raise";
    } catch (const EFlickrError& e) {
        EXPECT_EQ(e.message(), "7=Down");
    }
    // The root says ok but the XML breaks off, so a good status alone must not be enough to accept
    // an answer.
    EXPECT_THROW(ReadFlickrSizes(QStringLiteral("<rsp stat=\"ok\"><sizes><size label=\"Large\""), &error),
                 LeaflineError);
}

TEST(FlickrLookupTest, RecordedAnswersOfARealServer)
{
    test::HttpServer server;
    ASSERT_TRUE(server.running());
    // The answers are stored under the photo number that the lookup will ask for. No file is
    // stored for 404, so that lookup meets an HTTP error instead of an answer from the service.
    server.put(QStringLiteral("services/rest/photo_111.xml"), kSizes);
    server.put(QStringLiteral("services/rest/photo_222.xml"), kFailed);
    server.put(QStringLiteral("services/rest/photo_333.xml"), sizesWith("Thumbnail"));
    const OnlineSettings settings = settingsFor(server);

    QString source;
    QString error;
    EXPECT_TRUE(ResolveFlickr(QStringLiteral("https://www.flickr.com/photos/x/111/"), settings, &source, &error))
        << error.toStdString();
    EXPECT_EQ(source, "https://live.example/1_b.jpg");
    // Using value instead of an index gives an empty text when no request arrived, so the checks
    // below fail with a message instead of reading past the end.
    const QString request = server.requests().value(0);
    EXPECT_TRUE(request.startsWith("/services/rest/?method=flickr.photos.getSizes&api_key=0123456789abcdef"))
        << request.toStdString();
    EXPECT_TRUE(request.endsWith("&photo_id=111"));

    EXPECT_FALSE(ResolveFlickr(QStringLiteral("222"), settings, &source, &error));
    // The service's own message reaches the caller through the error text; the exception raised by
    // the reader does not leave the lookup.
    EXPECT_EQ(error, "100=Invalid API Key");
    EXPECT_FALSE(ResolveFlickr(QStringLiteral("404"), settings, &source, &error)) << "HTTP error";
    // A true result says only that the lookup worked. Callers must also test the address, which is
    // empty when none of the preferred sizes is offered.
    EXPECT_TRUE(ResolveFlickr(QStringLiteral("333"), settings, &source, &error));
    EXPECT_EQ(source, "") << "no preferred size: success without an address";

    // Typed text cannot add parameters of its own to the request.
    ResolveFlickr(QStringLiteral("1&method=flickr.people.delete"), settings, &source, &error);
    EXPECT_TRUE(server.requests().last().endsWith("&photo_id=1%26method%3Dflickr.people.delete"))
        << server.requests().last().toStdString();

    // Remembers the number of requests so far, to show that the lookup without a key ends before
    // it reaches the network.
    const int sent = static_cast<int>(server.requests().size());
    OnlineSettings noKey = settings;
    noKey.FlickrApiKey.clear();
    EXPECT_FALSE(ResolveFlickr(QStringLiteral("111"), noKey, &source, &error));
    EXPECT_TRUE(error.contains("API key"));
    EXPECT_EQ(server.requests().size(), sent) << "without a key nothing is sent";
}

TEST(ResourceListTest, ComparisonAndLocalNames)
{
    QTemporaryDir dir;
    // Writes one list into the temporary folder and returns its path. It uses EXPECT because a
    // fatal check returns without a value, which a lambda that returns a path doesn't allow.
    const auto list = [&](const char* name, const QByteArray& xml) {
        const QString file = dir.filePath(QLatin1String(name));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml);
        return file;
    };
    // Of the three entries B is marked 2, so this list counts as 2 when it is the local one and no
    // newer list replaces it.
    const QString v1 =
        list("v1.xml", R"(<res version="1.0.0"><UpdateItem value="A" url="https://x/a.zip" version="1.0.0.0" state="0"/>
        <UpdateItem value="B" url="https://x/b.zip" state="2"/><UpdateItem value="C" url="https://x/c.zip" state="1"/></res>)");
    // The same version under another root name, with a single entry. The expected count of 2 in
    // its case shows that the local list was counted and not this one.
    const QString v1b =
        list("v1b.xml", R"(<other version="1.0.0"><UpdateItem value="A" url="https://x/a.zip"/></other>)");
    const QString v2 = list(
        "v2.xml",
        R"(<res version="1.2.0"><UpdateItem url="https://x/a.zip"/><UpdateItem url="https://x/d.zip" state="2"/></res>)");
    // The version would be higher than the local one, but the XML breaks off, so it must not be
    // taken as an update.
    const QString broken = list("broken.xml", "<res version=\"3\"><UpdateItem");
    const QString missing = dir.filePath(QStringLiteral("none.xml"));
    // A newer download counts all its entries, including those marked 2; otherwise the local
    // entries not marked 2 are counted. A missing local list differs from an unreadable one: the
    // first adopts the download, the second adopts nothing. The last case compares 1.10.0 with
    // 1.2.0 and expects it to be newer, so version parts are compared as numbers; as text, 1.10
    // would sort before 1.2.
    const struct {
        QString local, downloaded;
        bool newer;
        int count;
    } cases[] = {
        {v1, v2, true, 2},      // every entry of the newer list
        {v1, v1b, false, 2},    // same version: the local entries not marked 2
        {v2, v1, false, 1},     // older download
        {v1, broken, false, 0}, // unreadable: logged, nothing adopted
        {broken, v2, false, 0},
        {missing, v2, true, 2}, // the first run adopts the fetched list
        {missing, broken, false, 0},
        {v2, list("v10.xml", R"(<res version="1.10.0"><UpdateItem url="https://x/a.zip"/></res>)"), true, 1},
    };
    for (const auto& c : cases) {
        const ResourceListComparison got = CompareResourceLists(c.local, c.downloaded);
        EXPECT_EQ(got.newer, c.newer) << c.local.toStdString() << " vs " << c.downloaded.toStdString();
        EXPECT_EQ(got.count, c.count) << c.local.toStdString() << " vs " << c.downloaded.toStdString();
    }

    // The last part of the address becomes the file name inside the given folder.
    EXPECT_EQ(DownloadFileFor(QStringLiteral("https://x/get/pack.exe"), QStringLiteral("/u/download")),
              "/u/download/pack.exe");
    // An empty result means there is no usable name: a parent folder, nothing after the last
    // slash, the same parent folder in percent notation, or a name that starts with a dot. The
    // third case requires the name to be decoded before it is judged.
    for (const char* hostile : {"https://x/get/..", "https://x/get/", "https://x/%2e%2e", "https://x/.profile"})
        EXPECT_EQ(DownloadFileFor(QLatin1String(hostile), QStringLiteral("/u/download")), "") << hostile;
}

TEST(TemplatePackageTest, AGoodPackageIsInstalledATamperedOrHostileOneLeavesNothing)
{
    test::HttpServer server;
    ASSERT_TRUE(server.running());
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("ocean.zip"));
    test::writeRawZip(good, {{"templates.xml", "<data><Template category=\"ocean\" value=\"deep\"/></data>"},
                             {"style/ocean/deep.jpg", "jpeg"},
                             {"data/layouts/ocean_deep.xml", "<layout/>"}});
    const QString hostile = dir.filePath(QStringLiteral("hostile.zip"));
    // The second entry's name climbs two folders up. Starting from templates/ocean, that leads to
    // the temporary folder itself, which is where the check further down looks for escaped.txt.
    test::writeRawZip(hostile, {{"templates.xml", "<data/>"}, {"../../escaped.txt", "out"}});
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    server.put(QStringLiteral("packs/ocean.zip"), bytes);
    // One additional byte makes both the size and the hash differ from the values expected for the
    // good file.
    server.put(QStringLiteral("packs/tampered.zip"), bytes + "x");
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

    const QString downloads = dir.filePath(QStringLiteral("download"));
    QDir().mkpath(downloads);
    // The number 3 is the row that the progress signal must report back with each percentage.
    TDownloadThread fetch(3);
    test::WorkerSpies spies(fetch);
    QList<int> percents;
    // Passing fetch as the context object makes Qt run the lambda in the thread that fetch belongs
    // to, which is this test's thread, so the list of percentages is not changed from the worker.
    QObject::connect(&fetch, &TDownloadThread::downloadProgress, &fetch, [&](int row, int percent) {
        EXPECT_EQ(row, 3);
        percents << percent;
    });
    // The altered file is queued before the good one. That shows that the run goes on after a
    // mismatch, and that succeeded and lastSucceeded are both true at the end although the first
    // file was thrown away. A caller therefore has to check that the file exists, and not only the
    // result of the run.
    fetch.Add(server.address(QStringLiteral("/packs/tampered.zip")), downloads + "/tampered.zip", bytes.size(), sha);
    fetch.Add(server.address(QStringLiteral("/packs/ocean.zip")), downloads + "/ocean.zip", bytes.size(), sha);
    runToEnd(fetch);
    EXPECT_TRUE(fetch.succeeded()) << fetch.errorString().toStdString();
    EXPECT_TRUE(fetch.lastSucceeded());
    EXPECT_FALSE(QFileInfo::exists(downloads + "/tampered.zip")) << "a file that does not match is removed";
    // On an empty list, value returns 0 for the index -1, so a run without progress fails this
    // check instead of reading out of range.
    EXPECT_EQ(percents.value(percents.size() - 1), 100);

    TDownloadThread missing(-1);
    // No size or hash is given, and nothing was stored under this address, so the failure comes
    // from the request itself.
    missing.Add(server.address(QStringLiteral("/packs/gone.zip")), downloads + "/gone.zip");
    runToEnd(missing);
    EXPECT_FALSE(missing.succeeded());
    EXPECT_FALSE(missing.errorString().isEmpty());

    const QString templates = dir.filePath(QStringLiteral("templates"));
    QString error;
    // The package is unpacked into a folder named after the archive, here ocean, and keeps its
    // inner folders.
    ASSERT_TRUE(InstallTemplatePackage(downloads + "/ocean.zip", templates, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(templates + "/ocean/templates.xml").isFile());
    EXPECT_TRUE(QFileInfo(templates + "/ocean/data/layouts/ocean_deep.xml").isFile());

    // A hostile package of the same name: refused whole, the installed copy stays.
    const QString renamed = dir.filePath(QStringLiteral("evil/ocean.zip"));
    QDir().mkpath(QFileInfo(renamed).path());
    // The copy takes the name of the installed package so that both aim at the same target folder.
    // Only then does the test show that a refusal leaves the earlier installation untouched.
    QFile::copy(hostile, renamed);
    EXPECT_FALSE(InstallTemplatePackage(renamed, templates, &error));
    EXPECT_TRUE(error.contains("refused")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(templates + "/ocean/style/ocean/deep.jpg").isFile());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escaped.txt"))));
    // Hidden entries are listed as well, so a leftover working folder whose name starts with a dot
    // would also be found.
    EXPECT_EQ(QDir(templates).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("ocean")})
        << "nothing of the refused package is left";

    const QString notZip = dir.filePath(QStringLiteral("notes.zip"));
    QFile text(notZip);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an archive");
    // Closing writes the buffered text to disk before the installer opens the file.
    text.close();
    // The name ends in .zip but the content is no archive, so the installer has to judge by the
    // content.
    EXPECT_FALSE(InstallTemplatePackage(notZip, templates, &error));
}
