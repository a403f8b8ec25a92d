#pragma once
// The HTML5 edition of a publication (mobile/): page renditions, the page list and search
// texts, the items taken from the page elements, and the reader with its book information.
#include "foundation/Worker.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QThreadPool>
#include <map>
#include <memory>

namespace leafline {

class TBaseElem;
class TProject;
class TMpages;
class TMeBook;
class TMbutton;
class TMvideo;
class TMtext;
class TMSsounds;

class MobileEdition {
public:
    // mobileRoot: the edition's folder ("<publication>/mobile/"); pageWidth, pageHeight: the
    // book's page size, given to every item.
    MobileEdition(const QString& mobileRoot, int pageWidth, int pageHeight, const StopToken& stop);
    ~MobileEdition();
    MobileEdition(const MobileEdition&) = delete;
    MobileEdition& operator=(const MobileEdition&) = delete;

    const QString& root() const { return m_root; }

    struct PageSource {
        QString path; // the source file (absolute)
        double scale = 0;
        QString lang; // the language edition it belongs to ("" for a book of one edition)
    };
    // Page step of one page: its renditions (named pictureName below content/pages, medium,
    // thumbs; drawn in the background), its page-list entries and its search texts.
    // pageNumber is 1-based; sourceCount is the page's number of sources.
    void AddPage(int pageNumber, const QString& pictureName, const QList<PageSource>& sources);
    // Waits for the renditions, then writes data/pages.xml and data/search.xml. Throws
    // LeaflineError when a file cannot be written.
    void FinishPages();

    // Element step: the item of one page element (r, s name its files). Files are read from
    // their references resolved against bookRoot; they must not have been rewritten yet.
    void AddElement(const TBaseElem& element, int pageNumber, int r, int s, const QString& bookRoot);
    // Writes data/buttons.xml, videos.xml, texts.xml, sounds.xml and data/elements.xml (every
    // element of every page as in book.xml, its files copied below the edition's
    // files/elements/).
    void FinishElements();

    // Log lines ("add " + source) of the page entries, in order, for the worker's log.
    QStringList TakeLogLines();

    struct PageJob; // one page's renditions, drawn in the background

private:
    void addPageEntries(const PageJob& job);
    QString copyInto(const QString& file, const QString& folder, const QString& baseName);
    QString renderedImage(const QString& swf);
    void addElementXml(const TBaseElem& element, int pageNumber, int r, int s, const QString& bookRoot);

    QString m_root;
    int m_pageWidth;
    int m_pageHeight;
    StopToken m_stop;
    QThreadPool m_pool;
    QList<std::shared_ptr<PageJob>> m_jobs;
    std::unique_ptr<TMpages> m_pages;
    // The pages of each further language edition, written as data/pages-<code>.xml.
    std::map<QString, std::unique_ptr<TMpages>> m_editionPages;
    std::unique_ptr<TMeBook> m_search;
    std::unique_ptr<TMbutton> m_buttons;
    std::unique_ptr<TMvideo> m_videos;
    std::unique_ptr<TMtext> m_texts;
    std::unique_ptr<TMSsounds> m_sounds;
    QStringList m_log;
    QMap<int, QString> m_elementXml; // page number -> its elements' XML
};

// The last step of the edition: unpacks the reader (mo.dll) into mobileRoot, writes
// data/bookinfo.xml, sets the check tokens of data/pages.xml and data/sounds.xml, writes
// data/bookmarks.xml (pages counted from 1) and copies the contents file (tocFile) as
// data/contents.xml. The book password is written in its protected form. Throws
// LeaflineError when the reader cannot be unpacked or a file cannot be written. With
// unpackReader false the reader already in mobileRoot is kept.
void FinishMobileEdition(const TProject& project, const QString& mobileRoot, const QString& tocFile,
                         bool unpackReader = true);

} // namespace leafline
