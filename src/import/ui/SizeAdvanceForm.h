#pragma once
// The advanced book size of the import dialog: cover size and page size apart, each from the
// size list or typed.
#include "foundation/ui/BaseForm.h"
#include "import/AdvancedSize.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace leafline {

class TSizeAdvanceForm : public TBaseForm {
    Q_OBJECT
public:
    // captions: the size list as the import dialog shows it; model: its sizes.
    TSizeAdvanceForm(const AdvancedSizeModel& model, const QStringList& captions, QWidget* parent = nullptr);

    const AdvancedSizeModel& model() const { return m_model; }

private:
    void refresh();

    AdvancedSizeModel m_model;
    QComboBox* m_cover;
    QComboBox* m_pages;
    QSpinBox* m_coverWidth;
    QSpinBox* m_coverHeight;
    QSpinBox* m_pageWidth;
    QSpinBox* m_pageHeight;
    QCheckBox* m_same;
    bool m_refreshing = false;
};

} // namespace leafline
