#pragma once
// What a published book's start page (index.html of the book and of its HTML5 edition) tells
// readers without script and search engines: the title, keywords and description of the
// book's HTML settings, the book's language, the author's own script, and every page's text
// in order inside <noscript>.
//
// The page templates mark the places with comments that stay harmless where a page is used
// unfilled (the design preview): <!--###meta###--> in the head, <!--###text###--> inside the
// <noscript> element and <!--###script###--> at the end of the body; the <title> element and
// the lang attribute of <html> are filled in place.
#include <QList>
#include <QString>

namespace leafline {

class TProject;

struct PageText {
    int page = 0; // 1-based
    QString text;
};

struct BookPageFacts {
    QString lang;        // language code of the book's first language
    QString title;       // the HTML title, else the book's title
    QString keywords;    // may be empty
    QString description; // may be empty
    QString script;      // the author's own script (HTML or bare JavaScript); may be empty
    QList<PageText> pages;
};

// The facts of a project's book; pages are added by the publisher as it copies them.
BookPageFacts BookPageFactsOf(const TProject& project);

// A book folder packed into one file (the projectors) carries its filled start page here; the
// projector writes it as the unpacked book's index.html, so that it says what the published
// index.html says.
inline constexpr char kCarriedStartPage[] = "files/data/startpage.html";

// The start page template with the facts filled in. Page texts and every setting but the
// script are escaped: nothing of them is read as markup.
QString FillBookPage(QString html, const BookPageFacts& facts);

} // namespace leafline
