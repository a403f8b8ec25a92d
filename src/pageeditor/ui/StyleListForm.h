#pragma once
// The page editor's drop-down lists of style thumbnails (bubbles, shapes, dynamic text styles,
// the gallery, video and music players, image masks, the image library and the SWF library):
// one window class, configured by its family. A list fills itself once from its folder of the
// installation folder, opens under the button that hosts it and closes when an entry is picked
// or the user clicks elsewhere; clicking its host button again closes it. A pick sets the
// family's style selection and tells the editor (unless the rules say it changes nothing).
#include "pageeditor/StyleLists.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QScrollArea;

namespace leafline {

class TStyleListFrm : public QFrame {
    Q_OBJECT
public:
    // selections: the editor's style selections (outlive the list); chosen: the editor's
    // "style chosen" message with the list's family.
    TStyleListFrm(StyleFamily family, const QString& appDir, StyleSelections* selections,
                  std::function<void(StyleFamily)> chosen, QWidget* owner);

    StyleFamily Family() const { return m_family; }
    const QList<StyleGroup>& Groups() const { return m_groups; }
    // Opens under hostButton with the value a property panel hands in (the element's style
    // with ".jpg"; empty from the "Insert" sheet); closes the list when it is open.
    void Toggle(QWidget* hostButton, const QString& current);
    bool IsOpen() const { return m_open; }
    QWidget* HostButton() const { return m_host; }
    // The entry shown as chosen (empty: none).
    QString Highlighted() const;
    // The button of an entry (for keyboard use and tests).
    QAbstractButton* EntryButton(const QString& entry) const;
    // A click on an entry.
    void Pick(const QString& entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void highlight();
    void fitAndPlace();

    StyleFamily m_family;
    QList<StyleGroup> m_groups;
    StyleSelections* m_selections;
    std::function<void(StyleFamily)> m_chosen;
    QPointer<QWidget> m_host;
    QString m_current;
    bool m_open = false;
    QScrollArea* m_scroll = nullptr;
    QList<QAbstractButton*> m_buttons;
};

// Opens (or closes) the list of family in the editor window that holds hostButton, under that
// button, with current as the value to highlight (a style file with ".jpg"). For the property
// panels. False when that window has no such list.
bool ShowStyleList(StyleFamily family, QWidget* hostButton, const QString& current);

} // namespace leafline
