#pragma once
// The music dialog: the book's background music as a list of sound files, with a small
// player to listen to them. OK replaces the project's playlist and writes sounds.xml.
#include "foundation/ui/BaseForm.h"

#include <QList>

class QLabel;
class QPushButton;
class QSlider;
class QTreeWidget;

namespace leafline {

class MusicPlayer;
class TProject;

class TMusicForm : public TBaseForm {
    Q_OBJECT
public:
    // One row of the list: what the dialog plays of the file.
    struct Row {
        QString path;
        qint64 start = 0;
        qint64 end = 0;
        qint64 length = 0;
        int volume = 50;
        qint64 fadeIn = 3;
        qint64 fadeOut = 3;
        bool readable = true; // false: the player cannot read the file; it stays listed
    };

    TMusicForm(TProject& project, QWidget* parent = nullptr);
    ~TMusicForm() override;

    // Shows the dialog for project; on OK the project's playlist has been replaced and written
    // to the working folder's sounds.xml. Returns the dialog's result (mrOk, mrCancel).
    static int Execute(TProject& project, QWidget* parent);

    // Appends rows for the files (as the "Add" button does after its file chooser).
    void addFiles(const QStringList& files);
    const QList<Row>& rows() const { return m_rows; }
    MusicPlayer& player() const { return *m_player; }
    bool isPlaying() const { return m_playing; }

    void deleteSelected();
    void moveSelected(int by);
    void play();
    void stop();
    void reset();
    void toggleVolume();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(const QString& path, bool tell);
    void selectionChanged();
    void positionReported(qint64 microseconds);
    void enablePlayer(bool on);
    int selectedRow() const;
    void accepted();

    TProject& m_project;
    MusicPlayer* m_player;
    QList<Row> m_rows;
    QTreeWidget* m_list;
    QLabel* m_position;
    QSlider* m_bar;
    QSlider* m_volume;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_play;
    QPushButton* m_stop;
    QPushButton* m_reset;
    QPushButton* m_volumeButton;
    bool m_playing = false;
    int m_lastRow = -1;
    int m_settle = 0;
    bool m_sliderDragged = false;
    bool m_trackClicked = false;
};

} // namespace leafline
