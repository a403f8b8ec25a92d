/*
 * Lets the user page through a list of preloader names, playing the movie of each, and hands back
 * the chosen index. Execute runs the form modally; the buttons go through step, which moves
 * m_index, and showCurrent then brings buttons and movie in line with it.
 */
#include "workspace/ui/PreloaderForm.h"

#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

// The index is clamped into the list; 7 with three names becomes 2. With no names it becomes 0,
// which is not a valid entry, so showCurrent checks again before it reads m_names.
TPreloaderForm::TPreloaderForm(const QStringList& names, int index, QWidget* parent)
    : TBaseForm(parent), m_names(names), m_index(std::clamp(index, 0, std::max(0, int(names.size()) - 1)))
{
    setObjectName(QStringLiteral("TPreloaderForm"));
    setWindowTitle(QStringLiteral("Preloader"));
    resize(653, 493);
    setMinimumSize(653, 493);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 8, 16, 12);
    m_view = new WebMovieHost(body());
    m_view->setObjectName(QStringLiteral("swf_preloader"));
    m_view->setFixedSize(596, 396);
    layout->addWidget(m_view, 1, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("Previous"), body());
    m_previous->setObjectName(QStringLiteral("rbt_previous"));
    m_next = new QPushButton(QStringLiteral("Next"), body());
    m_next->setObjectName(QStringLiteral("rbt_next"));
    auto* ok = new QPushButton(QStringLiteral("OK"), body());
    ok->setObjectName(QStringLiteral("rbt_ok"));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(m_previous, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { step(1); });
    connect(ok, &QPushButton::clicked, this, &TPreloaderForm::accept);
    finishCreation();
    showCurrent();
}

// Folder and last extension of the name are dropped: "a/blue.v2.png" gives "blue.v2.swf". AppDir
// has to end with a separator, as none is added here.
QString TPreloaderForm::MovieOf(const QString& name)
{
    return paths::AppDir() + QStringLiteral("preloader/") + QFileInfo(name).completeBaseName() + QStringLiteral(".swf");
}

// Steps past either end are ignored, not wrapped, also for callers other than the buttons.
void TPreloaderForm::step(int by)
{
    const int next = m_index + by;
    if (next < 0 || next >= m_names.size())
        return;
    m_index = next;
    showCurrent();
}

void TPreloaderForm::showCurrent()
{
    // Set before the early return, so an empty list leaves both buttons disabled.
    m_next->setEnabled(m_index < m_names.size() - 1);
    m_previous->setEnabled(m_index > 0);
    if (m_index >= m_names.size())
        return;
    // A preloader without its movie leaves the view as it was.
    const QString movie = MovieOf(m_names[m_index]);
    if (QFileInfo(movie).isFile())
        m_view->SetMovie(movie);
}

// Without OK the caller gets its own index back unclamped, even if it was out of range.
int TPreloaderForm::Execute(const QStringList& names, int index, QWidget* parent)
{
    TPreloaderForm form(names, index, parent);
    return form.exec() == mrOk ? form.index() : index;
}

} // namespace leafline
