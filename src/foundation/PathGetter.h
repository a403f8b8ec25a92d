#pragma once
// The three roots of the file layout and the named folders and files below them.
//
// Absolute paths are native ("/" separated, folders end with "/"). The relative
// forms are the texts written into the book's XML files and found again inside a
// published book ("files\data\toc.xml"): they keep their backslashes.
#include <QString>

namespace leafline::paths {

// Resolves AppDir, UserDataDir and a first SessionId. Call once at start-up,
// before any thread starts. LEAFLINE_APPDIR and LEAFLINE_USER_DIR override the
// installation and per-user folders.
void initialize(const QString& programDir);
bool isInitialized();

QString AppDir();             // installation data folder, trailing "/"
QString UserDataDir();        // <documents>/Qelvar/Leafline Maker4/
QString SessionId();          // "{xxxxxxxx-...}"
QString ProgramVersion();     // "major.minor.release"
QString ProgramVersionLong(); // "major.minor.release.build"
bool BatchMode();
void SetBatchMode(bool on);

// temp folder + "leafline_" (or "leafline_batch_") + SessionId + "/"
QString WorkDir();
// Deletes the working folder with its tree and renews SessionId.
void ClearWorkDir();

// Files and folders below AppDir.
enum class AppPath {
    Js,
    Assets,
    Langs,
    Snd,
    Flags,
    Templates,
    TemplateStyle,
    TemplateData,
    TemplateLayouts,
    Preloader,
    BookcaseSwf,
    Skin,
    SkinDesign,
    Mac,
    IndexHtml,
    FrameworkSwf,
    DefaultButtonCfg,
    PageEditorSwf,
    BlankJpg,
    GoArchive,
    PoArchive,
    MoArchive,
    UILanguages,
    UILangCfg,
};
QString appPath(AppPath which);

// Files and folders below UserDataDir.
enum class UserPath {
    Config,
    Published,
    Log,
    RecentProjects,
    RecentOutputs,
    TemplatesRecent,
    Tutorial,
    ProjectCatalogue,
    UpdateList,
    Download,
    PageEditorConfig,
    ScreenShot,
    Recovery, // folder of the project copies saved when the program ended on an error
};
QString userPath(UserPath which);

// Files and folders below WorkDir. Relative (absolute = false) gives the stored text.
enum class WorkPath {
    Root,
    Files,
    Js,
    Mobile,
    IndexHtml,
    BookXml,
    BookSwf,
    FrameworkSwf,
    PageEditorSwf,
    LSPageEditorSwf,
    PageEditorCoverSwf,
    LSPageEditorCoverSwf,
    Pages,
    // below files\ .
    FilesPages,
    FilesAssets,
    FilesGui,
    FilesLangs,
    SearchIndex,
    FilesSnd,
    FilesFlags,
    Plugins,
    FilesOther,
    Elements,
    Images,
    Data,
    TocXml,
    AboutXml,
    BookcaseXml,
    SoundsXml,
    ButtonCfgXml,
    TempTocXml,
    LayoutXml,
    OfflineScript,
    BgJpg,
    LogoJpg,
    ProjectXml,
    NameDat,
    RangeDat,
    PswDat,
    // below mobile\ .
    MobileBookInfo,
    MobileBookmarks,
    MobileButtons,
    MobileContents,
    MobilePages,
    MobileSearch,
    MobileSounds,
    MobileVideos,
    MobileTexts,
    MobilePagePictures,
    MobileMedium,
    MobileThumbs,
};
// Below the working folder: absolute, or the stored relative text ("files\\data\\toc.xml").
QString workPath(WorkPath which, bool absolute);
// The same place below any book root (a publication, a staging folder): absolute and native.
QString bookPath(const QString& bookRoot, WorkPath which);
// The same place relative to a book root, native ("files/data/toc.xml"): the form the player
// reads in a published book's documents.
QString bookRelative(WorkPath which);
QString FilesDir(bool absolute);
QString MobileDir(bool absolute);
// R + "files/" for any book root R (published folders).
QString filesDirOf(const QString& bookRoot);

// Stored relative reference ("files\pages\a.jpg" or "files/pages/a.jpg") to a native relative path.
QString toNativeRelative(const QString& stored);
// Native relative path to the stored form with backslashes.
QString toStoredRelative(const QString& nativeRelative);
// A stored reference resolved against a book root (absolute references are returned as they are).
QString resolveStored(const QString& bookRoot, const QString& stored);

} // namespace leafline::paths
