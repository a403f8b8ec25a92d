#pragma once
// The "Template" tab of the design page: the template gallery, a group of recently used
// templates first, then one group per template category, the installation's and those of the
// template packages the user installed. Choosing a picture applies its template to the open
// book.
#include "model/TemplateXml.h"
#include "workspace/ui/DesignPanel.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

namespace leafline {

class TemplatePanel : public QWidget, public DesignPanel {
    Q_OBJECT
public:
    // refillPanels: fills every panel of the design page from the project again.
    TemplatePanel(DesignContext& context, std::function<void()> refillPanels, QWidget* parent = nullptr);

    void showProject(TProject& project) override;
    void clear() override;

    // A gallery choice: counts the use (not for the recent group), applies the template and
    // reloads the preview. False when the template was refused (files missing).
    bool choose(const QString& group, const QString& name, const QString& picture);
    // The gallery's group lists, "recent" first.
    QListWidget* groupList(const QString& group) const;
    // Builds the groups again when template packages were installed or replaced since they
    // were built (also done when the tab is shown and when a book is shown).
    void refreshGallery();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    static QString packagesSignature();
    void fillRecent();
    void selectTemplate(const QString& group, const QString& name);
    QListWidget* addGroup(const QString& group);
    void itemChosen(QListWidgetItem* item);

    DesignContext& m_context;
    std::function<void()> m_refill;
    TProject* m_project = nullptr;
    TRecents m_recents;
    QVBoxLayout* m_groupsLayout;
    std::vector<std::pair<QString, QListWidget*>> m_groups;
    QString m_packages; // the installed packages the groups were built from
};

} // namespace leafline
