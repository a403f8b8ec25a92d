#pragma once
// The main window of the desktop program.
#include <QMainWindow>

namespace leafline {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // A later start of the program handed its command line over (identifier 1688).
    // The window takes no action on it beyond noting it in the log.
    void commandLineHandedOver(int identifier, const QString& text);

private:
    void buildMenus();
    void buildWelcomePage();
    void showAbout();
};

} // namespace leafline
