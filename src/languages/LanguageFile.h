#pragma once
// One reader-interface language file (langs/<code>/<name>.xml): a document element with the
// attribute "id" = the code, whose children carry a text each, with the key in "name" and a
// caption for the editor in "label".
//
// A file that is not well-formed is never written: Load throws, and the writers leave it as
// it is and say so.
#include <QList>
#include <QString>

namespace leafline {

struct LanguageText {
    QString name;  // the key the player looks up ("LNG_NEXT_PAGE")
    QString label; // the caption shown in the editor
    QString text;
};

// The texts of file in document order. Throws LeaflineError when the file cannot be read or
// is not well-formed.
QList<LanguageText> LoadLanguageTexts(const QString& file);

// Writes texts back into file: the first child whose label equals a row's label (case
// ignored) gets the row's text; rows without such a child change nothing. Throws
// LeaflineError (the file unchanged) when it cannot be read, is not well-formed or cannot be
// written.
void SaveLanguageTexts(const QString& file, const QList<LanguageText>& texts);

// The files of a language folder the editor shows, each as a group with its caption, in the
// order they are shown.
struct LanguageGroup {
    QString file;    // "navigationbar.xml"
    QString caption; // "Navigationbar"
};
const QList<LanguageGroup>& LanguageGroups();

// The file of group in folder: its name matched without regard to case; empty when none.
QString LanguageGroupFile(const QString& folder, const LanguageGroup& group);

// Sets the document element's "id" to code and, when nameEntry, the text of the first child
// named "LNG_LANGUAGE_NAME" to code. Throws LeaflineError as SaveLanguageTexts does.
void RenameLanguageFile(const QString& file, const QString& code, bool nameEntry);

} // namespace leafline
