#pragma once
// The page editor: a modal window in which single pages of the open book get interactive
// elements. The page is drawn and edited by the editing movie (the runtime's page-editing
// canvas) in a movie host; the window owns the page list, the outline, the insert tools,
// the zoom and the undo history, and talks to the movie through its editor adapter.
//
// The editor changes the book document in memory; whoever opened it writes book.xml after
// it closed.
#include "foundation/AppConfig.h"
#include "foundation/ui/BaseForm.h"
#include "online/OnlineSettings.h"
#include "pageeditor/EditorAdapter.h"
#include "pageeditor/EditorRules.h"
#include "pageeditor/StyleLists.h"

#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;
class QScreen;

namespace leafline {

class TBaseElem;
class TBook;
class TPropertyPanels;
class TStyleListFrm;
class WebMovieHost;

class TPageEditorfrm : public TBaseForm {
    Q_OBJECT
public:
    // The tool area's sheets, in their order.
    enum class Sheet {
        Insert,
        DynamicText,
        Text,
        Bubbles,
        Image,
        Gallery,
        Video,
        YouTube,
        Vimeo,
        Sound,
        Swf,
        Shape,
        Properties,
    };

    explicit TPageEditorfrm(QWidget* parent = nullptr);
    ~TPageEditorfrm() override;

    // The book, its folder (the working folder with the editing movies) and the linear
    // number of the page to start with.
    void OpenBook(TBook* book, const QString& bookFolder, int pageNo);

    TEditorAdapter& adapter() { return m_adapter; }
    WebMovieHost* movieHost() const { return m_movie; }
    int CurrentPageNo() const { return m_currentPageNo; }
    int SelectedIndex() const { return m_selectedIndex; }
    bool LayoutReady() const { return m_layoutReady; }
    bool PageLoading() const { return m_loading; }
    Sheet ActiveSheet() const;
    QString EditorDataDir() const { return m_bookFolder + QStringLiteral("PageEditor/"); }
    // Where the screenshot tool keeps its captures.
    static QString ShotDir();
    // The online services the Flickr, YouTube and Vimeo tools use (read from config.cfg).
    void SetOnlineSettings(const OnlineSettings& settings) { m_online = settings; }

    // Loads page (chapter, page) and selects element select (-1 none, 0 the page).
    void LoadPage(int chapter, int page, int select, bool syncList);
    // Arms a tool as its button does (a second click disarms); DisarmTools releases all.
    void ClickTool(InsertTool tool);
    void DisarmTools();
    std::optional<InsertTool> ArmedTool() const;
    // Layer commands 0 bring to front, 1 send to back, 2 move up, 3 move down.
    void ChangeLayer(int command);
    void DeleteSelected();
    void Undo();
    void Redo();
    // Opens the action dialog on element index of the loaded page and stores a confirmed
    // change with one undo step.
    void EditAction(int index);
    void SetZoomPosition(int position);
    int ZoomPosition() const;
    // The style selections the style lists set, and the lists (one per family).
    StyleSelections& Styles() { return m_styles; }
    TStyleListFrm* StyleList(StyleFamily family) const { return m_styleLists[size_t(family)]; }
    // A style list's pick ("style chosen" message): arms the family's insert tool on the
    // "Insert" sheet, else restyles the selected element of that family.
    void StyleChosen(StyleFamily family);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTitle();
    QWidget* buildLeft();
    QWidget* buildCentre();
    QWidget* buildTools();
    void start();
    void fillLists();
    void updatePageLabel();
    void applyZoom();
    void ShowTab(Sheet sheet);
    void ShowElementPanel(int index);
    void UnselectElement();
    void refreshOutline(int select);
    QTreeWidgetItem* pageNode(int pageNo) const;
    void outlineSelectionChanged();
    void thumbnailChosen(int row);
    void updateUndoButtons();

    // Requests from the movie.
    void flashCall(const QString& request);
    void xmlComplete();
    void insertArmed(const QRect& rect);
    void liveChange(const QStringList& params, bool end);
    void textModified(int index, const QString& text);
    void repickSource(int index);
    // Adds a new element to the loaded page, first in its outline node, selected.
    void addNewElement(TBaseElem* element, const QString& data);
    // The screenshot tool: the windows get out of the way, then the screen under the frame is
    // grabbed into a picture element in that frame.
    void armScreenshot(const QRect& frame);
    void captureScreenshot();
    // The style lists and the drop-down buttons of the "Insert" sheet that open them.
    void buildStyleLists();
    void addStyleButtons(QWidget* sheet, QGridLayout* grid);
    void restyleSelected(StyleFamily family);

    Tpage* loadedPage() const { return m_adapter.LoadedPage(); }
    Tpage* recordedPage(const UndoStep& step, const TMemento& record) const;
    bool restoreElement(const UndoStep& step, const TBaseElem* stored, bool reload);
    // Shows an element restored by undo or redo in its panel once the steps pause (a held
    // Ctrl+Z loads the panel once, not per step); any other selection first cancels it.
    void showRestoredElement(int index);
    // Selects element index of the loaded page in the outline, with its caption as it is now.
    void showInOutline(int index);

    TEditorAdapter m_adapter;
    TBook* m_book = nullptr;
    QString m_bookFolder;
    int m_currentPageNo = 0;
    int m_selectedIndex = -1;
    int m_treeLock = 0;
    bool m_layoutReady = false;
    bool m_loading = false;
    bool m_started = false;
    std::unique_ptr<Tpage> m_dragCopy;
    bool m_dragCopyTaken = false;
    bool m_textEditing = false; // the movie edits a text in place: Delete is the text's
    QSize m_canvas;
    TPageEditConfig m_config; // the folders last chosen per kind of file
    OnlineSettings m_online;
    QTimer* m_shotTimer = nullptr;
    QTimer* m_restoredPanel = nullptr;
    int m_restoredIndex = -1;
    QRect m_shotFrame; // canvas units
    QRect m_shotCrop;  // device pixels of a grab of m_shotScreen
    QPointer<QScreen> m_shotScreen;
    QList<QPointer<QWidget>> m_minimized;

    QPushButton* m_undo = nullptr;
    QPushButton* m_redo = nullptr;
    QPushButton* m_saveExit = nullptr;
    QWidget* m_main = nullptr;
    QLabel* m_pageLabel = nullptr;
    QListWidget* m_thumbs = nullptr;
    QTreeWidget* m_outline = nullptr;
    QScrollArea* m_box = nullptr;
    QWidget* m_panel = nullptr;
    WebMovieHost* m_movie = nullptr;
    QSlider* m_zoom = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QStackedWidget* m_sheets = nullptr;
    QPushButton* m_tabInsert = nullptr;
    QPushButton* m_tabElement = nullptr;
    QPushButton* m_tabDyText = nullptr;
    std::array<QToolButton*, InsertToolCount> m_tools{};
    QStringList m_sheetCaptions;
    TPropertyPanels* m_panels = nullptr; // the property panels on the sheets
    StyleSelections m_styles;
    std::array<TStyleListFrm*, StyleFamilyCount> m_styleLists{};
};

} // namespace leafline
