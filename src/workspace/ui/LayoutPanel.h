#pragma once
// The "Layout" tab of the design page: the layouts the installed templates bring, as
// pictures. Choosing one makes it the book's layout and reloads the preview; the book's
// title, logo and background stay as the settings say.
#include "workspace/ui/DesignPanel.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace leafline {

class LayoutPanel : public QWidget, public DesignPanel {
    Q_OBJECT
public:
    explicit LayoutPanel(DesignContext& context, QWidget* parent = nullptr);

    void showProject(TProject& project) override;
    void clear() override;

    QListWidget* view() const { return m_view; }
    // Makes the layout file the book's layout; false when it cannot be copied.
    bool choose(const QString& layoutFile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignContext& m_context;
    TProject* m_project = nullptr;
    QListWidget* m_view;
};

} // namespace leafline
