#pragma once
// Base of the program's own dialogs: a frameless window with rounded corners, a header
// that drags it, the program's look, and its texts from the interface language.
#include <QDialog>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace leafline {

class TBaseForm : public QDialog {
    Q_OBJECT
public:
    // OK and Cancel as the dialogs report them.
    enum ModalResult {
        mrNone = 0,
        mrOk = 1,
        mrCancel = 2
    };

    explicit TBaseForm(QWidget* parent = nullptr);

    // Derived windows call this at the end of their constructor, once their controls exist:
    // translates the window and loads the optional skin pictures.
    void finishCreation();
    // Loads the skin pictures of the controls the window has. False when a picture failed.
    bool LoadSkin();
    // The header (title bar) of the dialog; controls of the top bar go into its layout.
    QWidget* header() const { return m_header; }
    QWidget* body() const { return m_body; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* closeButton() const { return m_close; }

    // The closing row of a dialog, right-aligned at the end of layout: OK ("rbt_ok", the
    // default button) and Cancel ("rbt_cancel"). The caller connects them.
    struct OkCancelButtons {
        QPushButton* ok;
        QPushButton* cancel;
    };
    OkCancelButtons addOkCancelRow(QBoxLayout* layout);

    // The program-wide style sheet of the "skinned" look.
    static QString styleSheet();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RoundCorners();

    QWidget* m_header;
    QWidget* m_body;
    QLabel* m_title;
    QPushButton* m_close;
};

} // namespace leafline
