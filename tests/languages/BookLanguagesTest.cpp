/*
 * These tests drive LanguageStore against real folders on disk: an installation folder that stays
 * write-protected and a per-user folder that receives the changes. The helpers build language
 * files and flags with recognisable texts and colours, so a check can tell which folder a result
 * came from. SetUp has to fill the installation folder before locking it and recording its hashes;
 * TearDown compares those hashes after the test. The checks look at the returned Result, the
 * folders the store names and the files read back from disk.
 */
#include "languages/BookLanguages.h"
#include "foundation/Errors.h"
#include "foundation/LanguagePaths.h"
#include "foundation/PathGetter.h"
#include "languages/LanguageFile.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>

using namespace leafline;
using Result = LanguageStore::Result;

namespace {

// Missing parent folders are made first, so callers can name a deep path straight away.
// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test goes on after
// a failed open.
void write(const QString& file, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
}

// A file that cannot be opened reads as an empty array, just like an empty file; snapshot() relies
// on this when it passes folders.
QByteArray read(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The order of the two texts matters, because tests pick them by index: 0 is the name, 1 the
// loading text. With "de" and "user de" they are "user de" and "user de loading".
QByteArray languageXml(const QString& code, const QString& name)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language id=\"%1\">\n"
                          "  <text name=\"LNG_LANGUAGE_NAME\" label=\"Language name\">%2</text>\n"
                          "  <text name=\"LNG_LOADING\" label=\"Loading\">%2 loading</text>\n</language>\n")
        .arg(code, name)
        .toUtf8();
}

void writeLanguage(const QString& langs, const QString& code, const QString& name)
{
    write(langs + code + QStringLiteral("/magazine.xml"), languageXml(code, name));
    write(langs + code + QStringLiteral("/navigationbar.xml"),
          QStringLiteral("<language id=\"%1\"><text name=\"LNG_NEXT_PAGE\" label=\"Next page\">next %1</text>"
                         "</language>")
              .arg(code)
              .toUtf8());
}

// One solid colour makes any single pixel enough to recognise the flag later. The image format
// follows from the file's suffix.
void writeFlag(const QString& file, QColor color, QSize size = {24, 24})
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(file));
}

// Every file below folder with a hash of its content.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // The map sorts by path, so two snapshots compare equal whatever order the iterator returned
    // the entries in.
    QMap<QString, QByteArray> files;
    // Folders are listed too, so even a new empty folder changes the snapshot. Their value is the
    // hash of no data, since read() returns nothing for them.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = QCryptographicHash::hash(read(path), QCryptographicHash::Sha1);
    }
    return files;
}

// Only the folders change their permissions. On Unix that blocks creating, renaming and deleting
// entries, while an existing file could still be opened for writing; the hash comparison covers
// that case.
void setReadOnly(const QString& folder, bool readOnly)
{
    const auto dirPerms = readOnly ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The iterator does not return the starting folder itself, so it is put in by hand. The list
    // is complete before the first permission changes, so the walk never runs through a
    // half-changed tree.
    QStringList dirs{folder};
    while (it.hasNext())
        dirs << it.next();
    for (const QString& dir : dirs)
        QFile::setPermissions(dir, dirPerms);
}

} // namespace

// An installation folder with en, de and fr (read-only while the test runs) and a per-user
// folder that holds its own copy of de and the user's language "xx".
class BookLanguagesTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        test::TempFolderTest::SetUp();
        m_app = root() + QStringLiteral("app/");
        for (const char* code : {"en", "de", "fr"})
            writeLanguage(m_app + QStringLiteral("langs/"), QLatin1String(code),
                          QStringLiteral("shipped ") + QLatin1String(code));
        // pt and es are known here but not installed. The es entry uses another element name and
        // has blanks around its code, and KnownLanguages() must still return it as plain "es". The
        // escaped bytes are UTF-8.
        write(m_app + QStringLiteral("langs/langcode.xml"),
              "<langs><lang name=\"English\">en</lang><lang name=\"Deutsch\">de</lang>"
              "<lang name=\"Portugu\xC3\xAAs\">pt</lang><item name=\"Espa\xC3\xB1ol\"> es </item></langs>");
        writeFlag(m_app + QStringLiteral("flags/en.png"), Qt::blue);
        // de has a shipped flag but no user flag, and fr has none at all, which gives the flag
        // lookup both a mixed case and a fallback case.
        writeFlag(m_app + QStringLiteral("flags/de.png"), Qt::black);
        writeFlag(m_app + QStringLiteral("flags/none.png"), Qt::gray);
        writeLanguage(userDir() + QStringLiteral("langs/"), QStringLiteral("de"), QStringLiteral("user de"));
        writeLanguage(userDir() + QStringLiteral("langs/"), QStringLiteral("xx"), QStringLiteral("user xx"));
        writeFlag(userDir() + QStringLiteral("flags/xx.png"), Qt::green);
        // Locking comes after the last write into m_app, since the helpers could not create files
        // there any more. The snapshot only reads, so it can follow.
        setReadOnly(m_app, true);
        m_shipped = snapshot(m_app);
        // The variable is set before initialize() because the paths functions are expected to
        // answer from m_app, although initialize() is given binDir().
        qputenv("LEAFLINE_APPDIR", m_app.toUtf8());
        paths::initialize(binDir());
    }
    void TearDown() override
    {
        // Nothing is ever written into the installation folder.
        EXPECT_EQ(snapshot(m_app), m_shipped);
        // The check above is an EXPECT, so this line runs even after a mismatch. Without write
        // permission on the folders, their entries could not be deleted.
        setReadOnly(m_app, false);
    }
    // Each call builds a new store, so a check sees what is on disk and not something an earlier
    // store object remembered.
    LanguageStore store() const { return LanguageStore(m_app, userDir()); }
    QString userLangs() const { return userDir() + QStringLiteral("langs/"); }

    QString m_app;
    QMap<QString, QByteArray> m_shipped;
};

// de is in both folders but is listed once. Folder and flag are looked up separately: de gets the
// user's texts together with the shipped flag.
TEST_F(BookLanguagesTest, InstalledCodesAreTheUnionAndTheUserCopyWins)
{
    EXPECT_EQ(store().InstalledCodes(), (QStringList{"de", "en", "fr", "xx"}));
    struct Case {
        const char* code;
        QString folder; // empty: not installed
        QString flag;
    };
    // "../langs/en" would reach an existing folder if it were simply joined to langs/, so the
    // empty result shows that the code itself is refused. pt is only known from langcode.xml,
    // which does not make it installed.
    const Case cases[] = {
        {"de", userLangs() + "de/", m_app + "flags/de.png"},
        {"en", m_app + "langs/en/", m_app + "flags/en.png"},
        {"xx", userLangs() + "xx/", userDir() + "flags/xx.png"},
        {"fr", m_app + "langs/fr/", m_app + "flags/none.png"},
        {"pt", {}, m_app + "flags/none.png"},
        {"../langs/en", {}, m_app + "flags/none.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        EXPECT_EQ(store().LanguageFolder(code), c.folder);
        EXPECT_EQ(store().FlagFile(code), c.flag);
        // The publisher and the preview find the same folders through the program's roots.
        EXPECT_EQ(paths::languageFolder(code), c.folder);
        EXPECT_EQ(paths::flagPicture(code), c.flag);
    }
}

// A hyphen or an underscore may join the parts. Blanks, dots, both kinds of slash, the empty code
// and one of 34 digits are refused, which keeps a code usable as a single folder name.
TEST_F(BookLanguagesTest, LanguageCodesArePlainNames)
{
    const struct {
        const char* code;
        bool plain;
    } cases[] = {{"pt", true},    {"zh-TW", true},
                 {"pt_BR", true}, {"", false},
                 {"a/b", false},  {"..", false},
                 {"p t", false},  {"x.y", false},
                 {"a\\b", false}, {"0123456789012345678901234567890123", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsLanguageCode(QString::fromUtf8(c.code)), c.plain) << c.code;
}

TEST_F(BookLanguagesTest, AddingCopiesIntoTheUserFolderAndRenames)
{
    const QString picture = root() + QStringLiteral("flag-source.png");
    // The source is 96 by 96, so the 24 by 24 result checked below can only come from scaling.
    writeFlag(picture, Qt::red, {96, 96});
    write(root() + QStringLiteral("not-a-picture.png"), "text");
    struct Case {
        const char* code;
        const char* from;
        QString flag;
        Result result;
    };
    // The rows run in order on one user folder. es appears twice and is still free the second
    // time, because the first refusal left nothing behind.
    const Case cases[] = {
        {"pt", "en", picture, Result::Done},
        {"de", "en", {}, Result::Exists},   // shipped
        {"xx", "en", {}, Result::Exists},   // the user's own
        {"p/t", "en", {}, Result::BadCode}, // refused before anything is made
        {"", "en", {}, Result::BadCode},
        {"es", "zz", {}, Result::NoSource},
        {"es", "en", root() + "not-a-picture.png", Result::FlagUnreadable},
        {"nl", "de", m_app + "flags/none.png", Result::Done}, // from flags/: not copied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Taken anew for each row, so a refused Add is compared with the state just before it,
        // including what earlier rows installed.
        const auto before = snapshot(userDir());
        const QString code = QLatin1String(c.code);
        EXPECT_EQ(store().Add(code, QLatin1String(c.from), c.flag), c.result);
        if (c.result != Result::Done) {
            EXPECT_EQ(snapshot(userDir()), before);
        }
    }
    // pt: a copy of en with its own id and name; the other texts are en's.
    for (const char* file : {"magazine.xml", "navigationbar.xml"}) {
        const QString text = QString::fromUtf8(read(userLangs() + "pt/" + file));
        EXPECT_TRUE(text.contains(QLatin1String("id=\"pt\""))) << file;
    }
    // Only the language name is replaced, by the new code: "shipped en" becomes "pt", while
    // "shipped en loading" stays.
    const QList<LanguageText> magazine = LoadLanguageTexts(userLangs() + QStringLiteral("pt/magazine.xml"));
    ASSERT_EQ(magazine.size(), 2);
    EXPECT_EQ(magazine[0].text, QLatin1String("pt"));
    EXPECT_EQ(magazine[1].text, QLatin1String("shipped en loading"));
    EXPECT_EQ(LoadLanguageTexts(userLangs() + QStringLiteral("pt/navigationbar.xml"))[0].text,
              QLatin1String("next en"));
    const QImage flag(userDir() + QStringLiteral("flags/pt.png"));
    EXPECT_EQ(flag.size(), QSize(24, 24));
    EXPECT_EQ(flag.pixelColor(12, 12), QColor(Qt::red));
    // nl: copied from the user's de; the none picture stays the shared one.
    EXPECT_TRUE(QString::fromUtf8(read(userLangs() + "nl/navigationbar.xml")).contains(QLatin1String("next de")));
    EXPECT_FALSE(QFileInfo::exists(userDir() + QStringLiteral("flags/nl.png")));
    EXPECT_EQ(store().InstalledCodes(), (QStringList{"de", "en", "fr", "nl", "pt", "xx"}));
}

// The first call names the file that is already xx's flag, so source and target are the same and
// the picture must survive. The second is compared byte by byte, which re-encoding the image could
// break.
TEST_F(BookLanguagesTest, FlagsFromTheFlagFoldersAreCopiedNotConverted)
{
    EXPECT_EQ(store().SetFlag(QStringLiteral("xx"), userDir() + QStringLiteral("flags/xx.png")), Result::Done);
    EXPECT_EQ(QImage(userDir() + QStringLiteral("flags/xx.png")).pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(store().SetFlag(QStringLiteral("xx"), m_app + QStringLiteral("flags/de.png")), Result::Done);
    EXPECT_EQ(read(userDir() + QStringLiteral("flags/xx.png")), read(m_app + QStringLiteral("flags/de.png")));
    EXPECT_EQ(store().SetFlag(QStringLiteral("xx"), root() + QStringLiteral("missing.png")), Result::FlagUnreadable);
}

// One broken file does not stop the copy: Add still returns Done, lists zoom.xml as malformed and
// renames the well-formed magazine.xml.
TEST_F(BookLanguagesTest, AMalformedLanguageFileIsCopiedAsItIsAndReported)
{
    const QByteArray broken = "<language id=\"xx\"><text name=\"LNG_A\">unclosed</language>";
    write(userLangs() + QStringLiteral("xx/zoom.xml"), broken);
    QStringList malformed;
    ASSERT_EQ(store().Add(QStringLiteral("yy"), QStringLiteral("xx"), {}, &malformed), Result::Done);
    EXPECT_EQ(malformed, QStringList{"zoom.xml"});
    EXPECT_EQ(read(userLangs() + QStringLiteral("yy/zoom.xml")), broken);
    EXPECT_TRUE(QString::fromUtf8(read(userLangs() + "yy/magazine.xml")).contains(QLatin1String(">yy<")));

    // The editor's writer leaves it as well.
    const QString file = userLangs() + QStringLiteral("yy/zoom.xml");
    EXPECT_THROW(LoadLanguageTexts(file), LeaflineError);
    // Saving has to fail before the file is touched, as the bytes are compared with the original
    // afterwards.
    EXPECT_THROW(SaveLanguageTexts(file, {{QStringLiteral("LNG_A"), QStringLiteral("A"), QStringLiteral("new")}}),
                 LeaflineError);
    EXPECT_EQ(read(file), broken);
}

// Removing xx takes its flag along. For de the answer is Shipped, and the user's own copy is left
// in place.
TEST_F(BookLanguagesTest, OnlyCodesTheUserAddedAreDeleted)
{
    const struct {
        const char* code;
        Result result;
        bool installedAfter;
    } cases[] = {
        {"en", Result::Shipped, true}, {"de", Result::Shipped, true}, // the user's copy of a shipped code stays too
        {"fr", Result::Shipped, true}, {"../app", Result::BadCode, false}, {"xx", Result::Done, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(store().Remove(QLatin1String(c.code)), c.result);
        EXPECT_EQ(store().IsInstalled(QLatin1String(c.code)), c.installedAfter);
    }
    EXPECT_FALSE(QFileInfo::exists(userDir() + QStringLiteral("flags/xx.png")));
    EXPECT_TRUE(QFileInfo::exists(userLangs() + QStringLiteral("de/magazine.xml")));
}

// An installed code is not overwritten: de returns Exists and keeps "user de". The code it is
// missing from the working folder, hence NoSource.
TEST_F(BookLanguagesTest, ACodeOnlyTheProjectCarriesIsInstalledFromTheWorkingFolder)
{
    const QString work = root() + QStringLiteral("work/files/langs/");
    writeLanguage(work, QStringLiteral("ko"), QStringLiteral("project ko"));
    writeLanguage(work, QStringLiteral("de"), QStringLiteral("project de"));
    EXPECT_EQ(store().InstallFromWork(QStringLiteral("ko"), work), Result::Done);
    EXPECT_EQ(store().InstallFromWork(QStringLiteral("de"), work), Result::Exists);
    EXPECT_EQ(store().InstallFromWork(QStringLiteral("it"), work), Result::NoSource);
    EXPECT_EQ(LoadLanguageTexts(userLangs() + QStringLiteral("ko/magazine.xml"))[0].text, QLatin1String("project ko"));
    EXPECT_EQ(LoadLanguageTexts(userLangs() + QStringLiteral("de/magazine.xml"))[0].text, QLatin1String("user de"));
}

// The repeated en gives one row, and installed codes already shown are not listed again. Splitting
// " en, ,fr ," trims each piece and drops the blank ones, leaving en and fr.
TEST_F(BookLanguagesTest, TheBookListComesFirstCheckedThenTheOtherInstalledCodes)
{
    const QList<LanguageChoice> rows = LanguageChoices({"en", "fr", "en"}, {QStringLiteral("ar"), "de", "en", "fr"});
    QStringList shown;
    for (const LanguageChoice& row : rows)
        shown << row.code + (row.checked ? QStringLiteral("+") : QString());
    EXPECT_EQ(shown, (QStringList{"en+", "fr+", "ar", "de"}));
    EXPECT_EQ(SplitLanguageCodes(QStringLiteral(" en, ,fr ,")), (QStringList{"en", "fr"}));
}

TEST_F(BookLanguagesTest, KnownLanguagesInFileOrder)
{
    QStringList shown;
    for (const KnownLanguage& known : store().KnownLanguages())
        shown << known.code + u'=' + known.name;
    EXPECT_EQ(shown,
              (QStringList{"en=English", "de=Deutsch", QStringLiteral("pt=Português"), QStringLiteral("es=Español")}));
    EXPECT_THROW(LanguageStore(root() + QStringLiteral("nowhere"), userDir()).KnownLanguages(), LeaflineError);
}

// The rows come without a name, so the label decides, ignoring case: "LOADING" finds "Loading".
// The row keeps its own name, an unknown label adds nothing, and the markup characters must come
// back unchanged.
TEST_F(BookLanguagesTest, EditedTextsGoToTheRowWithTheSameLabel)
{
    const QString file = userLangs() + QStringLiteral("xx/magazine.xml");
    SaveLanguageTexts(file, {{QString(), QStringLiteral("LOADING"), QStringLiteral("Bitte warten & <lesen>")},
                             {QString(), QStringLiteral("No such label"), QStringLiteral("ignored")}});
    const QList<LanguageText> texts = LoadLanguageTexts(file);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, QLatin1String("user xx"));
    EXPECT_EQ(texts[1].name, QLatin1String("LNG_LOADING"));
    EXPECT_EQ(texts[1].text, QLatin1String("Bitte warten & <lesen>"));
}
