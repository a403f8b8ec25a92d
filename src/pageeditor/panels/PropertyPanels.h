#pragma once
// The property panels on the page editor's sheets and the window's "apply" path.
//
// InstallPropertyPanels puts one panel on each element sheet of the editor's tool area (the
// text panel on the three text sheets, one per mode) and the page panel on "Properties".
// The editor calls Load whenever it shows an element's sheet (index 0: the page). A panel's
// change reaches Apply, which copies the panel's values into the selected element (or the
// page), records exactly one undo step for a change that changes something (none for one
// that changes nothing) and shows the change in the movie.
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QStackedWidget;

namespace leafline {

class TBaseElem;
class TEditorAdapter;
class TPagePropFrame;
class TPropertyPanel;
class TTxtPropFrame;

// What the panels need of the editor window.
struct PanelHost {
    TEditorAdapter* adapter = nullptr;
    // The element selected on the loaded page (-1 none).
    std::function<int()> selectedIndex;
    // Shows element index's sheet again (its values, its name in the outline).
    std::function<void(int index)> showElement;
    // Loads the page again (its size changed).
    std::function<void()> reloadPage;
    // Shows a new page colour (0xRRGGBB) as the movie's background; without it the page
    // is loaded again.
    std::function<void(quint32 rgb)> setBackgroundColor;
    // Opens the action dialog on element index (text, image, SWF and shape panels).
    std::function<void(int index)> editAction;
};

class TPropertyPanels : public QObject {
    Q_OBJECT
public:
    TPropertyPanels(QStackedWidget* sheets, PanelHost host);

    // Fills the panel of element index of the loaded page (0: the page panel).
    void Load(int index);
    // The "apply" message of panel.
    void Apply(TPropertyPanel& panel, int sub);
    // The panel that shows element (nullptr when none does).
    TPropertyPanel* PanelFor(const TBaseElem& element) const;
    TPagePropFrame* PagePanel() const { return m_page; }

private:
    void applyPage(int sub);
    // The text-effect dialog of panel was closed: changed tells whether the effects changed.
    void effectChosen(TTxtPropFrame& panel, bool changed);

    PanelHost m_host;
    std::vector<TPropertyPanel*> m_panels;
    TPagePropFrame* m_page = nullptr;
};

// The text of the playlist file at path (either separator), empty when it cannot be read.
QString PlaylistText(const QString& path);

// Creates the panels on sheets (the editor's tool area, its sheets named "ts_..."); the
// returned object is a child of sheets.
TPropertyPanels* InstallPropertyPanels(QStackedWidget* sheets, PanelHost host);

} // namespace leafline
