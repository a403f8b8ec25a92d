#pragma once
// The HTML publication: the book folder that every format starts from. Its steps run on the
// publish worker's own copy of the project, into a target folder, in order: folders, static
// folders and archives, data, template, background, bookcase, other files and search index,
// element files, page files, book.xml, framework.swf, the preloader as book.swf, index.html
// with js/, and the HTML5 edition.
#include "foundation/PathGetter.h"
#include "foundation/Worker.h"
#include "publish/BookPage.h"
#include "publish/PublishRequest.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace leafline {

class TProject;
class MobileEdition;
class TBook;
class Tpage;
class TBaseObjList;

// Every page of the book, chapter by chapter.
QList<Tpage*> AllPages(const TBook& book);
// The page files of a page: the sources of its first element when that is a picture or an
// animated picture, else nullptr.
TBaseObjList* PageSources(const Tpage& page);

class HtmlPublication {
public:
    enum Step {
        CreateFolders = 1,
        CopyStaticFolder,
        CopyDataFolder,
        CopyTemplate,
        CopyPublishBackground,
        CopyBookcaseFolder,
        CopyPublishOtherFiles,
        CopyPublishElements,
        CopyPublishPages,
        CreatePublishMagXML,
        CopyFramework,
        CopyPublishloader,
        CopyPublishHTMLFiles,
        MobileFiles,
    };

    using ProgressFn = std::function<void(int position)>;

    // project: the worker's own copy (changed by the steps). workDir: the working folder the
    // project's files live in.
    HtmlPublication(TProject& project, const PublishRequest& request, const QString& workDir, const StopToken& stop,
                    ProgressFn progress);
    ~HtmlPublication();

    // Steps CreateFolders .. last into target. False when a stop was noticed; throws
    // LeaflineError when the publication cannot be written.
    bool Run(const QString& target, Step last = MobileFiles);
    // The HTML5 edition alone (format 1): element items, page renditions and the reader.
    bool RunMobileOnly(const QString& target);

    // The single steps (target must have been set by Run or RunMobileOnly).
    void createFolders();
    void copyStaticFolder();
    void copyDataFolder();
    void copyTemplate();
    void copyBackground();
    void copyBookcase();
    void copyOtherFiles();
    bool copyElements();
    bool copyPages();
    // The zoom pictures of one page: see PublishRequest::zoomQuality.
    void addZoomPictures(TBaseObjList& sources, const QString& number,
                         const QMap<QString, QPair<double, QString>>& largest);
    void writeBookXml();
    void copyFramework();
    void writePreloader(const QString& target);
    void writeHtmlFiles();
    // index.html (with this book's page size) and the runtime's js/ into folder.
    void writeRuntimePage(const QString& folder);
    // The filled start page into a book folder that is packed into one file (the projectors
    // write it as index.html when they unpack the book).
    void writeCarriedStartPage(const QString& folder) const;
    void copyMobileLanguages();
    void finishMobile();

private:
    bool html() const { return m_request.format != PublishFormat::Mobile; }
    bool stopped() const { return m_stop.stopRequested(); }
    void progress(int position) const;
    QString work(const QString& relative) const { return m_workDir + relative; }
    QString out(const QString& relative) const { return m_target + relative; }
    // The start page's title, settings and the page texts gathered by copyPages.
    BookPageFacts bookPageFacts() const;
    QString startPage() const; // index.html with this book's page size and facts
    QString work(paths::WorkPath place) const { return paths::bookPath(m_workDir, place); }
    QString out(paths::WorkPath place) const { return paths::bookPath(m_target, place); }

    TProject& m_project;
    PublishRequest m_request;
    QString m_workDir;
    StopToken m_stop;
    ProgressFn m_progress;
    QString m_target;
    std::unique_ptr<MobileEdition> m_mobile;
    QList<PageText> m_pageTexts;
};

} // namespace leafline
