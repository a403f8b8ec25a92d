#pragma once
// The advanced book size of the import dialog: a cover size and a page size, each taken
// from the size list or typed, optionally the same for both.
#include <QSize>
#include <QStringList>

namespace leafline {

class TProject;

class AdvancedSizeModel {
public:
    // sizes: the size list as the page reader gave it ("Custom" first); fromPdf: its entries
    // are PDF sizes (decimal numbers). Starts from the project's cover and page sizes.
    AdvancedSizeModel(const QStringList& sizes, bool fromPdf, const TProject& project);

    int coverIndex() const { return m_coverIndex; }
    int pageIndex() const { return m_pageIndex; }
    QSize coverSize() const { return m_cover; }
    QSize pageSize() const { return m_page; }
    bool same() const { return m_same; }
    bool coverEditable() const { return m_coverIndex == 0; }
    bool pageEditable() const { return !m_same && m_pageIndex == 0; }

    void SelectCover(int index);
    void SelectPage(int index);
    void SetCoverSize(QSize size); // only while editable
    void SetPageSize(QSize size);
    // Checking copies the cover choice to the pages.
    void SetSame(bool on);
    // OK: the project's cover size takes the cover boxes, its page size the page boxes (or
    // the cover boxes when both are the same).
    void Apply(TProject& project) const;

private:
    int entryFor(QSize size) const;
    QSize sizeOf(int index, QSize current) const;

    QStringList m_sizes;
    bool m_fromPdf;
    int m_coverIndex = 0;
    int m_pageIndex = 0;
    QSize m_cover;
    QSize m_page;
    bool m_same = false;
};

} // namespace leafline
