/*
 * Saves the book directly, or for a landscape project builds a temporary one-chapter copy and
 * saves that, leaving the project's own book as it was.
 */
#include "model/BookXml.h"

#include "model/MainProject.h"

namespace leafline {

void WriteBookXml(const TProject& project, const QString& path)
{
    TBookEx& book = *project.book;
    if (!project.IsLandScape()) {
        book.SaveToFile(path);
        return;
    }
    TBookEx copy;
    copy.Assign(book); // the settings without the chapters
    copy.ClearItems();
    Tchapter* single = copy.AddChapter();
    bool first = true;
    for (int c = 0; c < book.Count(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        // Only the first chapter supplies the page size and background sound of the merged
        // chapter, even if it has no pages.
        if (first) {
            single->pagewidth = chapter->pagewidth();
            single->pageheight = chapter->pageheight();
            single->bgsound = chapter->bgsound();
            first = false;
        }
        for (int p = 0; p < chapter->Count(); ++p) {
            Tpage* page = chapter->Page(p);
            // The runtime type decides the copy's class, so a spread page stays one.
            Tpage* pageCopy = dynamic_cast<Tspreadpage*>(page) ? new Tspreadpage(single) : new Tpage(single);
            pageCopy->AssignContent(*page);
            single->InsertPage(single->Count(), pageCopy);
        }
    }
    copy.SaveToFile(path);
}

} // namespace leafline
