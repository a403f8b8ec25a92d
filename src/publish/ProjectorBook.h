#pragma once
// What the projector LlmPlayer does with its own file: finds the title, the icon and the
// standalone SWF at its end, and turns the SWF (preloader + stored ZIP of the book) back into
// a book folder the HTML5 runtime opens.
#include <QByteArray>
#include <QString>
#include <optional>

namespace leafline {

struct ProjectorBook {
    QString title;     // empty for a standalone SWF
    QByteArray icon;   // empty for a standalone SWF
    QString indexHtml; // the page that opens the book
};

// file: the bytes of a projector executable (title, icon and SWF at its end) or of a
// standalone SWF. runtime: a ZIP with the runtime's js/ folder and other/index.html. Writes
// the book into folder (book.swf, the book's files, index.html, js/). Nothing (with a reason)
// when the file carries no book or the runtime is missing.
std::optional<ProjectorBook> UnpackProjectorBook(const QByteArray& file, const QString& folder,
                                                 const QByteArray& runtime, QString* error = nullptr);

} // namespace leafline
