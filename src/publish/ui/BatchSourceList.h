#pragma once
// The source documents of a batch publication: one row per document with its page range
// and password. Office documents become PDF files when they are added; a PDF that does not
// open asks for its password.
#include "import/OfficeConverter.h"

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <optional>

class QTreeWidget;

namespace leafline {

class RangeDelegate;

class TBatchSourceList : public QGroupBox {
    Q_OBJECT
public:
    // Asks for the password of file; nothing when the user cancels.
    using PasswordPrompt = std::function<std::optional<QString>(const QString& file)>;
    // Turns an Office document into a PDF file; true when the PDF was written.
    using OfficeConverter =
        std::function<bool(const QString& source, const QString& target, const OfficeConversionOptions& options)>;
    // Reports whether file opens as a PDF with password.
    using PdfCheck = std::function<bool(const QString& file, const QString& password)>;

    explicit TBatchSourceList(QWidget* parent = nullptr);

    // The file filter of "Add" (Qt's form of the support, picture, SWF and Office filters).
    static QString fileFilter();
    static bool isOfficeDocument(const QString& file);

    // Adds the chosen files in order: files that do not exist are skipped, Office documents
    // are converted first (a cancelled or failed conversion skips the rest), PDF files that do
    // not open ask for their password (no answer skips the rest).
    void addFiles(const QStringList& chosen);
    // Removes the selected rows.
    void deleteSelected();
    // Puts the in-place editor over the page range of row.
    void editRange(int row);

    int count() const;
    QString chosenFile(int row) const;   // the file the user chose
    QString importedFile(int row) const; // what is imported: the converted PDF or the chosen file
    QString range(int row) const;
    QString password(int row) const;
    QStringList importedFiles() const;
    QStringList ranges() const;
    QStringList passwords() const;
    QTreeWidget* view() const { return m_view; }

    void setPasswordPrompt(PasswordPrompt prompt) { m_prompt = std::move(prompt); }
    void setOfficeConverter(OfficeConverter converter) { m_converter = std::move(converter); }
    void setPdfCheck(PdfCheck check) { m_pdfCheck = std::move(check); }

private:
    enum class Added {
        Yes,
        Skipped,
        StopAll
    };
    Added addOne(const QString& file, int position);
    // The Office conversion under the progress window; empty when it failed or was cancelled.
    QString convertOffice(const QString& file, int position);
    void commitEditor();
    void renumber();

    QTreeWidget* m_view;
    RangeDelegate* m_rangeDelegate;
    PasswordPrompt m_prompt;
    OfficeConverter m_converter;
    PdfCheck m_pdfCheck;
};

} // namespace leafline
