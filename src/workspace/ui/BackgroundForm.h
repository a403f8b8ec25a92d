#pragma once
// The background gallery: one button per category, the category's thumbnails in a grid;
// OK (or a double-click) chooses the picture and its fill style.
#include "foundation/ui/BaseForm.h"
#include "workspace/BackgroundGallery.h"

class QButtonGroup;
class QListWidget;

namespace leafline {

class TBackgroundForm : public TBaseForm {
    Q_OBJECT
public:
    TBackgroundForm(const QString& root, const QStringList& categories, QWidget* parent = nullptr);

    // Shows the gallery below root. Returns mrOk with choice filled, mrCancel, or mrNone without
    // showing anything when the gallery has no category (a gallery that cannot be read is
    // reported to the user first).
    static int Execute(const QString& root, QWidget* parent, BackgroundChoice& choice);

    void showCategory(int index);
    QListWidget* grid() const { return m_grid; }
    // The choice of the selected thumbnail; with none selected, the first one shown.
    BackgroundChoice choice() const;

private:
    QString m_root;
    QStringList m_categories;
    QButtonGroup* m_buttons;
    QListWidget* m_grid;
};

} // namespace leafline
