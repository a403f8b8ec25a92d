/*
 * Creates the property panels, puts each on its sheet and connects them to the loaded page and the
 * undo history. Load shows the selected index, where 0 means the page and higher numbers its
 * elements. A change comes back through a panel's request to Apply or applyPage, which keep a copy
 * of the old page, let the panel write its values and record a step only if the XML, or for a
 * music list the playlist, differs. The host's callbacks then refresh what is displayed.
 */
#include "pageeditor/panels/PropertyPanels.h"
#include "foundation/Errors.h"
#include "foundation/QelLog.h"
#include "model/BookProj.h"
#include "model/Playlist.h"
#include "pageeditor/EditorAdapter.h"
#include "pageeditor/panels/GalleryFrame.h"
#include "pageeditor/panels/ImagePropFrame.h"
#include "pageeditor/panels/MediaPropFrame.h"
#include "pageeditor/panels/OLMediaPropFrame.h"
#include "pageeditor/panels/PagePropFrame.h"
#include "pageeditor/panels/SWFPropFrame.h"
#include "pageeditor/panels/ShapePropFrame.h"
#include "pageeditor/panels/TxtPropFrame.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>

namespace leafline {

namespace {

// Puts panel on the sheet named sheetName, below the sheet's caption.
void place(QStackedWidget* sheets, const char* sheetName, QWidget* panel)
{
    auto* sheet = sheets->findChild<QWidget*>(QLatin1String(sheetName), Qt::FindDirectChildrenOnly);
    if (!sheet)
        return;
    // Reparenting makes the sheet the panel's owner, so it is deleted together with the sheet.
    panel->setParent(sheet);
    // Position 1 lies just below the caption; in an empty layout the minimum gives 0 instead.
    if (auto* column = qobject_cast<QBoxLayout*>(sheet->layout()))
        column->insertWidget(std::min(1, column->count()), panel);
    else
        (new QVBoxLayout(sheet))->addWidget(panel);
}

} // namespace

TPropertyPanels::TPropertyPanels(QStackedWidget* sheets, PanelHost host) : QObject(sheets), m_host(std::move(host))
{
    const std::pair<const char*, TPropertyPanel*> panels[] = {
        {"ts_txt", new TTxtPropFrame(TTxtPropFrame::Plain)},
        {"ts_dytxt", new TTxtPropFrame(TTxtPropFrame::Dynamic)},
        {"ts_bubbles", new TTxtPropFrame(TTxtPropFrame::Bubble)},
        {"ts_image", new TImagePropFrame},
        {"ts_swf", new TSWFPropFrame},
        {"ts_shape", new TShapePropFrame},
        {"ts_gallery", new TGalleryFrame},
        {"ts_video", new TMediaPropFrame(TMediaPropFrame::Video)},
        {"ts_sound", new TMediaPropFrame(TMediaPropFrame::Sound)},
        {"ts_youtube", new TOLMediaPropFrame(TOLMediaPropFrame::YouTube)},
        {"ts_vimeo", new TOLMediaPropFrame(TOLMediaPropFrame::Vimeo)},
    };
    for (const auto& [sheet, panel] : panels) {
        place(sheets, sheet, panel);
        // A plain copy of the pointer for the lambda, since C++17 does not let a lambda capture a
        // structured binding.
        TPropertyPanel* which = panel;
        panel->SetApplyRequest([this, which](int, int sub) { Apply(*which, sub); });
        panel->SetActionRequest([this] {
            // The selection is asked for at the click, not when the panel is set up, so the dialog
            // opens on the element selected then.
            if (m_host.editAction)
                m_host.editAction(m_host.selectedIndex());
        });
        m_panels.push_back(panel);
        if (auto* text = qobject_cast<TTxtPropFrame*>(panel))
            connect(text, &TTxtPropFrame::effectChosen, this,
                    [this, text](bool changed) { effectChosen(*text, changed); });
    }
    m_page = new TPagePropFrame;
    place(sheets, "ts_properties", m_page);
    m_page->SetApplyRequest([this](int, int sub) { applyPage(sub); });
}

TPropertyPanel* TPropertyPanels::PanelFor(const TBaseElem& element) const
{
    // The first panel that accepts the element wins, so the order of the table in the constructor
    // decides if two would accept it.
    for (TPropertyPanel* panel : m_panels) {
        if (panel->Shows(element))
            return panel;
    }
    return nullptr;
}

void TPropertyPanels::Load(int index)
{
    const Tpage* page = m_host.adapter->LoadedPage();
    // Index 0 is valid even on a page whose Count is 0, so it still loads the page panel. Any
    // other index out of range leaves the panels as they are.
    if (!page || index < 0 || index >= page->Count()) {
        if (page && index == 0)
            m_page->LoadPage(*page);
        return;
    }
    if (index == 0) {
        m_page->LoadPage(*page);
        return;
    }
    const TBaseElem& element = *page->Element(index);
    if (TPropertyPanel* panel = PanelFor(element))
        panel->Load(element);
}

void TPropertyPanels::Apply(TPropertyPanel& panel, int /*sub*/)
{
    TEditorAdapter& adapter = *m_host.adapter;
    Tpage* page = adapter.LoadedPage();
    const int index = m_host.selectedIndex();
    // The request does not say which element it was meant for, so the selection is looked up now.
    // An element that this panel does not show is left alone, because the fields hold values of
    // another type.
    if (!page || index < 1 || index >= page->Count() || !panel.Shows(*page->Element(index)))
        return;
    TBaseElem& element = *page->Element(index);
    // The copy and the XML have to be taken before the panel writes into the element, as they are
    // what the change is measured against and what undo goes back to.
    Tpage before;
    before.AssignContent(*page);
    const QString old = TEditorAdapter::ElementXml(element);
    // A music list's play options live in its playlist file: a change there is recorded
    // with the playlist's text before and after it.
    const auto* media = qobject_cast<TMediaPropFrame*>(&panel);
    const auto* music = dynamic_cast<const Tsnds*>(&element);
    // Read before ApplyToPlaylist runs, so that it holds the playlist's text from before the
    // change.
    const QString oldData = media && music ? PlaylistText(music->src()) : QString();
    QString newData;
    if (media && music)
        media->ApplyToPlaylist(*music, &newData);
    panel.ApplyTo(element);
    // A changed play option may leave the element's XML as it was, so a filled newData counts as a
    // change by itself.
    if (TEditorAdapter::ElementXml(element) != old || !newData.isEmpty()) {
        adapter.EnsureBaseSnapshot(before, newData.isEmpty() ? QString() : oldData);
        adapter.ModifyElement(index, false, newData, oldData);
    }
    // Runs even when nothing was recorded, so the display follows the element in either case.
    m_host.showElement(index);
}

void TPropertyPanels::effectChosen(TTxtPropFrame& panel, bool changed)
{
    // After a change the element takes the effects (one undo step); either way the editor
    // plays them on the page.
    if (changed)
        Apply(panel, 0);
    // Page and selection are read only after Apply, because its host callback runs in between; the
    // effect then starts with the values just written.
    const Tpage* page = m_host.adapter->LoadedPage();
    const int index = m_host.selectedIndex();
    if (page && index >= 1 && index < page->Count())
        m_host.adapter->StartEffect(index);
}

void TPropertyPanels::applyPage(int sub)
{
    TEditorAdapter& adapter = *m_host.adapter;
    Tpage* page = adapter.LoadedPage();
    if (!page)
        return;
    Tpage before;
    before.AssignContent(*page);
    const QString old = TEditorAdapter::PageXml(*page);
    m_page->ApplyToPage(*page);
    // Requests that change nothing, such as picking the same position again, end here without an
    // undo step or a reload.
    if (TEditorAdapter::PageXml(*page) == old)
        return;
    adapter.EnsureBaseSnapshot(before);
    if (adapter.RecordHistory)
        adapter.History().RecordChange(*page, UndoKind::PageProps, adapter.CurrentChapter(), QString(), 0, 0,
                                       adapter.CurrentPage());
    // Landscape changes the canvas: the page is loaded again. Any other change shows in
    // the movie's background colour.
    if (sub == 1 || !m_host.setBackgroundColor)
        m_host.reloadPage();
    else
        m_host.setBackgroundColor(quint32(page->bgcolor()) & 0xFFFFFF);
}

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
QString PlaylistText(const QString& path)
{
    QFile file(QDir::fromNativeSeparators(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TPropertyPanels* InstallPropertyPanels(QStackedWidget* sheets, PanelHost host)
{
    // The result is a child of sheets and is deleted with it, so the caller does not own it.
    return new TPropertyPanels(sheets, std::move(host));
}

} // namespace leafline
