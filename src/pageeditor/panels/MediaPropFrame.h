#pragma once
// The property panel of videos (mode 0, sheet "Video") and music lists (mode 1, sheet
// "Sound"). A video keeps its play options in the element; a music list keeps them in its
// playlist file (the file its src names), which the panel reads on load and the editor
// writes through ApplyToPlaylist.
#include "pageeditor/panels/PropertyPanel.h"

class QCheckBox;

namespace leafline {

class Tsnds;

class TMediaPropFrame : public TPropertyPanel {
    Q_OBJECT
public:
    enum Mode {
        Video = 0,
        Sound = 1,
    };
    explicit TMediaPropFrame(Mode mode, QWidget* parent = nullptr);

    Mode MediaMode() const { return m_mode; }
    bool Shows(const TBaseElem& element) const override;
    void ApplyTo(TBaseElem& element) const override;
    // Sound mode: when the panel's play options differ from those of music's playlist, the
    // playlist takes them and is saved; data is then the playlist's new XML text (for the
    // undo history). False when nothing changed (or the playlist cannot be written, logged).
    bool ApplyToPlaylist(const Tsnds& music, QString* data) const;
    // The skin of the loaded element for the style list (video: srcorg, else the first
    // video skin named "none"; music list: srcorg, else the playlist's skin).
    QString CurrentStyle() const { return m_current; }

    // The first video skin of the installation folder whose file name contains "none".
    static QString NoneVideoSkin();

protected:
    void loadElement(const TBaseElem& element) override;

private:
    void showMode();
    // Sound mode: the loop choice of the two exclusive boxes (1 playlist, 2 single, 0 none).
    int loopMode() const;

    Mode m_mode;
    QString m_current;
    QCheckBox* m_onlyWhenActive = nullptr;
    QCheckBox* m_fromLastStop = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_kar = nullptr;
    QCheckBox* m_random = nullptr;
    QCheckBox* m_loopList = nullptr;
    QCheckBox* m_singleLoop = nullptr;
    QLabel* m_styleThumb = nullptr;
    QLabel* m_style = nullptr;
};

} // namespace leafline
