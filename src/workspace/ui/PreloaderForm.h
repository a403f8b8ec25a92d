#pragma once
// The preloader chooser: plays the application's preloader movies one after the other with
// "Previous" and "Next"; OK takes the one shown.
#include "foundation/ui/BaseForm.h"

#include <QStringList>

class QPushButton;

namespace leafline {

class WebMovieHost;

class TPreloaderForm : public TBaseForm {
    Q_OBJECT
public:
    TPreloaderForm(const QStringList& names, int index, QWidget* parent = nullptr);

    // Shows the chooser on the preloader at index of names; returns the index shown when OK
    // was pressed, else index.
    static int Execute(const QStringList& names, int index, QWidget* parent);

    int index() const { return m_index; }
    void step(int by);
    // The movie of a preloader name: AppDir preloader/ + the name with the extension ".swf".
    static QString MovieOf(const QString& name);
    WebMovieHost* view() const { return m_view; }

private:
    void showCurrent();

    QStringList m_names;
    int m_index;
    WebMovieHost* m_view;
    QPushButton* m_previous;
    QPushButton* m_next;
};

} // namespace leafline
