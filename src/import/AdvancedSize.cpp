/*
 * Keeps a cover size and a page size, each with its chosen list entry, and writes them to the
 * project on Apply. Entry 0 stands for a typed size: choosing it leaves the size as it was and
 * makes it editable. While m_same is on, a change of the cover goes to the pages too, and changes
 * of the pages are ignored.
 */
#include "import/AdvancedSize.h"

#include "import/ImportOptions.h"
#include "model/MainProject.h"

namespace leafline {

AdvancedSizeModel::AdvancedSizeModel(const QStringList& sizes, bool fromPdf, const TProject& project)
    : m_sizes(sizes), m_fromPdf(fromPdf), m_cover(project.CoverWidth(), project.CoverHeight()),
      m_page(project.PageWidth(), project.PageHeight())
{
    m_coverIndex = entryFor(m_cover);
    m_pageIndex = entryFor(m_page);
    // Equal sizes start with the pages bound to the cover.
    m_same = m_cover == m_page;
}

int AdvancedSizeModel::entryFor(QSize size) const
{
    // A project size of 600 by 800 is looked up as 600x800; without a match it becomes entry 0, a
    // typed size.
    const QString text = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    for (int i = 0; i < m_sizes.size(); ++i)
        if (SizeEntryCaption(m_sizes[i], m_fromPdf).contains(text) || m_sizes[i].contains(text))
            return i;
    return 0;
}

QSize AdvancedSizeModel::sizeOf(int index, QSize current) const
{
    if (index <= 0 || index >= m_sizes.size())
        return current;
    const QSize entry = SizeOfEntry(m_sizes[index], m_fromPdf);
    // A side that the entry gives as 0 keeps its current value.
    return {entry.width() != 0 ? entry.width() : current.width(),
            entry.height() != 0 ? entry.height() : current.height()};
}

void AdvancedSizeModel::SelectCover(int index)
{
    if (index < 0 || index >= m_sizes.size())
        return;
    m_coverIndex = index;
    m_cover = sizeOf(index, m_cover);
    if (m_same)
        SetSame(true);
}

void AdvancedSizeModel::SelectPage(int index)
{
    if (m_same || index < 0 || index >= m_sizes.size())
        return;
    m_pageIndex = index;
    m_page = sizeOf(index, m_page);
}

void AdvancedSizeModel::SetCoverSize(QSize size)
{
    if (!coverEditable())
        return;
    m_cover = size;
    if (m_same)
        m_page = size;
}

void AdvancedSizeModel::SetPageSize(QSize size)
{
    if (pageEditable())
        m_page = size;
}

void AdvancedSizeModel::SetSame(bool on)
{
    m_same = on;
    if (on) {
        m_pageIndex = m_coverIndex;
        m_page = m_cover;
    }
}

void AdvancedSizeModel::Apply(TProject& project) const
{
    project.CoverWidth = m_cover.width();
    project.CoverHeight = m_cover.height();
    const QSize page = m_same ? m_cover : m_page;
    project.PageWidth = page.width();
    project.PageHeight = page.height();
}

} // namespace leafline
