#pragma once
// The video format chooser of the publish dialog: a borderless pop-up below the format box
// with the formats of the current format's group as icons. Choosing one makes it the current
// format of the list and reports formatChosen.
#include <QRect>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace leafline {

class TVideoFormatList;

// Where the chooser goes for a format box at box (screen coordinates) inside workArea: below
// the box (left - 2, bottom - 3), narrowed to the work area, moved left to stay inside it, and
// above the box when it would leave the work area at the bottom.
QRect FormatChooserGeometry(const QRect& box, QSize chooser, const QRect& workArea);

class TformatFrm : public QWidget {
    Q_OBJECT
public:
    TformatFrm(TVideoFormatList& formats, QWidget* owner);
    ~TformatFrm() override;

    // Shows the chooser under box (the format box), or closes it when it is shown.
    void toggleBelow(const QWidget* box);
    // Fills the list: the current group's formats that are not skipped, the current one selected.
    void fill();
    QListWidget* list() const { return m_list; }
    // Makes the entry at row the current format, reports it and closes.
    void choose(int row);

signals:
    void formatChosen();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TVideoFormatList& m_formats;
    QListWidget* m_list;
    QList<int> m_ids; // the format id of each row
};

} // namespace leafline
