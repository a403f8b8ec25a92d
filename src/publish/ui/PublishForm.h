#pragma once
// The publish dialog: output format, folder and name, ZIP, and in batch mode the list of
// source documents. The calling flow hands what it collected to the publish worker.
#include "foundation/ui/BaseForm.h"
#include "publish/PublishRequest.h"

#include <QMap>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace leafline {

class TBatchSourceList;
class TProject;
class TVideoFormatList;
class TformatFrm;

struct PublishChoice {
    QString folder; // with a trailing separator
    QString name;
    int format = 0; // 0 HTML, 1 mobile, 2 SWF, 3 EXE, 4 APP, 5 screen saver
    bool mobileSupport = true;
    bool compress = false;
    // Zoom pictures at twice the size of the pages' pictures (formats other than mobile).
    bool zoomQuality = false;
    bool upload = false;
    bool deleteAfterUpload = false;
    // Batch mode: one row per source: the file that is imported (an Office document's
    // converted PDF), its page range and its password.
    QStringList files, ranges, passwords;
    // Video mode: the chosen format and the resolution text ("640x480" or "Keep original").
    int videoFormatId = 0;
    QString resolution;
};

// name, name1, name2 … : the first that does not exist in folder.
QString UniqueOutputName(const QString& folder, const QString& name);

// The project a batch publication fills: the open project's settings with an empty book, or
// a new project when none is open.
std::unique_ptr<TProject> BatchWorkingProject(const TProject* open);

class TPublishForm : public TBaseForm {
    Q_OBJECT
public:
    enum class Mode {
        Normal,
        Batch,
        Video
    };
    // The dialog for project: "Advanced" opens the project's HTML settings.
    TPublishForm(TProject& project, Mode mode, QWidget* parent = nullptr);
    // Without a project "Advanced" only signals advancedRequested.
    explicit TPublishForm(Mode mode, QWidget* parent = nullptr);

    PublishChoice choice() const;
    // What the publish worker is given for the choice (in batch mode with the source lists).
    PublishRequest request() const;
    void chooseFormat(int format);
    // Batch mode: adds source files as "Add" does (see TBatchSourceList::addFiles).
    void addSource(const QString& file);
    void addSources(const QStringList& files);
    // The batch source list (nullptr outside batch mode).
    TBatchSourceList* sources() const { return m_sources; }
    void setFolder(const QString& folder);
    void setName(const QString& name);
    // "Advanced": the HTML settings of the project.
    void showAdvanced();
    void accept() override;
    void reject() override;
    ~TPublishForm() override;

    // Video mode: the format list, the chooser, the format box and the resolution box.
    TVideoFormatList* videoFormats() const { return m_videoFormats.get(); }
    TformatFrm* formatChooser() const { return m_chooser; }
    QLineEdit* formatBox() const { return m_formatBox; }
    QComboBox* resolutionBox() const { return m_resolution; }
    // Why Format.dat could not be read (empty when it could).
    QString formatListError() const { return m_formatError; }
    // A format was chosen: its name in the format box (so that the box reports a change even
    // for the same format), and its resolutions in the resolution box.
    void formatChosen();

    // The vendor's pages the help links open: the format advice ("Which format is suitable
    // for me?" and the "?" button) and video publishing (the tip). A link without an address
    // is disabled.
    void setHelpPages(const QString& formatAdvice, const QString& videoPublishing);

signals:
    // "Advanced" of a dialog without a project: the caller shows the HTML settings.
    void advancedRequested();

private:
    void build();
    QWidget* buildFormatGroup();
    QWidget* buildOutputGroup();
    QWidget* buildVideoGroup();
    void fillResolutions();
    void showEvent(QShowEvent* event) override;

    TProject* m_project = nullptr;
    Mode m_mode;
    int m_format = 0;
    QMap<int, QRadioButton*> m_formats; // by format code
    QCheckBox* m_support;
    QCheckBox* m_zoomQuality;
    QPushButton* m_advanced;
    QLineEdit* m_path;
    QLineEdit* m_name;
    QCheckBox* m_compress;
    QCheckBox* m_upload;
    QCheckBox* m_delete;
    TBatchSourceList* m_sources = nullptr;
    std::unique_ptr<TVideoFormatList> m_videoFormats;
    TformatFrm* m_chooser = nullptr;
    QLineEdit* m_formatBox = nullptr;
    QComboBox* m_resolution = nullptr;
    QString m_formatError;
    bool m_formatErrorShown = false;
    QPushButton* m_formatLink;
    QPushButton* m_help;
    QPushButton* m_videoTip;
    QString m_formatPage;
    QString m_videoPage;
};

} // namespace leafline
