#include "pageeditor/panels/PropertyPanels.h"
#include "model/BookProj.h"
#include "pageeditor/EditorAdapter.h"
#include "pageeditor/panels/ImagePropFrame.h"
#include "pageeditor/panels/PagePropFrame.h"
#include "pageeditor/panels/SWFPropFrame.h"
#include "pageeditor/panels/ShapePropFrame.h"
#include "pageeditor/panels/TxtPropFrame.h"

#include <QBoxLayout>
#include <QStackedWidget>

namespace leafline {

namespace {

// Puts panel on the sheet named sheetName, below the sheet's caption.
void place(QStackedWidget* sheets, const char* sheetName, QWidget* panel)
{
    auto* sheet = sheets->findChild<QWidget*>(QLatin1String(sheetName), Qt::FindDirectChildrenOnly);
    if (!sheet)
        return;
    panel->setParent(sheet);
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
    };
    for (const auto& [sheet, panel] : panels) {
        place(sheets, sheet, panel);
        TPropertyPanel* which = panel;
        panel->SetApplyRequest([this, which](int, int sub) { Apply(*which, sub); });
        panel->SetActionRequest([this] {
            if (m_host.editAction)
                m_host.editAction(m_host.selectedIndex());
        });
        m_panels.push_back(panel);
    }
    m_page = new TPagePropFrame;
    place(sheets, "ts_properties", m_page);
    m_page->SetApplyRequest([this](int, int sub) { applyPage(sub); });
}

TPropertyPanel* TPropertyPanels::PanelFor(const TBaseElem& element) const
{
    for (TPropertyPanel* panel : m_panels) {
        if (panel->Shows(element))
            return panel;
    }
    return nullptr;
}

void TPropertyPanels::Load(int index)
{
    const Tpage* page = m_host.adapter->LoadedPage();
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
    if (!page || index < 1 || index >= page->Count() || !panel.Shows(*page->Element(index)))
        return;
    TBaseElem& element = *page->Element(index);
    Tpage before;
    before.AssignContent(*page);
    const QString old = TEditorAdapter::ElementXml(element);
    panel.ApplyTo(element);
    if (TEditorAdapter::ElementXml(element) != old) {
        adapter.EnsureBaseSnapshot(before);
        adapter.ModifyElement(index);
    }
    m_host.showElement(index);
}

void TPropertyPanels::applyPage(int /*sub*/)
{
    TEditorAdapter& adapter = *m_host.adapter;
    Tpage* page = adapter.LoadedPage();
    if (!page)
        return;
    Tpage before;
    before.AssignContent(*page);
    const QString old = TEditorAdapter::PageXml(*page);
    m_page->ApplyToPage(*page);
    if (TEditorAdapter::PageXml(*page) == old)
        return;
    adapter.EnsureBaseSnapshot(before);
    if (adapter.RecordHistory)
        adapter.History().RecordChange(*page, UndoKind::PageProps, adapter.CurrentChapter(), QString(), 0, 0,
                                       adapter.CurrentPage());
    m_host.reloadPage();
}

TPropertyPanels* InstallPropertyPanels(QStackedWidget* sheets, PanelHost host)
{
    return new TPropertyPanels(sheets, std::move(host));
}

} // namespace leafline
