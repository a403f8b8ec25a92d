/*
 * Lets the user arrange sound files and listen to them on a working copy of a project's playlist.
 * The entries of m_rows and the top-level items of m_list share one index, so a change of order or
 * number has to reach both. Selecting a row fits the position bar to that piece in whole seconds;
 * from then on the player's position reports move the bar, and the user's actions on the bar seek
 * the player. The playlist stays as it was until OK, when accepted() rebuilds it from the rows;
 * Cancel drops them.
 */
#include "workspace/ui/MusicForm.h"

#include "foundation/AppConfig.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "workspace/ui/MusicPlayer.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leafline {

TMusicForm::TMusicForm(TProject& project, QWidget* parent)
    : TBaseForm(parent), m_project(project), m_player(new MusicPlayer(this))
{
    setObjectName(QStringLiteral("TMusicForm"));
    setWindowTitle(QStringLiteral("Music"));
    resize(560, 360);
    setMinimumSize(560, 360);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(12, 8, 12, 8);
    m_list = new QTreeWidget(body());
    m_list->setObjectName(QStringLiteral("rlv_music"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Music File"), QStringLiteral("TimeLength")});
    // The translated captions replace the English ones only when the text splits into exactly two
    // parts, so a missing or malformed translation cannot leave a column without its heading.
    const QStringList columns = GetConstText(QStringLiteral("LANG_MUSIC_COLUMNS")).split(u',');
    if (columns.size() == 2)
        m_list->setHeaderLabels(columns);
    m_list->setColumnWidth(0, 360);
    m_list->setColumnWidth(1, 78);
    m_list->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);

    auto* bar = new QHBoxLayout;
    m_position = new QLabel(QStringLiteral("00:00:00 "), body());
    m_position->setObjectName(QStringLiteral("lb_pos"));
    m_bar = new QSlider(Qt::Horizontal, body());
    m_bar->setObjectName(QStringLiteral("ktb_bar"));
    m_bar->setEnabled(false);
    m_bar->setAccessibleName(QStringLiteral("Position"));
    m_position->setBuddy(m_bar);
    bar->addWidget(m_position);
    bar->addWidget(m_bar, 1);
    layout->addLayout(bar);

    // The list's buttons in one row, the player's in the next.
    auto* listButtons = new QHBoxLayout;
    // The lambda below captures row by reference: pointing row at the second layout further down
    // sends the later buttons there.
    QHBoxLayout* row = listButtons;
    const auto button = [&](const char* name, const char* caption, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), QLatin1String(caption), body());
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    m_add = button("rbt_add", "Add", QStyle::SP_FileDialogNewFolder);
    m_delete = button("rbt_del", "Delete", QStyle::SP_TrashIcon);
    m_up = button("rbt_up", "Up", QStyle::SP_ArrowUp);
    m_down = button("rbt_down", "Down", QStyle::SP_ArrowDown);
    auto* playerButtons = new QHBoxLayout;
    row = playerButtons;
    m_play = button("rbt_play", "Play", QStyle::SP_MediaPlay);
    m_stop = button("rbt_stop", "Stop", QStyle::SP_MediaStop);
    m_reset = button("rbt_reset", "Reset", QStyle::SP_MediaSkipBackward);
    m_volumeButton = button("rbt_vol", "Volume", QStyle::SP_MediaVolume);
    // These work on a selected row, so they wait for selectionChanged() or play() to enable them.
    for (QPushButton* b : {m_delete, m_up, m_down, m_play, m_stop, m_reset, m_volumeButton})
        b->setEnabled(false);
    listButtons->addStretch();
    playerButtons->addStretch();
    layout->addLayout(listButtons);
    layout->addLayout(playerButtons);

    m_volume = new QSlider(Qt::Vertical, body());
    m_volume->setObjectName(QStringLiteral("rtb_vol"));
    // The same scale as MusicPlayer::SetAudioVolume, where 128 is full volume.
    m_volume->setRange(0, 128);
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    m_volume->setFixedSize(28, 110);
    m_volume->hide();
    m_volume->installEventFilter(this);
    auto* audio = new QWidget(body());
    audio->setObjectName(QStringLiteral("rpnl_audio"));
    audio->setFixedSize(0, 0);

    const auto [ok, cancel] = addOkCancelRow(layout);
    // OK goes to accepted() and not straight to accept(), because the playlist has to be replaced
    // before the dialog closes.
    connect(ok, &QPushButton::clicked, this, &TMusicForm::accepted);
    connect(cancel, &QPushButton::clicked, this, &TMusicForm::reject);

    connect(m_add, &QPushButton::clicked, this, [this] {
        QFileDialog chooser(this, QString(), Config().Music,
                            QStringLiteral("Sound Files (*.mp3 *.wav *.ogg *.m4a *.aac *.flac)"));
        chooser.setObjectName(QStringLiteral("od_music"));
        chooser.setFileMode(QFileDialog::ExistingFiles);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return;
        const QStringList files = chooser.selectedFiles();
        // The folder of the first chosen file is where the chooser opens next time. It is written
        // only when the configuration has a file behind it.
        if (!Config().fileName().isEmpty())
            Config().WriteSetting(QStringLiteral("Music"), QFileInfo(files.first()).absolutePath());
        addFiles(files);
    });
    connect(m_delete, &QPushButton::clicked, this, &TMusicForm::deleteSelected);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(m_play, &QPushButton::clicked, this, &TMusicForm::play);
    connect(m_stop, &QPushButton::clicked, this, &TMusicForm::stop);
    connect(m_reset, &QPushButton::clicked, this, &TMusicForm::reset);
    connect(m_volumeButton, &QPushButton::clicked, this, &TMusicForm::toggleVolume);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TMusicForm::selectionChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { play(); });
    // The one volume slider serves all rows: a change is stored in the selected row and heard at
    // once if a piece is playing. toggleVolume() also lands here when it loads a row's value,
    // which writes the same number back.
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        const int row = selectedRow();
        if (row < 0)
            return;
        m_rows[row].volume = value;
        m_player->SetAudioVolume(value);
    });
    connect(m_bar, &QSlider::sliderPressed, this, [this] { m_sliderDragged = true; });
    // While the handle is dragged the reports leave the bar alone; the seek happens once, on
    // release.
    connect(m_bar, &QSlider::sliderReleased, this, [this] {
        m_sliderDragged = false;
        m_player->AudioSeekTo(m_bar->value());
        m_settle = 3;
    });
    // Qt sends actionTriggered before the value changes. The flag therefore marks the next
    // valueChanged as the user's, for example a click beside the handle, and tells it from the
    // setValue calls made by position reports, which must not seek.
    connect(m_bar, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && !m_sliderDragged)
            m_trackClicked = true;
    });
    connect(m_bar, &QSlider::valueChanged, this, [this](int value) {
        if (!m_trackClicked)
            return;
        m_trackClicked = false;
        m_player->AudioSeekTo(value);
        m_settle = 3;
    });
    connect(m_player, &MusicPlayer::positionChanged, this, &TMusicForm::positionReported);
    connect(m_player, &MusicPlayer::errorOccurred, this,
            [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); });

    finishCreation();
    // The project's files are added without a message box for unreadable ones; they are only
    // marked in the list. Reading each length can wait, so a long playlist delays the opening of
    // the dialog.
    for (int i = 0; i < m_project.Playlist->Count(); ++i)
        addRow(m_project.Playlist->Music(i)->src(), false);
}

// Stops the sound while the form's members still exist; the player itself is a child object and is
// deleted later by the base class.
TMusicForm::~TMusicForm() { m_player->StopAudio(); }

int TMusicForm::Execute(TProject& project, QWidget* parent)
{
    TMusicForm form(project, parent);
    const int result = form.exec();
    if (result == mrOk) {
        try {
            // An error in writing is only logged: the result stays mrOk, and the playlist in
            // memory has already been replaced.
            project.Playlist->SaveToFile(paths::workPath(paths::WorkPath::SoundsXml, true));
        } catch (const LeaflineError& e) {
            LogMessage(e.message());
        }
    }
    return result;
}

void TMusicForm::addFiles(const QStringList& files)
{
    for (const QString& file : files)
        addRow(file, true);
}

void TMusicForm::addRow(const QString& path, bool tell)
{
    Row row;
    row.path = path;
    // ReadLength runs an event loop while it waits. The item and the row are made only after it,
    // so no half-added entry exists in the meantime.
    const qint64 length = MusicPlayer::ReadLength(path);
    // A failure (-1) and a length that rounds to 0 seconds both count as unreadable; the length is
    // then kept as 0, which gives the bar an empty range.
    row.readable = length > 0;
    row.length = std::max<qint64>(0, length);
    row.end = row.start + row.length;
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, QFileInfo(path).fileName());
    item->setTextAlignment(1, Qt::AlignCenter);
    if (row.readable) {
        item->setText(1, FormatPlayTime(row.length));
    } else {
        // Kept, so that nothing the user chose is lost, but marked: it cannot be played.
        item->setText(1, QStringLiteral("--:--:--"));
        item->setForeground(0, Qt::gray);
        item->setToolTip(0, GetConstText(QStringLiteral("LANG_MUSIC_UNREADABLE")).arg(path));
        if (tell)
            QMessageBox::warning(this, windowTitle(), GetConstText(QStringLiteral("LANG_MUSIC_UNREADABLE")).arg(path));
    }
    m_rows.append(row);
}

int TMusicForm::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

void TMusicForm::enablePlayer(bool on)
{
    for (QPushButton* b : {m_play, m_reset, m_delete, m_volumeButton})
        b->setEnabled(on);
    m_bar->setEnabled(on);
}

void TMusicForm::selectionChanged()
{
    // A piece belongs to the row it was started from, so any change of selection ends it. stop()
    // already sees the new selection here.
    if (m_playing)
        stop();
    const int row = selectedRow();
    if (row < 0) {
        enablePlayer(false);
        m_up->setEnabled(false);
        m_down->setEnabled(false);
        m_lastRow = -1;
        return;
    }
    if (row != m_lastRow) {
        enablePlayer(true);
        m_bar->setValue(0);
    }
    const Row& r = m_rows[row];
    m_bar->setMaximum(static_cast<int>(r.length));
    // One step of the bar is one second: a piece with start 0 and length 185 gives the range 0 to
    // 185.
    m_bar->setRange(static_cast<int>(r.start), static_cast<int>(r.end));
    m_bar->setValue(static_cast<int>(r.start));
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row < m_rows.size() - 1);
    m_lastRow = row;
}

void TMusicForm::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Stopping comes first because stop() looks up the selected row in m_rows, which must still
    // match the list.
    stop();
    m_rows.removeAt(row);
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeTopLevelItem(row);
    if (m_rows.isEmpty()) {
        enablePlayer(false);
        m_stop->setEnabled(false);
    }
}

void TMusicForm::moveSelected(int by)
{
    const int row = selectedRow();
    const int other = row + by;
    // This also covers the ends of the list: the first row does not move up, nor the last one
    // down.
    if (row < 0 || other < 0 || other >= m_rows.size())
        return;
    // Swapping the rows matches taking and inserting the item only for steps of one. With A, B, C
    // and B moved by 1, the swap gives A, C, B; taking B leaves A, C, and inserting it at 2 gives
    // the same order.
    m_rows.swapItemsAt(row, other);
    QTreeWidgetItem* item = m_list->takeTopLevelItem(row);
    m_list->insertTopLevelItem(other, item);
    // Clearing and selecting again runs selectionChanged(), which sets the Up and Down buttons for
    // the new place and stops a playing piece.
    m_list->clearSelection();
    item->setSelected(true);
    m_list->setCurrentItem(item);
}

void TMusicForm::play()
{
    const int row = selectedRow();
    // A double click on the row that is already playing ends here and does not restart it.
    if (m_rows.isEmpty() || m_playing || row < 0)
        return;
    const Row& r = m_rows[row];
    m_player->SetStartEndTime(r.start, r.end, r.fadeIn, r.fadeOut);
    if (!r.readable || !m_player->OpenAudioFile(r.path))
        return;
    m_playing = true;
    m_player->SetAudioVolume(r.volume);
    // Opening starts at the beginning of the file, so a later start needs a seek after it.
    if (r.start != 0)
        m_player->AudioSeekTo(r.start);
    m_play->setEnabled(false);
    m_stop->setEnabled(true);
    m_settle = 0;
}

void TMusicForm::stop()
{
    if (m_rows.isEmpty() && !m_playing)
        return;
    // Cleared before the player stops, so that a position report caused by the stopping no longer
    // moves the bar.
    m_playing = false;
    m_player->StopAudio();
    const int row = selectedRow();
    m_bar->setValue(row >= 0 ? static_cast<int>(m_rows[row].start) : 0);
    m_play->setEnabled(row >= 0);
    m_stop->setEnabled(false);
}

void TMusicForm::reset()
{
    if (m_rows.isEmpty())
        return;
    stop();
    enablePlayer(selectedRow() >= 0);
    m_bar->setValue(0);
}

void TMusicForm::toggleVolume()
{
    const int row = selectedRow();
    if (m_rows.isEmpty() || row < 0)
        return;
    // The slider takes over the selected row's volume before it is shown; it may still hold that
    // of another row.
    m_volume->setValue(m_rows[row].volume);
    // Half the button's width less 14, half the slider's width of 28, centres the slider, and
    // minus its height puts it directly above the button: a button 90 wide gives an offset of 31.
    const QPoint at = m_volumeButton->mapTo(body(), QPoint(m_volumeButton->width() / 2 - 14, -m_volume->height()));
    m_volume->move(at);
    m_volume->setVisible(!m_volume->isVisible());
    if (m_volume->isVisible()) {
        m_volume->raise();
        m_volume->setFocus();
    }
}

bool TMusicForm::eventFilter(QObject* watched, QEvent* event)
{
    // The volume slider has no closing button: it goes away when the mouse leaves it.
    if (watched == m_volume && event->type() == QEvent::Leave)
        m_volume->hide();
    return TBaseForm::eventFilter(watched, event);
}

void TMusicForm::positionReported(qint64 microseconds)
{
    const qint64 seconds = microseconds / 1000000;
    m_position->setText(FormatPlayTime(seconds));
    // The label follows every report, but the bar moves only while a piece plays and the user is
    // not dragging.
    if (!m_playing || m_sliderDragged)
        return;
    // After a seek the next three reports are skipped, since they may still carry the old position
    // and would make the handle jump back.
    if (m_settle > 0) {
        --m_settle;
    } else if (m_bar->value() < m_bar->maximum()) {
        // The value is limited to the bar's range. The report that brings it to the maximum leaves
        // it there, and the next one takes the branch below.
        m_bar->setValue(static_cast<int>(seconds));
    } else {
        // The end of the piece: it starts again.
        m_player->AudioSeekTo(m_bar->minimum());
        m_bar->setValue(m_bar->minimum());
        m_settle = 3;
    }
}

void TMusicForm::accepted()
{
    stop();
    Tplaylist& playlist = *m_project.Playlist;
    playlist.ClearItems();
    for (const Row& r : m_rows) {
        Tmusic* music = playlist.AddMusic();
        // Only the path and the name go into the playlist; a volume set in the dialog lasts as
        // long as the form. "a.b.mp3" gets the name "a.b".
        music->src = r.path;
        music->name = QFileInfo(r.path).completeBaseName();
    }
    try {
        playlist.SaveToFile(paths::workPath(paths::WorkPath::SoundsXml, true));
    } catch (const LeaflineError& e) {
        LogMessage(e.message());
    }
    LogMessage(QStringLiteral("add music end"));
    accept();
}

void TMusicForm::done(int result)
{
    // Cancel can arrive here with a piece still playing; after OK, accepted() has already stopped
    // it.
    if (m_playing) {
        m_playing = false;
        m_player->StopAudio();
    }
    TBaseForm::done(result);
}

} // namespace leafline
