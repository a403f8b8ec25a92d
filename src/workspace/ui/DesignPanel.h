#pragma once
// A panel of the design page: it shows a part of the open project and edits it, sending
// what the live preview can take without a reload through the design adapter.
//
// The main window owns the panels. It tells each one when a book is shown (opened,
// imported, rebuilt), when the settings are committed (before saving, previewing and
// publishing), and when the project is closed.
#include <functional>

namespace leafline {

class TFlashAdapter;
class TProject;

// What a panel may ask of the main window.
struct DesignContext {
    // The live preview's sender; Locked while panels are filled.
    TFlashAdapter& adapter;
    // Commits the settings and loads the design preview again (for changes the running
    // player cannot take).
    std::function<void()> reloadPreview;
    // Rebuilds the book from the project's pages (after pages were added, moved or
    // deleted), then shows it again.
    std::function<void()> rebuildBook;
};

class DesignPanel {
public:
    virtual ~DesignPanel() = default;
    // A book is shown: fill the controls from the project. Nothing is sent meanwhile.
    virtual void showProject(TProject& project) = 0;
    // Write what the controls hold but the project does not have yet.
    virtual void commit(TProject& project) { (void)project; }
    // The project is closed: empty the controls.
    virtual void clear() = 0;
};

} // namespace leafline
