#pragma once
// The page editor's movie adapter: it changes the page loaded in the editing movie both in
// the book document and in the movie, and records the undo history on the way.
//
// Every change first changes the document, then calls the movie's function with the
// element's XML (the node written as a stand-alone element). The editing movie is the HTML5
// runtime's page-editing canvas: calls before the runtime reported ready are held and sent
// once it did (MovieReady), so a page load never races the runtime's start.
#include "flash/FlashParamHandler.h"
#include "flash/ShockwaveFlashEx.h"
#include "pageeditor/UndoHistory.h"

#include <QString>

namespace leafline {

class TBaseElem;
class TBook;
class Tpage;

class TEditorAdapter {
public:
    explicit TEditorAdapter(TCareTaker& history = UndoHistory()) : m_history(history) { }
    TEditorAdapter(const TEditorAdapter&) = delete;
    TEditorAdapter& operator=(const TEditorAdapter&) = delete;

    void SetFlash(TShockwaveFlashEx* flash) { m_flash = flash; }
    TShockwaveFlashEx* Flash() const { return m_flash; }
    void OpenBook(TBook* book) { m_book = book; }
    TBook* Book() const { return m_book; }
    TCareTaker& History() { return m_history; }

    int CurrentChapter() const { return m_chapter; }
    int CurrentPage() const { return m_page; }
    // The loaded page (nullptr when none is loaded or it is gone from the book).
    Tpage* LoadedPage() const;
    // False while an undo or redo runs: nothing is recorded then.
    bool RecordHistory = true;

    // The XML text the movie receives for a node: the node as a stand-alone element.
    static QString ElementXml(const TBaseElem& element);
    static QString PageXml(const Tpage& page);
    // The movie function that adds an element of this class (subclasses first).
    static QString AddFunctionOf(const TBaseElem& element);

    // Loads the movie at path (only when it is not the movie already shown) and the page
    // (chapter, page) into it, with the canvas size in page units.
    void LoadPageMovie(const QString& path, int chapter, int page, int canvasWidth, int canvasHeight);
    // The runtime reported ready: a held page load is sent now.
    void MovieReady();
    bool IsMovieReady() const { return m_ready; }

    // Appends element (taken over) to the loaded page and adds it in the movie; data is the
    // history's data text of the add (photo list or playlist text). Returns its index.
    int AddElement(TBaseElem* element, const QString& data = QString());
    // Puts a fresh copy of element at index of the loaded page (appends past the end) and
    // adds it in the movie. Records nothing (undo and redo use it).
    int ReinsertElement(const TBaseElem& element, int index);
    // The same for a page that is not loaded: no movie call.
    static int ReinsertElementQuiet(Tpage& page, const TBaseElem& element, int index);
    // Deletes element index (1 .. count-1) of the loaded page; false when there is none.
    // An error of the movie is swallowed: the document change stands.
    bool DeleteElement(int index);
    // The caller changed element index already; the movie shows it again (reload: the
    // movie reloads the element's skin or data file). Records Modify, or ModifyData when
    // data is given (dataBefore: that text before the change, for undo). Movie errors are
    // swallowed.
    void ModifyElement(int index, bool reload = false, const QString& data = QString(),
                       const QString& dataBefore = QString());
    // The same with the record's kind and data given by the caller (the action dialog's
    // change records kind Action with the action's side values).
    void ModifyElementAs(int index, UndoKind kind, const QString& data, const QString& dataBefore = QString());
    // Moves element from -> to in the document and the movie.
    void MoveElement(int from, int to);
    // Throws FlashCallError when the movie cannot select.
    void SelectElement(int index);
    void UnselectAll();
    void StartEffect(int index);
    void MouseDownAt(int x, int y);

    // Base snapshot of the loaded page (the state before the caller changes it).
    void EnsureBaseSnapshot(const QString& data = QString());
    void EnsureBaseSnapshot(const Tpage& copy, const QString& data = QString());

    // Sends one request to the movie and gives its answer.
    QString CallMovie(const TFlashParamMerger& request);

private:
    Tpage& loadedPage() const;
    void record(UndoKind kind, int element, int extra = 0, const QString& data = QString(),
                const QString& dataBefore = QString());

    TCareTaker& m_history;
    TShockwaveFlashEx* m_flash = nullptr;
    TBook* m_book = nullptr;
    int m_chapter = -1;
    int m_page = -1;
    bool m_ready = false;
    QString m_pendingLoad; // an as_loadxml request waiting for the runtime
};

} // namespace leafline
