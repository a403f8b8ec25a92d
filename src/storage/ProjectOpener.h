#pragma once
// Opening a project file of an older program version (a blob container, see
// LegacyContainer.h): its files go into the working folder and its two older documents
// become the current project and book.

#include <QDomDocument>
#include <QString>
#include <functional>
#include <memory>

namespace leafline {

class LegacyContainer;
class TProject;

// What the conversion tells whoever follows it (each may be empty).
struct OpenerReports {
    std::function<void(int percent)> progress;
    std::function<void(const QString& thumbnail)> thumbnail; // each page's, in page order
};

class TProjectOpener {
public:
    // commit: copies the converted project's settings into its book.
    explicit TProjectOpener(OpenerReports reports = {});
    ~TProjectOpener();

    // Reads the two documents of file, writes them to files\other\ of the working folder and
    // upgrades an old book. Failures are logged ("Failed to SplitProj", "Failed to
    // SplitMagProj") and raised as LeaflineError.
    void Split(const QString& file);
    // Extracts the blobs into the working folder and fills project (its book included).
    // Failures are logged and raised as LeaflineError.
    void Convert(TProject& project);

private:
    void upgradeOldBook();
    void extractBlobs();
    void extractPages();
    void convertSettings(TProject& project);
    void convertPages(TProject& project);
    void finishStructure(TProject& project);

    void progress(int percent) const;

    OpenerReports m_reports;
    QString m_workDir;
    QString m_file;
    std::unique_ptr<LegacyContainer> m_container;
    QDomDocument m_project; // root "project"
    QDomDocument m_book;    // root "book"
};

} // namespace leafline
