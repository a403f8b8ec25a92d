/*
 * Shows a book page in an embedded web movie and turns the user's actions into changes of the
 * page's elements. OpenBook sets the book before the window is shown; the first show schedules
 * start(), which fills the lists and loads a page. The page can be edited once the movie has
 * reported it complete. Requests from the movie arrive in flashCall, and edits mostly go through
 * m_adapter, which also holds the undo history. m_selectedIndex links movie, outline and property
 * sheets, m_treeLock keeps the outline from answering the window's own changes, and m_loading
 * holds back undo and redo.
 */
#include "pageeditor/ui/PageEditorForm.h"

#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "pageeditor/ActionRules.h"
#include "pageeditor/ActionStore.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/panels/PropertyPanel.h"
#include "pageeditor/panels/PropertyPanels.h"
#include "pageeditor/ui/ActionListForm.h"
#include "pageeditor/ui/AddDialogs.h"
#include "pageeditor/ui/AddGalleryForm.h"
#include "pageeditor/ui/AddMediaForm.h"
#include "pageeditor/ui/AddMusicForm.h"
#include "pageeditor/ui/AddOnlineMediaForm.h"
#include "pageeditor/ui/AddSwfForm.h"
#include "pageeditor/ui/AddTextForm.h"
#include "pageeditor/ui/StyleListForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace leafline {

namespace {

// The button of one insert tool. buildTools stores the buttons by table position while ClickTool
// finds them by enum value, so the rows of kTools must stand in the order of InsertTool.
struct ToolInfo {
    InsertTool tool;
    const char* name;
    const char* caption;
};

// In the order in which an armed tool decides.
const ToolInfo kTools[InsertToolCount] = {
    {InsertTool::PlainText, "rbt_tool_txt", "Plain TXT"},    {InsertTool::DynamicText, "rbt_tool_dytxt", "Dynamic TXT"},
    {InsertTool::Bubbles, "rbt_tool_butxt", "Bubbles"},      {InsertTool::Image, "rbt_tool_image", "Image"},
    {InsertTool::Gallery, "rbt_tool_gallery", "Gallery"},    {InsertTool::Flickr, "rbt_tool_flickr", "Flickr"},
    {InsertTool::Screenshot, "rbt_tool_shot", "Screenshot"}, {InsertTool::Video, "rbt_tool_video", "Video"},
    {InsertTool::YouTube, "rbt_tool_youtube", "YouTube"},    {InsertTool::Vimeo, "rbt_tool_vimeo", "Vimeo"},
    {InsertTool::Music, "rbt_tool_music", "Music"},          {InsertTool::Swf, "rbt_tool_swf", "SWF"},
    {InsertTool::Shape, "rbt_tool_shape", "Shape"},
};

// One page of the tool stack. ShowTab uses the Sheet value as the page index, so the rows of
// kSheets must follow that enum, with Insert first and Properties last.
struct SheetInfo {
    const char* name;
    const char* caption;
};

const SheetInfo kSheets[] = {
    {"ts_insert", "Insert"},         {"ts_dytxt", "Dynamic TXT"}, {"ts_txt", "TXT"},     {"ts_bubbles", "Bubbles"},
    {"ts_image", "Image"},           {"ts_gallery", "Gallery"},   {"ts_video", "Video"}, {"ts_youtube", "YouTube"},
    {"ts_vimeo", "Vimeo"},           {"ts_sound", "Sound"},       {"ts_swf", "SWF"},     {"ts_shape", "Shape"},
    {"ts_properties", "Properties"},
};

// Finds the sheet for an element by its class. A dynamic_cast also succeeds for a derived class,
// so a special class has to be tested before a class it derives from.
TPageEditorfrm::Sheet sheetOf(const TBaseElem& element)
{
    using S = TPageEditorfrm::Sheet;
    if (dynamic_cast<const Tdytxt*>(&element))
        return S::DynamicText;
    if (dynamic_cast<const Tbutxt*>(&element))
        return S::Bubbles;
    if (dynamic_cast<const Ttxt*>(&element))
        return S::Text;
    // The file type splits the pictures: 1 goes to the SWF sheet, 2 to YouTube and the others,
    // such as 3 and 4, to Image.
    if (const auto* image = dynamic_cast<const Timg*>(&element))
        return image->filetype() == 1 ? S::Swf : image->filetype() == 2 ? S::YouTube : S::Image;
    if (dynamic_cast<const Tgal*>(&element))
        return S::Gallery;
    if (dynamic_cast<const Tvim*>(&element))
        return S::Vimeo;
    if (dynamic_cast<const Tvid*>(&element))
        return S::Video;
    if (dynamic_cast<const Tsnds*>(&element))
        return S::Sound;
    if (dynamic_cast<const Tarea*>(&element))
        return S::Shape;
    return S::Properties;
}

// Values of de_modify and de_resized arrive with "." decimals.
double decimal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Throwing here keeps a malformed request from being read as 0, which would move or shrink an
    // element. The conversion itself does not depend on the system's decimal sign: "1.5" is read
    // alike everywhere.
    if (!ok)
        throw FlashRequestError(QStringLiteral("Not a number in a request of the editing movie: ") + text);
    return value;
}

// For example 10.5 becomes 10 and 11.5 becomes 12.
int integer(const QString& text) { return int(std::nearbyint(decimal(text))); } // ties to even

// A counter held up while the window changes the outline itself.
struct Lock {
    // A counter rather than a flag lets locks overlap: two of them make 2, and the outline answers
    // again when both are gone. The destructor counts down on an early return or an exception too.
    explicit Lock(int& counter) : m_counter(counter) { ++m_counter; }
    ~Lock() { --m_counter; }
    // A copy would count down a second time for one count up, so copying is ruled out.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    int& m_counter;
};

QString text(const char* key, const char* fallback)
{
    const QString found = GetConstText(QString::fromLatin1(key));
    return found.isEmpty() ? QString::fromUtf8(fallback) : found;
}

// A playlist's XML text as the undo history keeps it.
// Undo and redo put a gallery's photo list or a music list's playlist back into its file.
void writeElementData(const TBaseElem* element, const QString& data)
{
    // Empty data means that the history kept nothing for this step, so the file is left as it is
    // instead of being emptied.
    if (!element || data.isEmpty())
        return;
    if (const auto* gallery = dynamic_cast<const Tgal*>(element)) {
        // The photo list is kept as one string joined with "|", and the split gives the file names
        // back in their order.
        WriteGallery(QDir::fromNativeSeparators(gallery->xml()), data.split(u'|'));
    } else if (const auto* music = dynamic_cast<const Tsnds*>(element)) {
        QFile file(QDir::fromNativeSeparators(music->src()));
        // Truncate drops the old content first, so a shorter playlist leaves no rest of a longer
        // one behind.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(data.toUtf8());
    }
}

// The photo list or playlist text an element's data file had before the change undone now (the
// history stands on the record before it): the text the change kept, or else that record's data,
// or when it has none (it was made by another change of the page), the data of the last earlier
// add or data change of the element.
QString dataBefore(TCareTaker& history, const UndoStep& undone)
{
    // The text kept with the change itself comes first, because it needs no search.
    if (!undone.dataBefore.isEmpty())
        return undone.dataBefore;
    const int position = history.HistoryPosition();
    QString data = history.Record(position).Step().data;
    // Walks back until some data is found. With the history at record 5 and no data there, records
    // 4, 3 and so on are looked at. A record counts when its chapter, page and element index agree
    // and it added the element or changed its data. The result stays empty when no such record has
    // data.
    for (int i = position - 1; data.isEmpty() && i >= 0; --i) {
        const UndoStep earlier = history.Record(i).Step();
        if (earlier.chapter == undone.chapter && earlier.pageIndex == undone.pageIndex &&
            earlier.element == undone.element &&
            (earlier.kind == UndoKind::Add || earlier.kind == UndoKind::ModifyData))
            data = earlier.data;
    }
    return data;
}

} // namespace

// The book's page a record was made of; nullptr when the book no longer has it (the page
// was deleted or another one took its place, told by the page picture).
Tpage* TPageEditorfrm::recordedPage(const UndoStep& step, const TMemento& record) const
{
    // The position is checked against the book as it is now, since pages may have gone since the
    // record was made.
    if (!m_book || step.chapter < 0 || step.chapter >= m_book->Count())
        return nullptr;
    Tchapter* chapter = m_book->Chapter(step.chapter);
    if (step.pageIndex < 0 || step.pageIndex >= chapter->Count())
        return nullptr;
    Tpage* page = chapter->Page(step.pageIndex);
    // Element 0 is the page picture. Its source serves as the page's mark: if page 3 was deleted
    // and page 4 moved up, the position still exists but the sources differ and the step is not
    // applied.
    const std::unique_ptr<TBaseElem> recorded = record.CopyElement(0);
    const auto* then = dynamic_cast<const Timg*>(recorded.get());
    const auto* now = page->Count() > 0 ? dynamic_cast<const Timg*>(page->Element(0)) : nullptr;
    // A page without a picture gives an empty source, so two such pages count as the same.
    auto source = [](const Timg* picture) {
        return picture && picture->Count() > 0 ? picture->Src(0)->nodevalue() : QString();
    };
    if (source(then) != source(now))
        return nullptr;
    return page;
}

TPageEditorfrm::TPageEditorfrm(QWidget* parent) : TBaseForm(parent), m_dragCopy(std::make_unique<Tpage>())
{
    setObjectName(QStringLiteral("TPageEditorfrm"));
    setWindowTitle(QStringLiteral("Page Editor"));
    buildTitle();
    auto* layout = new QHBoxLayout(body());
    layout->setContentsMargins(6, 6, 6, 6);
    m_main = new QWidget(body());
    m_main->setObjectName(QStringLiteral("pn_main"));
    auto* mainLayout = new QHBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(buildLeft());
    mainLayout->addWidget(buildCentre(), 1);
    mainLayout->addWidget(buildTools());
    layout->addWidget(m_main);

    // The movie is created in buildCentre, so the adapter cannot be given it before this point.
    m_adapter.SetFlash(m_movie);
    m_online = OnlineSettings::Load(Config().fileName());
    m_shotTimer = new QTimer(this);
    // The 200 ms give the minimised windows time to leave the screen before captureScreenshot
    // takes its picture.
    m_shotTimer->setInterval(200);
    m_shotTimer->setSingleShot(true);
    connect(m_shotTimer, &QTimer::timeout, this, &TPageEditorfrm::captureScreenshot);
    // Delays the panel of an element that undo or redo put back. Loading a page, opening another
    // panel or unselecting stops the timer, so a late panel does not replace a newer choice.
    m_restoredPanel = new QTimer(this);
    m_restoredPanel->setInterval(40);
    m_restoredPanel->setSingleShot(true);
    connect(m_restoredPanel, &QTimer::timeout, this, [this] { ShowElementPanel(m_restoredIndex); });
    // A newly recorded change can be undone and leaves nothing to redo, so both buttons are set
    // here without asking the history.
    m_adapter.History().OnRecorded = [this] {
        m_undo->setEnabled(true);
        m_redo->setEnabled(false);
    };
    m_movie->OnFlashCall = [this](const QString& request) { flashCall(request); };
    m_movie->OnMouseDown = [this](Qt::KeyboardModifiers, int x, int y) {
        m_movie->setFocus();
        if (!ArmedTool() || m_movie->width() <= 0 || m_movie->height() <= 0)
            return;
        // The movie is drawn zoomed, so the point is scaled to canvas pixels. On a canvas 800 wide
        // shown 400 wide, x = 100 becomes 200. The size check above also prevents a division by
        // zero.
        m_adapter.MouseDownAt(x * m_canvas.width() / m_movie->width(), y * m_canvas.height() / m_movie->height());
    };
    // Keys in the movie: the web view keeps the editing keys from the window's shortcuts, so
    // undo and redo are read here too; while a text is edited in place they are the text's.
    m_movie->OnKeyDown = [this](int key, Qt::KeyboardModifiers modifiers) {
        const bool control = modifiers.testFlag(Qt::ControlModifier);
        if (key == Qt::Key_Escape)
            DisarmTools();
        else if (m_textEditing)
            return;
        else if (key == Qt::Key_Delete || (key == Qt::Key_Period && modifiers.testFlag(Qt::KeypadModifier)))
            DeleteSelected();
        else if (control && key == Qt::Key_Z)
            modifiers.testFlag(Qt::ShiftModifier) ? Redo() : Undo();
        else if (control && key == Qt::Key_Y)
            Redo();
    };
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, &TPageEditorfrm::Undo);
    auto* redo = new QShortcut(QKeySequence::Redo, this);
    connect(redo, &QShortcut::activated, this, &TPageEditorfrm::Redo);
    auto* redoAlt = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
    connect(redoAlt, &QShortcut::activated, this, &TPageEditorfrm::Redo);

    // At least 80 % of the screen's width and 85 % of its height.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // On an available area of 1920 x 1080 this gives 1536 x 918. On a small screen the window
        // keeps at least 900 x 600.
        const QSize size = screen->availableSize();
        resize(std::max(size.width() * 8 / 10, 900), std::max(size.height() * 85 / 100, 600));
    }
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    finishCreation();
    // The sheets' captions (shown on the element button) in the interface language.
    const QStringList captions = GetConstText(QStringLiteral("CONST_PE_SHEETS")).split(u',');
    // The translated list is used when it has one caption for each sheet. With another number the
    // captions would shift to the wrong sheets, so the built-in ones are used for all of them.
    for (int i = 0; i < int(std::size(kSheets)); ++i)
        m_sheetCaptions << (captions.size() == int(std::size(kSheets)) ? captions[i]
                                                                       : QString::fromUtf8(kSheets[i].caption));
    ShowTab(Sheet::Insert);
    buildStyleLists();
}

// Both callbacks capture this window. The movie is a child widget and is deleted after this body
// has run, so they are cut off before a late call can reach a half-destroyed window.
TPageEditorfrm::~TPageEditorfrm()
{
    m_adapter.History().OnRecorded = nullptr;
    m_movie->OnFlashCall = nullptr;
}

void TPageEditorfrm::buildTitle()
{
    auto* bar = qobject_cast<QBoxLayout*>(header()->layout());
    auto makeButton = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), header());
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAccessibleName(QString::fromUtf8(hint));
        return b;
    };
    m_undo = makeButton("rbt_undo", "\u21B6", "Undo");
    m_redo = makeButton("rbt_redo", "\u21B7", "Redo");
    m_saveExit = makeButton("rbt_saveexit", "Save and Exit", "Save and Exit");
    connect(m_undo, &QPushButton::clicked, this, &TPageEditorfrm::Undo);
    connect(m_redo, &QPushButton::clicked, this, &TPageEditorfrm::Redo);
    // Save and Exit and the close button take the same way out. The edits are made on the book's
    // own pages, so closing has nothing to carry over.
    connect(m_saveExit, &QPushButton::clicked, this, &TPageEditorfrm::close);
    connect(closeButton(), &QPushButton::clicked, this, &TPageEditorfrm::close);
    // Without a box layout in the header, or without the close button in it, the position is -1
    // and the buttons are not placed in the title row.
    const int at = bar ? bar->indexOf(closeButton()) : -1;
    if (bar && at >= 0) {
        // Each insert at the same position pushes the earlier ones to the right, so the buttons go
        // in backwards: the row reads undo, redo, save, close.
        bar->insertWidget(at, m_saveExit);
        bar->insertWidget(at, m_redo);
        bar->insertWidget(at, m_undo);
    }
}

QWidget* TPageEditorfrm::buildLeft()
{
    auto* left = new QWidget(m_main);
    left->setObjectName(QStringLiteral("pn_left"));
    left->setFixedWidth(190);
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pageLabel = new QLabel(left);
    m_pageLabel->setObjectName(QStringLiteral("lb_pageinfo"));
    m_thumbs = new QListWidget(left);
    m_thumbs->setObjectName(QStringLiteral("lv_thumbs"));
    m_thumbs->setAccessibleName(QStringLiteral("Pages"));
    m_thumbs->setViewMode(QListView::IconMode);
    m_thumbs->setIconSize(QSize(120, 180));
    m_thumbs->setMovement(QListView::Static);
    m_thumbs->setFlow(QListView::TopToBottom);
    m_thumbs->setWrapping(false);
    m_thumbs->setSpacing(10);
    // This signal also fires when code changes the row, so the places that set the row themselves
    // block the list's signals first.
    connect(m_thumbs, &QListWidget::currentRowChanged, this, &TPageEditorfrm::thumbnailChosen);
    m_outline = new QTreeWidget(left);
    m_outline->setObjectName(QStringLiteral("tv_outline"));
    m_outline->setAccessibleName(QStringLiteral("Elements"));
    m_outline->header()->hide();
    // The tree receives key presses itself when it has the focus, so Delete is caught in
    // eventFilter.
    m_outline->installEventFilter(this);
    connect(m_outline, &QTreeWidget::itemSelectionChanged, this, &TPageEditorfrm::outlineSelectionChanged);
    auto* pages = new QLabel(QStringLiteral("Pages"), left);
    pages->setObjectName(QStringLiteral("lb_pages"));
    pages->setBuddy(m_thumbs);
    auto* elements = new QLabel(QStringLiteral("Elements"), left);
    elements->setObjectName(QStringLiteral("lb_elements"));
    elements->setBuddy(m_outline);
    layout->addWidget(m_pageLabel);
    layout->addWidget(pages);
    layout->addWidget(m_thumbs, 3);
    layout->addWidget(elements);
    layout->addWidget(m_outline, 2);
    return left;
}

QWidget* TPageEditorfrm::buildCentre()
{
    auto* centre = new QWidget(m_main);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new QScrollArea(centre);
    m_box->setObjectName(QStringLiteral("sb_preview"));
    // applyZoom sets the size of the panel. A resizable widget would be fitted to the viewport and
    // undo that.
    m_box->setWidgetResizable(false);
    m_box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent because setWidget below hands it over to the scroll area, which
    // then owns it.
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("pn_movie"));
    m_movie = new WebMovieHost(m_panel);
    m_movie->setObjectName(QStringLiteral("fl_movie"));
    m_movie->SetMenu(false);
    m_box->setWidget(m_panel);
    auto* zoomRow = new QHBoxLayout;
    auto* minus = new QPushButton(QStringLiteral("\u2212"), centre);
    minus->setObjectName(QStringLiteral("rbt_zoomout"));
    minus->setToolTip(QStringLiteral("Zoom out"));
    minus->setAccessibleName(QStringLiteral("Zoom out"));
    auto* plus = new QPushButton(QStringLiteral("+"), centre);
    plus->setObjectName(QStringLiteral("rbt_zoomin"));
    plus->setToolTip(QStringLiteral("Zoom in"));
    plus->setAccessibleName(QStringLiteral("Zoom in"));
    m_zoom = new QSlider(Qt::Horizontal, centre);
    m_zoom->setObjectName(QStringLiteral("tb_zoom"));
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    m_zoom->setRange(0, ZoomMax);
    m_zoom->setValue(ZoomStart);
    m_zoom->setFixedWidth(200);
    m_zoomLabel = new QLabel(QStringLiteral("100%"), centre);
    m_zoomLabel->setObjectName(QStringLiteral("lb_zoom"));
    m_zoomLabel->setMinimumWidth(48);
    connect(minus, &QPushButton::clicked, this, [this] { SetZoomPosition(ZoomMinus(ZoomPosition())); });
    connect(plus, &QPushButton::clicked, this, [this] { SetZoomPosition(ZoomPlus(ZoomPosition())); });
    // The slider is the one place that holds the zoom. The buttons move it through
    // SetZoomPosition, and each change of its value lays the movie out again.
    connect(m_zoom, &QSlider::valueChanged, this, [this] { applyZoom(); });
    auto* zoomCaption = new QLabel(QStringLiteral("Zoom"), centre);
    zoomCaption->setObjectName(QStringLiteral("lb_zoomcaption"));
    zoomCaption->setBuddy(m_zoom);
    zoomRow->addStretch();
    zoomRow->addWidget(zoomCaption);
    zoomRow->addWidget(minus);
    zoomRow->addWidget(m_zoom);
    zoomRow->addWidget(plus);
    zoomRow->addWidget(m_zoomLabel);
    layout->addWidget(m_box, 1);
    layout->addLayout(zoomRow);
    return centre;
}

QWidget* TPageEditorfrm::buildTools()
{
    auto* tools = new QWidget(m_main);
    tools->setObjectName(QStringLiteral("pn_tools"));
    tools->setFixedWidth(260);
    auto* layout = new QVBoxLayout(tools);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QHBoxLayout;
    auto tabButton = [tools](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), tools);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        return b;
    };
    m_tabInsert = tabButton("rbt_tab_insert", "Insert");
    m_tabElement = tabButton("rbt_tab_element", "Properties");
    m_tabDyText = tabButton("rbt_tab_dytxt", "Dynamic TXT");
    tabs->addWidget(m_tabInsert);
    tabs->addWidget(m_tabElement);
    tabs->addWidget(m_tabDyText);
    layout->addLayout(tabs);
    connect(m_tabInsert, &QPushButton::clicked, this, [this] { ShowTab(Sheet::Insert); });
    connect(m_tabDyText, &QPushButton::clicked, this, [this] { ShowTab(Sheet::DynamicText); });
    // The button shows the caption of the current element sheet, and the sheet is found again by
    // that caption: "Image" leads to sheet 4. The search starts at 2 because Insert and Dynamic
    // TXT have buttons of their own.
    connect(m_tabElement, &QPushButton::clicked, this, [this] {
        for (int i = 2; i < m_sheets->count(); ++i) {
            if (m_sheetCaptions.value(i) == m_tabElement->text()) {
                ShowTab(Sheet(i));
                return;
            }
        }
    });

    m_sheets = new QStackedWidget(tools);
    m_sheets->setObjectName(QStringLiteral("pc_tools"));
    for (const SheetInfo& info : kSheets) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(info.name));
        sheet->setWindowTitle(QString::fromUtf8(info.caption));
        m_sheets->addWidget(sheet);
    }
    // The insert tools.
    auto* insert = new QGridLayout(m_sheets->widget(0));
    for (int i = 0; i < InsertToolCount; ++i) {
        auto* tool = new QToolButton(m_sheets->widget(0));
        tool->setObjectName(QString::fromLatin1(kTools[i].name));
        tool->setText(QString::fromUtf8(kTools[i].caption));
        tool->setCheckable(true);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tool->setMinimumSize(96, 34);
        const InsertTool which = kTools[i].tool;
        connect(tool, &QToolButton::clicked, this, [this, which] { ClickTool(which); });
        // Two tools share a row of four columns. Tool 3 goes to row 1, column 2, and the column to
        // its right stays free for the style button that addStyleButtons may place there.
        insert->addWidget(tool, i / 2, (i % 2) * 2);
        m_tools[size_t(i)] = tool;
    }
    addStyleButtons(m_sheets->widget(0), insert);
    // The 13 tools fill rows 0 to 6, so row 7 takes the spare height and keeps the buttons
    // together at the top.
    insert->setRowStretch(InsertToolCount / 2 + 1, 1);
    // The element sheets: the element's caption and its layer buttons.
    for (int s = 1; s < int(std::size(kSheets)) - 1; ++s) {
        QWidget* sheet = m_sheets->widget(s);
        auto* column = new QVBoxLayout(sheet);
        auto* caption = new QLabel(sheet);
        caption->setObjectName(QStringLiteral("lb_element"));
        column->addWidget(caption);
        // The position in this table is the command number given to ChangeLayer and on to
        // LayerTarget, so the order of the rows must not change on its own.
        const char* const layerNames[4][2] = {{"rbt_front", "Bring to front"},
                                              {"rbt_back", "Send to back"},
                                              {"rbt_up", "Move up layer"},
                                              {"rbt_down", "Move down layer"}};
        for (int command = 0; command < 4; ++command) {
            auto* b = new QPushButton(QString::fromUtf8(layerNames[command][1]), sheet);
            b->setObjectName(QString::fromLatin1(layerNames[command][0]));
            connect(b, &QPushButton::clicked, this, [this, command] { ChangeLayer(command); });
            column->addWidget(b);
        }
        auto* remove = new QPushButton(QStringLiteral("Delete"), sheet);
        remove->setObjectName(QStringLiteral("rbt_delete"));
        connect(remove, &QPushButton::clicked, this, &TPageEditorfrm::DeleteSelected);
        column->addWidget(remove);
        column->addStretch();
    }
    auto* properties = new QVBoxLayout(m_sheets->widget(int(Sheet::Properties)));
    auto* pageCaption = new QLabel(m_sheets->widget(int(Sheet::Properties)));
    pageCaption->setObjectName(QStringLiteral("lb_pageprops"));
    properties->addWidget(pageCaption);
    properties->addStretch();
    layout->addWidget(m_sheets, 1);
    // Property panels: one on each element sheet and the page's on "Properties".
    m_panels = InstallPropertyPanels(m_sheets, {&m_adapter, [this] { return m_selectedIndex; },
                                                [this](int index) { ShowElementPanel(index); },
                                                [this] {
                                                    // Loads the current page again with 0 as the
                                                    // selection, which makes xmlComplete come back to
                                                    // the page's own properties.
                                                    const PageAddress at = PageOfLinear(*m_book, m_currentPageNo);
                                                    LoadPage(at.chapter, at.page, 0, false);
                                                },
                                                [this](quint32 rgb) { m_movie->SetBackgroundColor(SwapRedBlue(rgb)); },
                                                [this](int index) { EditAction(index); }});
    return tools;
}

// Only stores the values and passes the book to the adapter; start() loads the first page after
// the window is shown. The book is kept as a plain pointer and not owned, so it must outlive the
// editor. The folder is given a closing slash because file names are appended to it directly.
void TPageEditorfrm::OpenBook(TBook* book, const QString& bookFolder, int pageNo)
{
    m_book = book;
    m_bookFolder = QDir::fromNativeSeparators(bookFolder);
    if (!m_bookFolder.endsWith(u'/'))
        m_bookFolder += u'/';
    m_currentPageNo = std::max(pageNo, 0);
    m_adapter.OpenBook(book);
}

// The part below the m_started check runs once. The window can be shown again, and a second start
// would rebuild the lists and reload the page under the user.
void TPageEditorfrm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    QDir().mkpath(ShotDir());
    if (m_started)
        return;
    m_started = true;
    m_styles.ImageMask.clear();
    m_styles.ShopImageFile.clear();
    m_styles.ShopSwfFile.clear();
    QDir().mkpath(EditorDataDir());
    try {
        m_config.Open();
    } catch (const LeaflineError& e) {
        // A configuration that cannot be opened is logged and the editor starts all the same.
        LogMessage(QStringLiteral("[Page editor]: ") + e.message());
    }
    // Runs start() from the event loop, after this event has been handled, so the page is not
    // loaded in the middle of showing the window.
    QTimer::singleShot(1, this, &TPageEditorfrm::start);
}

void TPageEditorfrm::start()
{
    if (!m_book || m_book->Count() == 0)
        return;
    // The lists come first, because LoadPage selects a row in the thumbnails and counts them for
    // the page label.
    fillLists();
    PageAddress address = PageOfLinear(*m_book, m_currentPageNo);
    // A page number outside the book gives a negative chapter, and the first page is opened
    // instead. If that is not found either, nothing is loaded.
    if (address.chapter < 0) {
        m_currentPageNo = 0;
        address = PageOfLinear(*m_book, 0);
    }
    if (address.chapter >= 0)
        LoadPage(address.chapter, address.page, -1, true);
}

void TPageEditorfrm::fillLists()
{
    // Clearing and filling the lists changes their current rows. The lock and the blocker keep the
    // handlers from loading pages in the meantime.
    const Lock lock(m_treeLock);
    const QSignalBlocker blockThumbs(m_thumbs);
    m_thumbs->clear();
    m_outline->clear();
    const QString pageWord = text("CONST_PE_PAGE", "Page");
    for (int c = 0; c < m_book->Count(); ++c) {
        Tchapter* chapter = m_book->Chapter(c);
        for (int p = 0; p < chapter->Count(); ++p) {
            Tpage* page = chapter->Page(p);
            // Pages are numbered through the whole book, not per chapter. The list grows by one
            // with each item created below, so its count is the number of pages before this one.
            const QString caption = pageWord + QString::number(m_thumbs->count() + 1);
            auto* item = new QListWidgetItem(caption, m_thumbs);
            // The low-resolution rendition of the page picture, when there is one.
            if (page->Count() > 0) {
                if (auto* image = dynamic_cast<Timg*>(page->Element(0)); image && image->Count() > 0) {
                    const QString source = QDir::fromNativeSeparators(image->Src(0)->nodevalue());
                    const QStringList parts = source.split(u'/');
                    // The folder two levels above the file name picks the image folder:
                    // "images/c1/high/p5.png" leads to "files/images/c1/low/p5.jpg" in the book
                    // folder. A shorter path has no such part and the page keeps a plain caption.
                    if (parts.size() >= 3) {
                        const QString thumb = m_bookFolder + QStringLiteral("files/images/") + parts[parts.size() - 3] +
                                              QStringLiteral("/low/") + QFileInfo(source).completeBaseName() +
                                              QStringLiteral(".jpg");
                        if (QFileInfo::exists(thumb))
                            item->setIcon(QIcon(thumb));
                    }
                }
            }
            auto* node = new QTreeWidgetItem(m_outline, QStringList{caption});
            node->setData(0, Qt::UserRole, QPoint(c, p));
            // The topmost element comes first and element 0, the page picture, is left out. With
            // elements 1 to 3 the rows 0, 1 and 2 hold 3, 2 and 1. Element e is thus found at row
            // childCount - e, and the other outline methods rely on this.
            for (int e = page->Count() - 1; e >= 1; --e)
                new QTreeWidgetItem(node, QStringList{page->Element(e)->caption()});
        }
    }
    updatePageLabel();
}

void TPageEditorfrm::updatePageLabel()
{
    // The word for page stands at both ends of the pattern, so page 3 of 12 reads "Page 3, total
    // 12 Page" unless it is translated.
    m_pageLabel->setText(QStringLiteral("%1 %2, %3 %4 %1")
                             .arg(text("CONST_PE_PAGE", "Page"))
                             .arg(m_currentPageNo + 1)
                             .arg(text("CONST_PE_TOTAL", "total"))
                             .arg(m_thumbs->count()));
}

// The top-level rows stand in linear page order. A number outside the tree gives nullptr, which
// callers test for.
QTreeWidgetItem* TPageEditorfrm::pageNode(int pageNo) const { return m_outline->topLevelItem(pageNo); }

// Starts loading a page; xmlComplete finishes the work. select tells what to show then: an
// element's index, 0 for the page's properties or -1 for nothing. syncList moves the thumbnail row
// and the page number along. Callers that have already set these pass false.
void TPageEditorfrm::LoadPage(int chapter, int page, int select, bool syncList)
{
    Tchapter* ch = m_book->Chapter(chapter);
    Tpage* target = ch->Page(page);
    m_canvas = CanvasSize(*m_book, {chapter, page});
    // Zooming and the mouse position are worked out from the canvas, so a page without a size gets
    // a usable one.
    if (m_canvas.isEmpty())
        m_canvas = QSize(800, 600);
    // The window's main area stays disabled until the movie reports the page complete, so an edit
    // cannot meet a half-loaded page.
    m_main->setEnabled(false);
    m_loading = true;
    m_treeLock = 0;
    m_selectedIndex = -1;
    m_restoredPanel->stop();
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    m_textEditing = false;
    DisarmTools();
    // Only the three colour bytes are kept, without the top byte. The movie takes red and blue in
    // the opposite order, hence the swap.
    const quint32 rgb = quint32(target->bgcolor()) & 0xFFFFFF;
    m_movie->SetBackgroundColor(SwapRedBlue(rgb));
    const QString movie = m_bookFolder + EditorMovieFile(chapter, target->landscape());
    applyZoom();
    if (syncList) {
        m_currentPageNo = LinearPageNumber(*m_book, {chapter, page});
        // Keeps the row change from starting thumbnailChosen, which would be a second load.
        const QSignalBlocker block(m_thumbs);
        m_thumbs->setCurrentRow(m_currentPageNo);
        if (QListWidgetItem* item = m_thumbs->item(m_currentPageNo))
            m_thumbs->scrollToItem(item);
        updatePageLabel();
        // UnselectElement sets m_selectedIndex to -1, so the wanted index has to be assigned after
        // this block and not before it.
        if (select != 0)
            UnselectElement();
    }
    // Restored when the movie reports the page complete, which may happen inside the call.
    m_selectedIndex = select;
    try {
        m_adapter.LoadPageMovie(movie, chapter, page, m_canvas.width(), m_canvas.height());
    } catch (const LeaflineError& e) {
        // After a failed load the movie will not report completion, so the main area and the
        // loading flag are put back here. Otherwise the window would stay disabled.
        LogMessage(QStringLiteral("[Page editor]: the page did not load: ") + e.message());
        m_main->setEnabled(true);
        m_loading = false;
    }
}

// Lays the movie out for the canvas and the slider's zoom. It reads m_canvas, so LoadPage sets
// that first. Scrolling goes back to the top left corner each time.
void TPageEditorfrm::applyZoom()
{
    m_box->horizontalScrollBar()->setValue(0);
    m_box->verticalScrollBar()->setValue(0);
    const int percent = ZoomPercent(m_zoom->value());
    m_zoomLabel->setText(QString::number(percent) + QStringLiteral("%"));
    const QSize box = m_box->viewport()->size();
    const QRect panel = ZoomedPanel(box, m_canvas.isEmpty() ? QSize(800, 600) : m_canvas, percent);
    // QRect::right() is the last pixel inside, so 1 is added: a movie from 0 with a width of 800
    // ends at 799 and needs 800. The panel is at least as large as the viewport.
    m_panel->resize(std::max(box.width(), panel.right() + 1), std::max(box.height(), panel.bottom() + 1));
    m_movie->setGeometry(panel);
}

int TPageEditorfrm::ZoomPosition() const { return m_zoom->value(); }

void TPageEditorfrm::SetZoomPosition(int position)
{
    // The slider sends no signal when its value stays the same, so the layout is renewed here in
    // that case. Otherwise setValue leads to applyZoom through valueChanged, and it also limits
    // the position to the slider's range.
    if (m_zoom->value() == position)
        applyZoom();
    m_zoom->setValue(position);
}

void TPageEditorfrm::resizeEvent(QResizeEvent* event)
{
    TBaseForm::resizeEvent(event);
    // Set when the first page is complete. Before that a resize leaves the movie where it is.
    if (m_layoutReady)
        applyZoom();
}

// ---- requests from the movie ------------------------------------------------------------

void TPageEditorfrm::flashCall(const QString& request)
{
    // Sends each request of the movie to the method that handles it, by name. A name not listed
    // here is ignored. Numbers go through integer() or decimal(), which throw on text that is not
    // a number.
    const TFlashParamParser parser(request, TFlashParamParser::Variant::PageEditor);
    const QString& name = parser.GetFunctionName();
    const QStringList& params = parser.Params();
    auto param = [&params, &name](int i) {
        // A missing argument stops the request here, before an element is changed by half of its
        // values.
        if (i >= params.size())
            throw FlashRequestError(QStringLiteral("Too few arguments in ") + name);
        return params.at(i);
    };
    if (name == u"de_complete") {
        m_adapter.MovieReady();
    } else if (name == u"de_xmlcomplete") {
        xmlComplete();
    } else if (name == u"de_mouseup") {
        insertArmed(QRect(integer(param(0)), integer(param(1)), integer(param(2)), integer(param(3))));
    } else if (name == u"de_select") {
        ShowElementPanel(integer(param(0)));
    } else if (name == u"de_modify" || name == u"de_resized") {
        liveChange(params, name == u"de_resized");
    } else if (name == u"de_txtmodify") {
        // value(1) gives an empty string when the text is missing, so a text the user has emptied
        // is accepted and not treated as an error.
        textModified(integer(param(0)), params.value(1));
    } else if (name == u"de_textedit") {
        // While this is set, the key handler of the movie leaves Delete and the undo keys to the
        // text being typed.
        m_textEditing = integer(param(0)) != 0;
    } else if (name == u"de_dclick") {
        m_selectedIndex = integer(param(0));
        repickSource(m_selectedIndex);
    } else if (name == u"de_unselect") {
        UnselectElement();
    }
}

// Ends what LoadPage began: the window can be used again, undo follows the history and the
// selection asked for is put in place.
void TPageEditorfrm::xmlComplete()
{
    m_main->setEnabled(true);
    m_loading = false;
    updateUndoButtons();
    m_layoutReady = true;
    if (m_selectedIndex > 0) {
        try {
            m_adapter.SelectElement(m_selectedIndex);
        } catch (const LeaflineError&) {
            // If the movie cannot be asked to select the element, its panel is opened directly, so
            // sheet and outline still agree with m_selectedIndex.
            ShowElementPanel(m_selectedIndex);
        }
        return;
    }
    if (m_selectedIndex == 0) {
        ShowTab(Sheet::Properties);
        // 0 was only the wish to see the page's properties. It goes back to -1 because the page
        // itself is not a selected element.
        m_selectedIndex = -1;
    }
}

void TPageEditorfrm::updateUndoButtons()
{
    m_undo->setEnabled(m_adapter.History().CanUndo());
    m_redo->setEnabled(m_adapter.History().CanRedo());
}

// Creates the element of the armed tool inside the drawn rectangle. The dialog of the tool
// supplies its content; a cancelled dialog leaves element null and nothing is added. The tools are
// disarmed at the end in either case, so one click on a tool serves for one rectangle.
void TPageEditorfrm::insertArmed(const QRect& rect)
{
    const std::optional<InsertTool> tool = ArmedTool();
    Tpage* page = loadedPage();
    if (!tool || !page) {
        DisarmTools();
        return;
    }
    // The index a new element will have: with elements 0 to 3 on the page it is 4, the topmost
    // layer.
    const int index = page->Count();
    TBaseElem* element = nullptr;
    QString data; // the history's data of the add: photo list or playlist text
    switch (*tool) {
    case InsertTool::PlainText:
    case InsertTool::Bubbles:
    case InsertTool::DynamicText: {
        // The "Introduction" style of dynamic text has a second field.
        const bool twoFields =
            *tool == InsertTool::DynamicText &&
            QFileInfo(m_styles.DyTextStyle).completeBaseName().compare(u"Introduction", Qt::CaseInsensitive) == 0;
        const TAddTxtFrm::Result answer = TAddTxtFrm::Ask(this, twoFields, false);
        const QString style = *tool == InsertTool::Bubbles       ? m_styles.BubbleStyle
                              : *tool == InsertTool::DynamicText ? m_styles.DyTextStyle
                                                                 : QString();
        if (answer.code == mrOk)
            element = NewToolElement(*tool, rect, index, answer.text, twoFields ? answer.intro : QString(), style);
        break;
    }
    case InsertTool::Image:
        // A picture of the image library is taken as it is.
        if (!m_styles.ShopImageFile.isEmpty()) {
            // If the chosen library picture is gone, nothing is added and no dialog opens in its
            // place.
            if (QFileInfo(m_styles.ShopImageFile).isFile())
                element = NewToolElement(*tool, rect, index, QString(), m_styles.ShopImageFile);
            break;
        }
        [[fallthrough]];
    case InsertTool::Video: {
        // The skin is checked before the dialog, so the user is not asked for a video that could
        // not be added afterwards.
        if (*tool == InsertTool::Video && !QFileInfo(m_styles.VideoSkin).isFile()) {
            LogMessage(QStringLiteral("[Page editor]: no video player skin; the video is not added"));
            break;
        }
        const int kind = *tool == InsertTool::Image ? TMultiMediaFrm::Picture : TMultiMediaFrm::Video;
        const TMultiMediaFrm::Result answer = TMultiMediaFrm::Ask(this, kind, &m_config, EditorDataDir(), false);
        if (answer.code == mrOk)
            element = NewToolElement(*tool, rect, index, QString(), answer.value,
                                     *tool == InsertTool::Video ? m_styles.VideoSkin : QString());
        break;
    }
    case InsertTool::Flickr:
    case InsertTool::YouTube:
    case InsertTool::Vimeo: {
        const int kind = *tool == InsertTool::Flickr    ? TAddOLMediafrm::Flickr
                         : *tool == InsertTool::YouTube ? TAddOLMediafrm::YouTube
                                                        : TAddOLMediafrm::Vimeo;
        const TAddOLMediafrm::Result answer = TAddOLMediafrm::Ask(this, kind, m_online, false);
        if (answer.code == mrOk)
            element = NewToolElement(*tool, rect, index, QString(), answer.value);
        break;
    }
    case InsertTool::Gallery: {
        if (!QFileInfo(m_styles.GallerySkin).isFile()) {
            LogMessage(QStringLiteral("[Page editor]: no gallery player skin; the gallery is not added"));
            break;
        }
        // Chapter and page go into the name, and UniqueFileName is there to keep a second gallery
        // on the same page apart from the first. The dialog writes this file, and the element only
        // refers to it.
        const QString document = UniqueFileName(
            EditorDataDir() +
            QStringLiteral("gal_%1_%2.xml").arg(m_adapter.CurrentChapter()).arg(m_adapter.CurrentPage()));
        if (TAddGalleryFrm::Ask(this, &m_config, document, false) == mrOk) {
            element =
                NewToolElement(*tool, rect, index, QString(), QDir::toNativeSeparators(document), m_styles.GallerySkin);
            // The photo list goes into the undo record, because the element itself holds just the
            // path of the file.
            data = GalleryFiles(document).join(u'|');
        }
        break;
    }
    case InsertTool::Music: {
        // As with the gallery, the dialog fills a file of its own for each music list, named after
        // chapter and page.
        const QString playlist = UniqueFileName(
            EditorDataDir() +
            QStringLiteral("playlist%1_%2.xml").arg(m_adapter.CurrentChapter()).arg(m_adapter.CurrentPage()));
        if (Taddmusicfrm::Ask(this, &m_config, EditorDataDir(), playlist, m_styles.SoundSkin, false) == mrOk) {
            element =
                NewToolElement(*tool, rect, index, QString(), QDir::toNativeSeparators(playlist), m_styles.SoundSkin);
            data = PlaylistText(playlist);
        }
        break;
    }
    case InsertTool::Swf: {
        // A movie of the SWF library is taken as it is.
        if (!m_styles.ShopSwfFile.isEmpty()) {
            if (QFileInfo(m_styles.ShopSwfFile).isFile())
                element = NewToolElement(*tool, rect, index, QString(), m_styles.ShopSwfFile);
            break;
        }
        const TaddSWFfrm::Result answer = TaddSWFfrm::Ask(this, &m_config, false);
        if (answer.code == mrOk)
            element = NewToolElement(*tool, rect, index, QString(), answer.path);
        break;
    }
    case InsertTool::Shape:
        element = NewToolElement(*tool, rect, index, QString(), QString(), m_styles.ShapeStyle);
        break;
    case InsertTool::Screenshot:
        // Adds nothing yet: element stays null, and captureScreenshot inserts the picture once the
        // timer has run out.
        armScreenshot(rect);
        break;
    }
    if (element)
        addNewElement(element, data);
    DisarmTools();
}

// Takes over the element: without a loaded page it is deleted here, otherwise it is handed to the
// adapter. data is what the undo record keeps for a gallery or a music list and is empty for other
// elements.
void TPageEditorfrm::addNewElement(TBaseElem* element, const QString& data)
{
    Tpage* page = loadedPage();
    if (!page) {
        delete element;
        return;
    }
    try {
        const int added = m_adapter.AddElement(element, data);
        if (QTreeWidgetItem* node = pageNode(m_currentPageNo)) {
            // Making the new row current would run outlineSelectionChanged, which would try to
            // select the element again.
            const Lock lock(m_treeLock);
            auto* child = new QTreeWidgetItem(QStringList{page->Element(added)->caption()});
            // The new element is the topmost one, and the outline lists from the top down, so its
            // row is 0.
            node->insertChild(0, child);
            node->setExpanded(true);
            m_outline->setCurrentItem(child);
        }
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Page editor]: the element was not added: ") + e.message());
    }
}

QString TPageEditorfrm::ShotDir() { return paths::userPath(paths::UserPath::ScreenShot); }

// Prepares a screenshot of what lies behind the drawn frame. The screen area is worked out now,
// while the movie is still in its place; after that the windows are minimised and the timer
// starts.
void TPageEditorfrm::armScreenshot(const QRect& frame)
{
    m_shotFrame = frame;
    m_shotScreen = m_movie->screen();
    if (!m_shotScreen)
        return;
    const QRect movie(m_movie->mapToGlobal(QPoint(0, 0)), m_movie->size());
    m_shotCrop = ScreenCropRect(frame, m_canvas, movie, m_shotScreen->geometry(), m_shotScreen->devicePixelRatio());
    m_minimized.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Windows that are already minimised are left out, so they are not opened by mistake when
        // the others come back.
        if (window->isVisible() && !window->isMinimized() && window->windowType() != Qt::Popup) {
            m_minimized << window;
            window->showMinimized();
        }
    }
    m_shotTimer->start();
}

void TPageEditorfrm::captureScreenshot()
{
    m_shotTimer->stop();
    QPixmap grab;
    if (m_shotScreen && !m_shotCrop.isEmpty()) {
        const QPixmap screen = m_shotScreen->grabWindow(0);
        if (!screen.isNull()) {
            // The crop is given in device pixels and fits the picture of the whole screen
            // directly.
            grab = screen.copy(m_shotCrop);
        } else {
            // Platforms that grab only a part of the screen take it in logical pixels.
            const double ratio = m_shotScreen->devicePixelRatio();
            // The edges are rounded outwards so that the logical area covers the whole crop. At a
            // ratio of 1.5 a crop from 10 to 20 becomes 6 to 13, which are the device pixels 9 to
            // 20.
            const QRect part(
                QPoint(int(std::floor(m_shotCrop.left() / ratio)), int(std::floor(m_shotCrop.top() / ratio))),
                QPoint(int(std::ceil((m_shotCrop.right() + 1) / ratio)) - 1,
                       int(std::ceil((m_shotCrop.bottom() + 1) / ratio)) - 1));
            grab = m_shotScreen->grabWindow(0, part.x(), part.y(), part.width(), part.height());
        }
    }
    // The windows come back before the first return, so a failed picture does not leave them
    // minimised. A window closed in the meantime has a null pointer and is passed over.
    for (const QPointer<QWidget>& window : std::as_const(m_minimized))
        if (window)
            window->showNormal();
    m_minimized.clear();
    Tpage* page = loadedPage();
    if (grab.isNull() || !page)
        return;
    QDir().mkpath(ShotDir());
    const QString file = ScreenshotFileName(ShotDir(), m_adapter.CurrentChapter(), m_adapter.CurrentPage());
    if (!grab.save(file, "JPG", 90)) {
        LogMessage(QStringLiteral("[Page editor]: the screenshot was not written: ") + file);
        return;
    }
    // The picture becomes an ordinary image element in the rectangle where the frame was drawn.
    addNewElement(NewToolElement(InsertTool::Image, m_shotFrame, page->Count(), QString(), file), QString());
}

// Applies a drag, resize or turn to the selected element while it goes on (end false) and when it
// is finished (end true). The steps on the way only change the element, so a drag with thirty of
// them still gives one undo record.
void TPageEditorfrm::liveChange(const QStringList& params, bool end)
{
    Tpage* page = loadedPage();
    // Fewer than nine values are refused as a whole. Index 0 is refused too, so the page picture
    // cannot be moved this way.
    if (!page || m_selectedIndex < 1 || m_selectedIndex >= page->Count() || params.size() < 9)
        return;
    // The page is copied before the first step changes it, and later steps leave the copy alone.
    // It therefore shows the page as it was when the drag began.
    if (!end && !m_dragCopyTaken) {
        m_dragCopy->AssignContent(*page);
        m_dragCopyTaken = true;
    }
    TBaseElem* element = page->Element(m_selectedIndex);
    element->left = integer(params[1]);
    element->top = integer(params[2]);
    element->width = integer(params[3]);
    element->height = integer(params[4]);
    element->rotation = integer(params[5]);
    element->scaleX = decimal(params[7]);
    element->scaleY = decimal(params[8]);
    if (end) {
        if (!m_dragCopyTaken)
            m_dragCopy->AssignContent(*page);
        m_dragCopyTaken = false;
        // The copy serves as the state to return to, because the page itself has already been
        // changed by the steps before.
        m_adapter.EnsureBaseSnapshot(*m_dragCopy);
        if (m_adapter.RecordHistory)
            m_adapter.History().RecordElementChange(*page, UndoKind::Modify, m_adapter.CurrentChapter(), QString(),
                                                    m_selectedIndex, m_adapter.CurrentPage());
    }
    ShowElementPanel(m_selectedIndex);
}

void TPageEditorfrm::textModified(int index, const QString& typed)
{
    Tpage* page = loadedPage();
    if (index < 1 || !page || index >= page->Count())
        return;
    // The cast gives null for an element that is not a text, and the request is then dropped.
    auto* element = dynamic_cast<Ttxt*>(page->Element(index));
    if (!element)
        return;
    // The snapshot must come before the new content is assigned, or undo would find the changed
    // text as the starting point.
    m_adapter.EnsureBaseSnapshot();
    element->content = element->usehtmltext() ? SanitizeHtmlText(typed) : typed;
    m_adapter.ModifyElement(index);
    ShowElementPanel(index);
}

// Opens the dialog that fits the double-clicked element, in edit mode with its present source. A
// cancelled or unchanged answer returns before anything is recorded. Otherwise the element is
// updated and one undo step is stored.
void TPageEditorfrm::repickSource(int index)
{
    Tpage* page = loadedPage();
    if (index < 1 || !page || index >= page->Count())
        return;
    TBaseElem* element = page->Element(index);
    // The page before the change, and the photo list or playlist text before it.
    Tpage before;
    // Taken before the dialogs because the branches below write straight into the element.
    before.AssignContent(*page);
    QString oldData;
    QString newData;
    bool reload = false;
    if (auto* image = dynamic_cast<Timg*>(element)) {
        if (image->Count() == 0)
            return;
        const QString current = image->Src(0)->nodevalue();
        QString value;
        const int type = image->filetype();
        // Type 1 is an SWF, 2 a YouTube clip and 3 a Flickr photo; the remaining types are treated
        // as pictures.
        if (type == 1) {
            const TaddSWFfrm::Result answer = TaddSWFfrm::Ask(this, &m_config, true, current);
            if (answer.code != mrOk)
                return;
            value = answer.path;
        } else if (type == 2 || type == 3) {
            const TAddOLMediafrm::Result answer = TAddOLMediafrm::Ask(
                this, type == 2 ? TAddOLMediafrm::YouTube : TAddOLMediafrm::Flickr, m_online, true, current);
            if (answer.code != mrOk)
                return;
            value = answer.value;
        } else {
            const TMultiMediaFrm::Result answer =
                TMultiMediaFrm::Ask(this, TMultiMediaFrm::Picture, &m_config, EditorDataDir(), true, current);
            if (answer.code != mrOk)
                return;
            value = answer.value;
            // The new file decides the type again: "a.GIF" gives 4 and "a.png" gives 0, whatever
            // the element had before.
            image->filetype = QFileInfo(value).suffix().compare(u"gif", Qt::CaseInsensitive) == 0 ? 4 : 0;
        }
        image->Src(0)->nodevalue = value;
    } else if (auto* gallery = dynamic_cast<Tgal*>(element)) {
        const QString document = QDir::fromNativeSeparators(gallery->xml());
        // The dialog rewrites the same file, so the list is read once before and once after it.
        // The element's path does not change, and reload tells the adapter that its data did.
        oldData = GalleryFiles(document).join(u'|');
        if (TAddGalleryFrm::Ask(this, &m_config, document, true) != mrOk)
            return;
        newData = GalleryFiles(document).join(u'|');
        reload = true;
    } else if (auto* vimeo = dynamic_cast<Tvim*>(element)) {
        const TAddOLMediafrm::Result answer =
            TAddOLMediafrm::Ask(this, TAddOLMediafrm::Vimeo, m_online, true, vimeo->src());
        if (answer.code != mrOk)
            return;
        vimeo->src = answer.value;
    } else if (auto* video = dynamic_cast<Tvid*>(element)) {
        const TMultiMediaFrm::Result answer =
            TMultiMediaFrm::Ask(this, TMultiMediaFrm::Video, &m_config, EditorDataDir(), true, video->src());
        if (answer.code != mrOk)
            return;
        video->src = answer.value;
    } else if (auto* music = dynamic_cast<Tsnds*>(element)) {
        const QString playlist = QDir::fromNativeSeparators(music->src());
        oldData = PlaylistText(playlist);
        if (Taddmusicfrm::Ask(this, &m_config, EditorDataDir(), playlist, music->srcorg(), true) != mrOk)
            return;
        newData = PlaylistText(playlist);
        reload = true;
    } else {
        return;
    }
    // The page may have been reloaded while the dialog was open.
    if (loadedPage() != page || index >= page->Count() || page->Element(index) != element)
        return;
    // The base state is secured first and the change recorded after it. The old list goes along so
    // that undo can write it back into the file.
    m_adapter.EnsureBaseSnapshot(before, oldData);
    m_adapter.ModifyElement(index, reload, newData, oldData);
    ShowElementPanel(index);
}

// ---- selection, sheets and the outline ---------------------------------------------------

TPageEditorfrm::Sheet TPageEditorfrm::ActiveSheet() const { return Sheet(m_sheets->currentIndex()); }

// Switches the tool stack and its three buttons together. The element button and the Dynamic TXT
// button take turns: one is hidden while the other is shown.
void TPageEditorfrm::ShowTab(Sheet sheet)
{
    const int index = int(sheet);
    auto press = [this](QPushButton* which) {
        for (QPushButton* b : {m_tabInsert, m_tabElement, m_tabDyText})
            b->setChecked(b == which);
    };
    if (sheet == Sheet::Insert) {
        m_tabElement->setVisible(true);
        m_tabElement->setText(m_sheetCaptions.value(int(Sheet::Properties)));
        m_tabDyText->setVisible(false);
        if (ActiveSheet() == Sheet::Properties && m_sheets->currentIndex() != index) {
            press(m_tabElement);
            return;
        }
        press(m_tabInsert);
    } else if (sheet == Sheet::DynamicText) {
        m_tabElement->setVisible(false);
        m_tabDyText->setVisible(true);
        press(m_tabDyText);
    } else {
        m_tabElement->setVisible(true);
        // The caption set here is also what a click on the button uses to find this sheet again.
        m_tabElement->setText(m_sheetCaptions.value(index));
        m_tabDyText->setVisible(false);
        press(m_tabElement);
    }
    m_sheets->setCurrentIndex(index);
    if (sheet == Sheet::Properties && m_panels)
        m_panels->Load(0); // property panels
}

// Makes an element the selected one for the window: sheet, caption, property values and outline
// row. It does not tell the movie, so it can be called in answer to the movie's own request. Index
// 0 or one outside the page shows the Insert sheet instead.
void TPageEditorfrm::ShowElementPanel(int index)
{
    m_restoredPanel->stop();
    Tpage* page = loadedPage();
    if (index <= 0 || !page || index >= page->Count()) {
        ShowTab(Sheet::Insert);
        const Lock lock(m_treeLock);
        m_outline->clearSelection();
        return;
    }
    m_selectedIndex = index;
    const TBaseElem* element = page->Element(index);
    const Sheet sheet = sheetOf(*element);
    ShowTab(sheet);
    // The Properties sheet has no such label, so the search can come back empty.
    if (auto* caption = m_sheets->currentWidget()->findChild<QLabel*>(QStringLiteral("lb_element")))
        caption->setText(element->caption());
    if (m_panels)
        m_panels->Load(index); // property panels
    showInOutline(index);
}

void TPageEditorfrm::showInOutline(int index)
{
    const Tpage* page = loadedPage();
    QTreeWidgetItem* node = pageNode(m_currentPageNo);
    if (!page || !node || index <= 0 || index >= page->Count())
        return;
    const Lock lock(m_treeLock);
    // With three rows, element 3 is row 0 and element 1 is row 2. The caption is written again
    // because a change of the element may have changed it.
    if (QTreeWidgetItem* child = node->child(node->childCount() - index)) {
        child->setText(0, page->Element(index)->caption());
        m_outline->setCurrentItem(child);
    }
}

// Clears the selection on the window's side; the movie is not told.
void TPageEditorfrm::UnselectElement()
{
    m_restoredPanel->stop();
    ShowTab(Sheet::Insert);
    m_selectedIndex = -1;
    const Lock lock(m_treeLock);
    m_outline->clearSelection();
}

void TPageEditorfrm::refreshOutline(int select)
{
    Tpage* page = loadedPage();
    QTreeWidgetItem* node = pageNode(m_currentPageNo);
    if (!page || !node)
        return;
    const Lock lock(m_treeLock);
    // takeChildren hands the rows over to the caller, so they have to be deleted here. They are
    // built anew because a move or a deletion shifts the indexes of other elements.
    qDeleteAll(node->takeChildren());
    for (int e = page->Count() - 1; e >= 1; --e)
        new QTreeWidgetItem(node, QStringList{page->Element(e)->caption()});
    node->setExpanded(true);
    if (select > 0 && node->child(node->childCount() - select))
        m_outline->setCurrentItem(node->child(node->childCount() - select));
}

// Answers a click in the outline. A row of another page loads that page, and a row of the current
// page selects its element in the movie.
void TPageEditorfrm::outlineSelectionChanged()
{
    if (m_treeLock > 0)
        return;
    QTreeWidgetItem* item = m_outline->currentItem();
    if (!item)
        return;
    QTreeWidgetItem* root = item->parent() ? item->parent() : item;
    const int pageNo = m_outline->indexOfTopLevelItem(root);
    // The reverse of the order in which the rows were filled: of three rows, row 0 is element 3
    // and row 2 is element 1. A page row gives -1.
    const int element = item->parent() ? root->childCount() - root->indexOfChild(item) : -1;
    const PageAddress address = PageOfLinear(*m_book, pageNo);
    if (address.chapter < 0)
        return;
    if (pageNo != m_currentPageNo) {
        if (element == -1)
            UnselectElement();
        m_currentPageNo = pageNo;
        // The element is passed along and selected once the page is complete. syncList is false
        // because the page number is already set and the thumbnail row follows below.
        LoadPage(address.chapter, address.page, element, false);
        const QSignalBlocker block(m_thumbs);
        m_thumbs->setCurrentRow(pageNo);
        updatePageLabel();
        return;
    }
    if (element != -1 && element != m_selectedIndex) {
        try {
            m_adapter.SelectElement(element);
        } catch (const LeaflineError&) {
            // If the movie cannot select the element, the index is still kept, so deleting and
            // changing layers act on the row the user sees marked.
            m_adapter.UnselectAll();
            m_selectedIndex = element;
            ShowTab(Sheet::Insert);
        }
    }
}

void TPageEditorfrm::thumbnailChosen(int row)
{
    if (row < 0 || row == m_currentPageNo || !m_book)
        return;
    UnselectElement();
    const PageAddress address = PageOfLinear(*m_book, row);
    if (address.chapter < 0)
        return;
    // Set before the outline is touched and the page loaded, since both go by the current page
    // number.
    m_currentPageNo = row;
    updatePageLabel();
    if (QTreeWidgetItem* node = pageNode(row)) {
        // Without the lock, marking the page's row would run outlineSelectionChanged while this
        // change is still under way.
        const Lock lock(m_treeLock);
        m_outline->setCurrentItem(node);
    }
    LoadPage(address.chapter, address.page, -1, false);
}

// ---- tools, layers, delete ---------------------------------------------------------------

void TPageEditorfrm::ClickTool(InsertTool tool)
{
    QToolButton* button = m_tools[size_t(tool)];
    // The click already toggled the button: it was armed when it is no longer checked.
    const bool wasArmed = button->property("armed").toBool();
    // Clears the mark that was read just above, so the order matters. A second click on an armed
    // tool ends here with no tool armed; a click on another tool moves the mark to that one, so at
    // most one is armed.
    DisarmTools();
    if (!wasArmed && button->isEnabled()) {
        button->setChecked(true);
        button->setProperty("armed", true);
        m_movie->setCursor(Qt::CrossCursor);
    }
}

void TPageEditorfrm::DisarmTools()
{
    for (QToolButton* b : m_tools) {
        // setChecked does not send clicked, so this does not come back into ClickTool.
        b->setChecked(false);
        b->setProperty("armed", false);
    }
    m_movie->unsetCursor();
}

std::optional<InsertTool> TPageEditorfrm::ArmedTool() const
{
    for (int i = 0; i < InsertToolCount; ++i) {
        if (m_tools[size_t(i)]->property("armed").toBool())
            return kTools[i].tool;
    }
    return std::nullopt;
}

void TPageEditorfrm::ChangeLayer(int command)
{
    Tpage* page = loadedPage();
    if (!page)
        return;
    // The highest layer is the last index of the page. A negative answer means that there is
    // nowhere to move, and nothing is recorded.
    const int target = LayerTarget(command, m_selectedIndex, page->Count() - 1);
    if (target < 0)
        return;
    m_adapter.MoveElement(m_selectedIndex, target);
    // The selection follows the element to its new index, or the next command would act on its
    // neighbour.
    m_selectedIndex = target;
    refreshOutline(target);
}

void TPageEditorfrm::DeleteSelected()
{
    Tpage* page = loadedPage();
    // Index 0 is the page picture and cannot be deleted here.
    if (m_selectedIndex <= 0 || !page || m_selectedIndex >= page->Count())
        return;
    const int index = m_selectedIndex;
    // Cleared before the element goes, so nothing that runs during the deletion finds an index
    // that no longer fits.
    m_selectedIndex = -1;
    m_adapter.DeleteElement(index);
    refreshOutline(-1);
    ShowTab(Sheet::Insert);
}

void TPageEditorfrm::keyPressEvent(QKeyEvent* event)
{
    // Escape disarms the tools; it does not close the editor.
    if (event->key() == Qt::Key_Escape) {
        DisarmTools();
        event->accept();
        return;
    }
    TBaseForm::keyPressEvent(event);
}

bool TPageEditorfrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_outline && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteSelected();
            // True keeps the key from the tree, which has no use for it after the element is gone.
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, event);
}

// ---- undo and redo -----------------------------------------------------------------------

// A page's bgcolor is left out of its XML when it is this value (opaque light grey), which
// is not the value a new page object starts with.
constexpr qint64 kOmittedPageColor = 0xFFCCCCCC;

// Puts a recorded element back, on the page shown or on another one. It returns false when there
// is nothing to put back or the index no longer exists; the action steps copy their side values
// only after true.
bool TPageEditorfrm::restoreElement(const UndoStep& step, const TBaseElem* stored, bool reload)
{
    Tpage* page = m_book->Chapter(step.chapter)->Page(step.pageIndex);
    if (!stored || step.element < 1 || step.element >= page->Count())
        return false;
    // The content is copied into the element in place, so the object and its layer stay the same.
    page->Element(step.element)->AssignContent(*stored);
    if (step.chapter == m_adapter.CurrentChapter() && step.pageIndex == m_adapter.CurrentPage()) {
        m_adapter.ModifyElement(step.element, reload);
        showRestoredElement(step.element);
    } else {
        m_currentPageNo = LinearPageNumber(*m_book, {step.chapter, step.pageIndex});
        // For a step on another page that page is opened, and the element is selected when the
        // movie reports it complete.
        LoadPage(step.chapter, step.pageIndex, step.element, true);
        refreshOutline(step.element);
    }
    return true;
}

void TPageEditorfrm::showRestoredElement(int index)
{
    m_selectedIndex = index;
    showInOutline(index);
    m_restoredIndex = index;
    // The index and the outline row are set at once; the property panel follows after the timer's
    // 40 ms.
    m_restoredPanel->start();
}

void TPageEditorfrm::Undo()
{
    TCareTaker& history = m_adapter.History();
    if (m_loading || !history.CanUndo())
        return;
    // The steps below use the same adapter calls as normal edits. Without this they would be
    // recorded as new changes and the history would grow while going back.
    m_adapter.RecordHistory = false;
    try {
        // Only the element concerned is read back from a record.
        UndoStep step;
        history.StepBack(nullptr, step);
        // StepBack has already moved the position, so the undone change is one record further:
        // going from 5 to 4, it is record 5. The state before the change is record 4.
        const TMemento& handed = history.Record(history.HistoryPosition() + 1);
        const bool here = step.chapter == m_adapter.CurrentChapter() && step.pageIndex == m_adapter.CurrentPage();
        Tpage* page = recordedPage(step, handed);
        // Ends in the log message below. The position has moved by then, so the next undo goes on
        // with the step before this one.
        if (!page)
            throw LeaflineError(QStringLiteral("the page of this step is no longer in the book"));
        switch (step.kind) {
        case UndoKind::Action: {
            // The element before the change with its action's side values then.
            const std::unique_ptr<TBaseElem> stored =
                history.Record(history.HistoryPosition()).CopyElement(step.element);
            // The side values come from the history's texts and not from the element's record, so
            // they are put in before the element is restored and copied to the page's element
            // after it.
            if (stored)
                RestoreActionSides(*stored, ActionSideTextBefore(history, step));
            if (restoreElement(step, stored.get(), false))
                CopyActionSides(*stored, *page->Element(step.element));
            break;
        }
        case UndoKind::Modify:
        case UndoKind::ModifyData: {
            const TMemento& before = history.Record(history.HistoryPosition());
            const std::unique_ptr<TBaseElem> stored = before.CopyElement(step.element);
            const QString older = step.kind == UndoKind::ModifyData ? dataBefore(history, step) : before.Step().data;
            // The file is written before the element is restored, because restoring may make the
            // movie read it again.
            writeElementData(stored.get(), older);
            restoreElement(step, stored.get(), !older.isEmpty() && step.kind == UndoKind::ModifyData);
            break;
        }
        case UndoKind::Move:
            if (here) {
                // The recorded move is run backwards: an element moved from 2 to 5 goes from 5 to
                // 2.
                m_adapter.MoveElement(step.extra, step.element);
                refreshOutline(step.element);
            } else {
                page->MoveItem(step.extra, step.element);
                m_currentPageNo = LinearPageNumber(*m_book, {step.chapter, step.pageIndex});
                LoadPage(step.chapter, step.pageIndex, step.element, true);
                refreshOutline(step.element);
            }
            break;
        case UndoKind::Delete: {
            // The deleted element is read from the record of the deletion itself and goes back to
            // its old index. Without a copy in it the step changes nothing.
            const std::unique_ptr<TBaseElem> stored = handed.CopyElement(step.element);
            if (!stored)
                break;
            if (here) {
                m_adapter.ReinsertElement(*stored, step.element);
                refreshOutline(step.element);
            } else {
                TEditorAdapter::ReinsertElementQuiet(*page, *stored, step.element);
                m_currentPageNo = LinearPageNumber(*m_book, {step.chapter, step.pageIndex});
                LoadPage(step.chapter, step.pageIndex, step.element, true);
                refreshOutline(step.element);
            }
            break;
        }
        case UndoKind::PageProps: { // the page panel's change: the page as it was, loaded again
            // Read into a fresh page: attributes at their defaults are not written in a record.
            Tpage stored;
            stored.bgcolor = kOmittedPageColor;
            history.Record(history.HistoryPosition()).CopyPageTo(stored);
            page->AssignContent(stored);
            LoadPage(step.chapter, step.pageIndex, 0, true);
            break;
        }
        case UndoKind::Add:
            if (here) {
                // Undoing an insertion removes the element again. The Insert sheet is shown
                // because the element's own sheet has lost its subject.
                if (m_adapter.DeleteElement(step.element))
                    ShowTab(Sheet::Insert);
                refreshOutline(-1);
            } else {
                page->DeleteItem(step.element);
                m_currentPageNo = LinearPageNumber(*m_book, {step.chapter, step.pageIndex});
                LoadPage(step.chapter, step.pageIndex, -1, true);
                refreshOutline(-1);
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        LogMessage(QStringLiteral("[Page editor]: undo: ") + QString::fromLocal8Bit(e.what()));
    }
    // If the step has started to load a page, the buttons stay off and xmlComplete sets them when
    // the page is ready.
    if (!m_loading) {
        m_undo->setEnabled(history.CanUndo());
        m_redo->setEnabled(history.CanRedo());
    }
    // Reached after a failed step too, since the exceptions are caught above. If it stayed false,
    // later edits could not be undone.
    m_adapter.RecordHistory = true;
}

// Runs the next recorded change again. The cases mirror those of Undo, but the state wanted is the
// one after the change, so the element is read from the step's own record.
void TPageEditorfrm::Redo()
{
    TCareTaker& history = m_adapter.History();
    if (m_loading || !history.CanRedo())
        return;
    m_adapter.RecordHistory = false;
    try {
        UndoStep step;
        history.StepForward(nullptr, step);
        // StepForward leaves the position on the record of the change itself, so no 1 is added
        // here.
        const TMemento& handed = history.Record(history.HistoryPosition());
        const bool here = step.chapter == m_adapter.CurrentChapter() && step.pageIndex == m_adapter.CurrentPage();
        Tpage* page = recordedPage(step, handed);
        if (!page)
            throw LeaflineError(QStringLiteral("the page of this step is no longer in the book"));
        switch (step.kind) {
        case UndoKind::Action: {
            const std::unique_ptr<TBaseElem> stored = handed.CopyElement(step.element);
            if (stored)
                RestoreActionSides(*stored, step.data);
            if (restoreElement(step, stored.get(), false))
                CopyActionSides(*stored, *page->Element(step.element));
            break;
        }
        case UndoKind::Modify:
        case UndoKind::ModifyData: {
            const std::unique_ptr<TBaseElem> stored = handed.CopyElement(step.element);
            // As in Undo, the file has to be in place before the element is restored and its data
            // read again.
            writeElementData(stored.get(), step.data);
            restoreElement(step, stored.get(), !step.data.isEmpty() && step.kind == UndoKind::ModifyData);
            break;
        }
        case UndoKind::Move:
            if (here) {
                // A move is repeated in its recorded direction, from element to extra, and the
                // outline marks the element at its new index.
                m_adapter.MoveElement(step.element, step.extra);
            } else {
                page->MoveItem(step.element, step.extra);
                m_currentPageNo = LinearPageNumber(*m_book, {step.chapter, step.pageIndex});
                LoadPage(step.chapter, step.pageIndex, step.extra, true);
            }
            refreshOutline(step.extra);
            break;
        case UndoKind::Delete:
            if (here) {
                m_adapter.DeleteElement(step.element);
            } else {
                page->DeleteItem(step.element);
                m_currentPageNo = LinearPageNumber(*m_book, {step.chapter, step.pageIndex});
                LoadPage(step.chapter, step.pageIndex, -1, true);
            }
            refreshOutline(-1);
            ShowTab(Sheet::Insert);
            break;
        case UndoKind::PageProps: {
            Tpage stored;
            stored.bgcolor = kOmittedPageColor;
            handed.CopyPageTo(stored);
            page->AssignContent(stored);
            LoadPage(step.chapter, step.pageIndex, 0, true);
            break;
        }
        case UndoKind::Add: {
            // The added element is rebuilt from the record and goes back to the index it had when
            // it was first added.
            const std::unique_ptr<TBaseElem> stored = handed.CopyElement(step.element);
            if (!stored)
                break;
            if (here) {
                m_adapter.ReinsertElement(*stored, step.element);
            } else {
                TEditorAdapter::ReinsertElementQuiet(*page, *stored, step.element);
                m_currentPageNo = LinearPageNumber(*m_book, {step.chapter, step.pageIndex});
                LoadPage(step.chapter, step.pageIndex, step.element, true);
            }
            refreshOutline(step.element);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        LogMessage(QStringLiteral("[Page editor]: redo: ") + QString::fromLocal8Bit(e.what()));
    }
    if (!m_loading) {
        m_undo->setEnabled(history.CanUndo());
        m_redo->setEnabled(history.CanRedo());
    }
    m_adapter.RecordHistory = true;
}

// ---- the action dialog ---------------------------------------------------------------------

void TPageEditorfrm::EditAction(int index)
{
    Tpage* page = loadedPage();
    // The cast gives null for an element that cannot carry an action, and the dialog does not open
    // then. It stays closed during loading as well.
    const auto* element =
        page && index >= 1 && index < page->Count() ? dynamic_cast<const TActionElem*>(page->Element(index)) : nullptr;
    if (!element || m_loading)
        return;
    QDir().mkpath(EditorDataDir());
    OpenActionDialog(this, &m_config, EditorDataDir(), *element->action, *element->effmenter,
                     [this, index](const Taction& action, const Teffmenter& effect) {
                         try {
                             // The change is stored through the adapter when the dialog delivers
                             // it. An error is shown to the user here and does not pass into the
                             // dialog's code.
                             StoreActionChange(m_adapter, index, action, effect, EditorDataDir());
                         } catch (const LeaflineError& e) {
                             EditorWarning(this, e.message());
                         }
                     });
    ShowElementPanel(index);
}

void TPageEditorfrm::closeEvent(QCloseEvent* event)
{
    DisarmTools();
    // The history and the side values belong to this session and are dropped with it, so steps
    // cannot be undone after the editor has been closed.
    m_adapter.History().ClearHistory();
    ForgetAllSideValues();
    m_movie->OnFlashCall = nullptr;
    try {
        // Without a file name there is no configuration to write to, so saving is left out.
        if (!m_config.fileName().isEmpty())
            m_config.Save();
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Page editor]: ") + e.message());
    }
    TBaseForm::closeEvent(event);
    // Ends the dialog as accepted, whichever button closed it, because the changes are already in
    // the book.
    accept();
}

// ---- style lists -----------------------------------------------------------------------

namespace {

// The drop-down buttons of the "Insert" sheet: the list each opens, beside which tool.
struct StyleButtonInfo {
    StyleFamily family;
    InsertTool tool;
    const char* name;
    const char* hint;
};
// The lists for video skins, sound skins and image masks have no row here. They have no button on
// this sheet and arm no tool.
const StyleButtonInfo kStyleButtons[] = {
    {StyleFamily::DynamicText, InsertTool::DynamicText, "rbt_drop_dytxt", "Set dynamic text style"},
    {StyleFamily::Bubbles, InsertTool::Bubbles, "rbt_drop_butxt", "Set bubble style"},
    {StyleFamily::ImageLibrary, InsertTool::Image, "rbt_drop_image", "Image library"},
    {StyleFamily::Gallery, InsertTool::Gallery, "rbt_drop_gallery", "Set gallery style"},
    {StyleFamily::SwfLibrary, InsertTool::Swf, "rbt_drop_swf", "SWF library"},
    {StyleFamily::Shapes, InsertTool::Shape, "rbt_drop_shape", "Set shape style"},
};

// The insert tool a list arms from the "Insert" sheet (none for the lists that only restyle).
std::optional<InsertTool> toolOfFamily(StyleFamily family)
{
    for (const StyleButtonInfo& info : kStyleButtons) {
        if (info.family == family)
            return info.tool;
    }
    return std::nullopt;
}

// The element sheet on which a list restyles the selected element.
TPageEditorfrm::Sheet sheetOfFamily(StyleFamily family)
{
    using Sheet = TPageEditorfrm::Sheet;
    // The image and SWF libraries fall to the default. StyleChosen leaves the Insert sheet out
    // when restyling, so a choice from them does not change a selected element.
    switch (family) {
    case StyleFamily::Bubbles:
        return Sheet::Bubbles;
    case StyleFamily::Shapes:
        return Sheet::Shape;
    case StyleFamily::DynamicText:
        return Sheet::DynamicText;
    case StyleFamily::Gallery:
        return Sheet::Gallery;
    case StyleFamily::VideoSkin:
        return Sheet::Video;
    case StyleFamily::SoundSkin:
        return Sheet::Sound;
    case StyleFamily::ImageMask:
        return Sheet::Image;
    default:
        return Sheet::Insert;
    }
}

} // namespace

// Puts a drop-down button beside each tool that has a list of styles. The place is worked out from
// the tool's enum value, as the tool's own place is from its table position.
void TPageEditorfrm::addStyleButtons(QWidget* sheet, QGridLayout* grid)
{
    for (const StyleButtonInfo& info : kStyleButtons) {
        auto* button = new QToolButton(sheet);
        button->setObjectName(QString::fromLatin1(info.name));
        button->setArrowType(Qt::DownArrow);
        button->setToolTip(QString::fromLatin1(info.hint));
        button->setAccessibleName(button->toolTip());
        button->setFixedWidth(20);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        const int i = int(info.tool);
        // One column to the right of the tool: for tool 3, which stands at row 1, column 2, the
        // button goes to column 3.
        grid->addWidget(button, i / 2, (i % 2) * 2 + 1);
        const StyleFamily family = info.family;
        connect(button, &QToolButton::clicked, this, [this, button, family] {
            DisarmTools();
            if (TStyleListFrm* list = StyleList(family))
                list->Toggle(button, QString());
        });
    }
}

void TPageEditorfrm::buildStyleLists()
{
    // The hints were translated with the window; the accessible names follow them.
    for (const StyleButtonInfo& info : kStyleButtons) {
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(info.name)))
            button->setAccessibleName(button->toolTip());
    }
    QList<StyleGroup> groups[StyleFamilyCount];
    for (int f = 0; f < StyleFamilyCount; ++f) {
        // The list writes its choice into m_styles through this pointer and reports it to
        // StyleChosen. The window is its parent and deletes it.
        auto* list = new TStyleListFrm(
            StyleFamily(f), paths::AppDir(), &m_styles, [this](StyleFamily family) { StyleChosen(family); }, this);
        m_styleLists[size_t(f)] = list;
        groups[f] = list->Groups();
    }
    // Assigned when all lists have delivered their groups. The object is overwritten in place, so
    // the pointers given to the lists stay valid.
    m_styles = PresetStyleSelections(groups);
}

// A chosen style either arms the tool for a new element or restyles the selected one, depending on
// the open sheet. A bubble style arms the tool on the Insert sheet, restyles on the Bubbles sheet
// and does nothing more on the Image sheet.
void TPageEditorfrm::StyleChosen(StyleFamily family)
{
    const Sheet active = ActiveSheet();
    const std::optional<InsertTool> tool = toolOfFamily(family);
    // The gallery list restyles on the "Gallery" sheet and arms its tool anywhere else.
    const bool arm = family == StyleFamily::Gallery ? active != Sheet::Gallery : active == Sheet::Insert;
    if (arm) {
        // ClickTool works as a toggle, so a tool that is already armed is left alone; a second
        // click would disarm it.
        if (tool && !(ArmedTool() && *ArmedTool() == *tool))
            ClickTool(*tool);
        return;
    }
    if (sheetOfFamily(family) == active && active != Sheet::Insert)
        restyleSelected(family);
}

void TPageEditorfrm::restyleSelected(StyleFamily family)
{
    Tpage* page = loadedPage();
    const int index = m_selectedIndex;
    if (!page || index < 1 || index >= page->Count())
        return;
    TBaseElem& element = *page->Element(index);
    QString playlist;
    if (family == StyleFamily::SoundSkin) {
        if (const auto* music = dynamic_cast<const Tsnds*>(&element))
            playlist = paths::resolveStored(m_bookFolder, music->src());
    }
    const QString style = m_styles.of(family);
    Tpage before;
    // Page, element XML and playlist text are all taken before the style is applied. They are
    // needed both to tell whether something changed and to record the state before.
    before.AssignContent(*page);
    const QString old = TEditorAdapter::ElementXml(element);
    // A music list's skin is written into its playlist: its text before and after goes into
    // the undo record, so that undo puts the old skin back into the file.
    const QString oldPlaylist = playlist.isEmpty() ? QString() : PlaylistText(playlist);
    // The panel's values are applied with the style, as its own change would.
    if (m_panels) {
        if (TPropertyPanel* panel = m_panels->PanelFor(element))
            panel->ApplyTo(element);
    }
    const bool styled = ApplyElementStyle(element, family, style, playlist);
    // A mask is used for one choice and then forgotten, so it does not reach a later element.
    if (family == StyleFamily::ImageMask)
        m_styles.ImageMask.clear();
    const QString newPlaylist = playlist.isEmpty() ? QString() : PlaylistText(playlist);
    const bool playlistChanged = newPlaylist != oldPlaylist;
    const bool reload = family == StyleFamily::Gallery || family == StyleFamily::SoundSkin;
    // A step is recorded when the element's XML or the playlist has changed. Gallery and sound
    // skins also count when the style was applied but neither text differs, because the movie has
    // to load their data again.
    if (TEditorAdapter::ElementXml(element) != old || playlistChanged || (styled && reload)) {
        m_adapter.EnsureBaseSnapshot(before, playlistChanged ? oldPlaylist : QString());
        m_adapter.ModifyElement(index, reload, playlistChanged ? newPlaylist : QString(),
                                playlistChanged ? oldPlaylist : QString());
    }
    // Loads the property panel again, so it shows the values the style has set.
    ShowElementPanel(index);
}

} // namespace leafline
