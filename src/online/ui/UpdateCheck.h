#pragma once
// The main window's two uses of the resource list: the background fetch at start-up, which
// feeds the counter of the welcome page, and "Check For Update", which compares the list's
// version with the program's and says which is newer.
#include "online/OnlineSettings.h"

#include <QObject>
#include <memory>

class QWidget;

namespace leafline {

class TDownloadThread;

class ResourceListCheck : public QObject {
    Q_OBJECT
public:
    explicit ResourceListCheck(QObject* parent = nullptr);
    ~ResourceListCheck() override;

    // Fetches the list in the background (nothing when the settings name no address).
    void start(const OnlineSettings& settings);
    // The fetch has not ended yet: the download window then fetches the list itself.
    bool pending() const;

signals:
    // The fetch ended: show the counter with count when visible.
    void counted(bool visible, int count);

private:
    std::unique_ptr<TDownloadThread> m_thread;
    QString m_fetched;
};

// Fetches the list (waiting, with a busy cursor) and tells the user whether a newer version
// of the program is offered; without a list address it says that none is set.
void CheckForUpdate(const OnlineSettings& settings, QWidget* parent);

} // namespace leafline
