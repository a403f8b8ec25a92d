#pragma once
// The installed book languages: the language folders below AppDir's langs/ with their flags in
// flags/, overlaid by the user's own langs/ and flags/ below UserDataDir. The installation
// folder is never written: languages the user adds, installs from a project or deletes live
// in the overlay only.
//
//   installed codes   the union of both langs/ folders ("en" always among them)
//   a code's folder   the user's copy when there is one, else the shipped one
//   deletable         codes the user added (not shipped with the program)
#include <QList>
#include <QString>
#include <QStringList>

namespace leafline {

// True for a code that can name a language folder: letters, digits, "_" and "-" only, at most
// 32 characters. Slashes, dots, spaces and the empty code are refused.
bool IsLanguageCode(const QString& code);

// One entry of langs/langcode.xml: a code and its language's name.
struct KnownLanguage {
    QString code;
    QString name;
};

class LanguageStore {
public:
    // The folders of the running program (AppDir and UserDataDir).
    LanguageStore();
    // appDir/userDir: the roots holding langs/ and flags/ (trailing "/" optional).
    LanguageStore(const QString& appDir, const QString& userDir);

    QString appLangs() const { return m_appDir + QStringLiteral("langs/"); }
    QString appFlags() const { return m_appDir + QStringLiteral("flags/"); }
    QString userLangs() const { return m_userDir + QStringLiteral("langs/"); }
    QString userFlags() const { return m_userDir + QStringLiteral("flags/"); }

    // The installed codes: the shipped ones in name order, then the user's own in name order.
    QStringList InstalledCodes() const;
    bool IsInstalled(const QString& code) const;
    bool IsShipped(const QString& code) const;
    // The folder of an installed code (trailing "/"), the user copy first; empty when none.
    QString LanguageFolder(const QString& code) const;
    // flags/ + lower-case code + ".png", the user's first; flags/none.png of AppDir when none.
    QString FlagFile(const QString& code) const;
    bool HasOwnFlag(const QString& code) const;
    // True when path lies directly in one of the two flags/ folders.
    bool IsInFlagFolders(const QString& path) const;
    // The pictures offered by the flag window: every .png of both flags/ folders, the user's
    // copy of a name first, sorted by name.
    QStringList FlagPictures() const;

    // langs/langcode.xml in file order (the user's copy wins). Throws LeaflineError when the
    // file is missing or not well-formed.
    QList<KnownLanguage> KnownLanguages() const;

    enum class Result {
        Done,
        BadCode,        // not a plain language code
        Exists,         // the code is installed already
        NoSource,       // the language to copy from is not installed
        Shipped,        // shipped codes cannot be deleted
        FlagUnreadable, // the chosen flag picture cannot be read
        Failed,         // a copy, a write or a delete failed (see the log)
    };

    // Adds code as a copy of the installed language copyFrom: the folder is copied into the
    // user's langs/, every .xml file directly in it gets id = code and magazine.xml's
    // LNG_LANGUAGE_NAME entry the code as its text. A file that is not well-formed is copied
    // as it is, named in malformed and left untouched. flag: a picture to become the code's
    // flag (empty: none); one from the flags/ folders is not converted again.
    Result Add(const QString& code, const QString& copyFrom, const QString& flag = {},
               QStringList* malformed = nullptr) const;
    // True when a flag for code exists already (adding with a new picture replaces it).
    bool FlagTargetExists(const QString& code) const { return HasOwnFlag(code); }
    // Makes picture the code's flag in the user's flags/: a 24 x 24 PNG, or a plain copy when
    // the picture is one of the flags/ folders' own. Nothing is done for the code's own flag.
    Result SetFlag(const QString& code, const QString& picture) const;
    // Deletes a code the user added, with its flag. "en" and shipped codes are refused.
    Result Remove(const QString& code) const;
    // Installs a code a project carries (workLangs/<code>/) when it is not installed yet.
    Result InstallFromWork(const QString& code, const QString& workLangs) const;

private:
    QString m_appDir;
    QString m_userDir;
};

// The codes of a comma-separated list (BookLangs), trimmed, empty ones left out.
QStringList SplitLanguageCodes(const QString& list);

// The book's languages as the Languages tab offers them: the codes of bookCodes whose folder
// is in workLangs (the working folder's files/langs/) or installed; an installed one missing
// from workLangs is copied there first.
QStringList BookLanguagesInWork(const QStringList& bookCodes, const QString& workLangs, const LanguageStore& store);

// The rows of the book-language window: the codes of bookCodes in order (checked), then the
// installed codes not among them (unchecked). Codes are compared exactly.
struct LanguageChoice {
    QString code;
    bool checked = false;
};
QList<LanguageChoice> LanguageChoices(const QStringList& bookCodes, const QStringList& installed);

} // namespace leafline
