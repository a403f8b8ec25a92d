#pragma once
// Base of the page editor's property panels: the element's name, position and size fields,
// the loading guard and the way a change reaches the editor window.
//
// A panel never changes the document itself. Every change event asks its owner to apply
// (the owner copies the panel's values into the selected element with ApplyTo, takes the
// undo snapshots and shows the change in the movie); while the panel is being filled from
// an element (PanelLoading) the change events send nothing.
#include "pageeditor/StyleLists.h"

#include <QWidget>

#include <functional>
#include <optional>

class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace leafline {

class TBaseElem;

class TPropertyPanel : public QWidget {
    Q_OBJECT
public:
    // The "apply" request: the panel's kind and sub-kind.
    using ApplyRequest = std::function<void(int kind, int sub)>;

    // commonRows: the name, position and size fields (every panel but the page's).
    TPropertyPanel(int kind, int sub, bool commonRows, QWidget* parent = nullptr);

    int Kind() const { return m_kind; }
    int Sub() const { return m_sub; }
    void SetApplyRequest(ApplyRequest request) { m_request = std::move(request); }
    // What the action row's button asks for: the action dialog on the selected element.
    void SetActionRequest(std::function<void()> request) { m_actionRequest = std::move(request); }
    bool PanelLoading() const { return m_loading > 0; }

    // Fills the panel from element (PanelLoading meanwhile).
    void Load(const TBaseElem& element);
    // Copies the panel's values into element.
    virtual void ApplyTo(TBaseElem& element) const;
    // Whether this panel shows element.
    virtual bool Shows(const TBaseElem& element) const = 0;
    // The panel's control for the common field named ("ed_name", "ed_left", ...).
    QWidget* CommonField(const char* name) const;

protected:
    // Enter finishes the field's input; it does not press the editor window's default button.
    void keyPressEvent(QKeyEvent* event) override;
    // The panel's own values; Load has filled the common fields already.
    virtual void loadElement(const TBaseElem& element) = 0;
    // Sends the apply request unless the panel is being filled.
    void changed();
    const ApplyRequest& requestHandler() const { return m_request; }
    // Guards a filling of the controls outside Load.
    struct Loading {
        explicit Loading(TPropertyPanel& panel) : m_panel(panel) { ++m_panel.m_loading; }
        ~Loading() { --m_panel.m_loading; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        TPropertyPanel& m_panel;
    };
    // The form the panels lay out their rows in; common rows are there already.
    QFormLayout* form() const { return m_form; }
    // A row with a caption label (named lb_<name>) as the field's buddy and accessible name.
    void addRow(const char* name, const QString& caption, QWidget* field);
    // The style row: a 32 x 32 thumbnail (img_style) beside the style's name (lb_stylename)
    // and, with a family, the button (rbt_style) that opens that family's style list under
    // it, the element's style highlighted.
    struct StyleRow {
        QLabel* thumbnail;
        QLabel* name;
        QToolButton* button = nullptr;
    };
    StyleRow addStyleRow(const char* name, const QString& caption, std::optional<StyleFamily> family = std::nullopt);
    // The row naming the element's click action (lb_actionname) with the button that opens
    // the action dialog (rbt_action).
    QLabel* addActionRow();
    // The style thumbnail (32 x 32, the style file's ".jpg") and its name fitted to label;
    // "None" without a style file.
    static void showStyle(QLabel* thumbnail, QLabel* label, const QString& styleFile);
    // A label's text shortened to its width with "...", the full text as its hint.
    static void setFittedText(QLabel* label, const QString& text);
    // The action label of the panels whose elements carry a click action.
    static void showAction(QLabel* label, int actionid);
    // Translates the panel from its own section of the language file; the accessible names
    // follow the captions. Derived panels call it at the end of their constructor.
    void finishCreation();

private:
    int m_kind;
    int m_sub;
    int m_loading = 0;
    bool m_common;
    ApplyRequest m_request;
    std::function<void()> m_actionRequest;
    QFormLayout* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QSpinBox* m_left = nullptr;
    QSpinBox* m_top = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
};

} // namespace leafline
