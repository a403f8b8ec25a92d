#pragma once
// The publish dialog: output format, folder and name, ZIP, and in batch mode the list of
// source documents. The calling flow hands what it collected to the publish worker.
#include "foundation/ui/BaseForm.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace leafline {

struct PublishChoice {
    QString folder; // with a trailing separator
    QString name;
    int format = 0; // 0 HTML, 1 mobile, 2 SWF, 3 EXE, 4 APP, 5 screen saver
    bool mobileSupport = true;
    bool compress = false;
    bool upload = false;
    bool deleteAfterUpload = false;
    // Batch mode: one row per source.
    QStringList files, ranges, passwords;
};

// name, name1, name2 … : the first that does not exist in folder.
QString UniqueOutputName(const QString& folder, const QString& name);

class TPublishForm : public TBaseForm {
    Q_OBJECT
public:
    enum class Mode { Normal, Batch };
    TPublishForm(Mode mode, QWidget* parent = nullptr);

    PublishChoice choice() const;
    void chooseFormat(int format);
    // Batch mode: adds a source row (file, page range "all", password).
    void addSource(const QString& file, const QString& password = QString());
    void setFolder(const QString& folder);
    void setName(const QString& name);
    void accept() override;

signals:
    // "Advanced" of the HTML format: the caller shows the HTML settings.
    void advancedRequested();

private:
    QWidget* buildFormatGroup();
    QWidget* buildOutputGroup();
    QWidget* buildSourceList();

    Mode m_mode;
    int m_format = 0;
    QList<QRadioButton*> m_formats;
    QCheckBox* m_support;
    QPushButton* m_advanced;
    QLineEdit* m_path;
    QLineEdit* m_name;
    QCheckBox* m_compress;
    QCheckBox* m_upload;
    QCheckBox* m_delete;
    QTreeWidget* m_sources = nullptr;
};

} // namespace leafline
