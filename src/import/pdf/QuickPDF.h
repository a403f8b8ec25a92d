#pragma once
// The driver of the converter programs for one PDF: page count and sizes, page conversion
// to SWF, page text, the outline, and the rendering of page SWFs into PNG pictures.
//
// One object per thread. Every operation is synchronous and runs at most three converter
// processes one after the other; a stop of the owner's StopToken kills the running converter
// and makes the operation fail.
#include "foundation/AppConfig.h"
#include "foundation/Worker.h"
#include "import/pdf/PdfPageService.h"
#include "import/pdf/RunAndCapture.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace leafline {

// Outcome of an information run.
enum InfoResult : int {
    InfoRefused = 0, // password refused, no file name, pdfinfo missing (or the run was stopped)
    InfoOk = 1,
    InfoBadFile = 255, // not a PDF, or a damaged one
};

enum SwfMode : int {
    SwfModePlain = 0,
    SwfModePoly2Bitmap = 1,
    SwfModeBitmap = 2,
};

class TQuickPDF {
public:
    explicit TQuickPDF(const StopToken& stop = StopToken());

    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    void SetPassword(const QString& password) { m_password = password; }
    const QString& FileName() const { return m_fileName; }
    const QString& Password() const { return m_password; }
    int PageCount() const { return m_pageCount; }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    const QStringList& PageSizes() const { return m_pageSizes; }

    // Sets FileName and reads its information with the stored password.
    bool Open(const QString& fileName);
    InfoResult ReadInfo(const QString& password);
    InfoResult ReadPageSizes(const QString& password);
    // True when the text file was written.
    bool ExtractPageText(const QString& textFile, int page);
    // True when the SWF file exists afterwards; falls back to the other raster modes.
    bool ConvertPageToSwf(const QString& swfFile, int page, int quality, bool internalLinks, SwfMode mode);
    // The PNG gets the SWF's path with the extension ".png".
    void RenderSwfToPng(const QString& swfFile);
    void RenderSwfToPngAtSwfSize(const QString& swfFile, const QString& pngFile);
    void RenderSwfToPngSized(const QString& swfFile, const QString& pngFile, int width, int height);
    // False when pdftohtml is missing or the run was stopped.
    bool ExtractOutline(const QString& xmlFile);

    // Every file of an imported page in one request to the page converter (pdfpages), which
    // keeps the document open for further pages until ClosePageService; call both from the
    // same thread. False (with a reason) when it could not make them all.
    // placeholder: as PdfPageService::convert.
    bool ConvertPageFiles(const PageFileJob& job, QString* error, bool* placeholder = nullptr);
    void ClosePageService();

    // Interprets pdfinfo's output as an information run with password does (pageSizes: as
    // ReadPageSizes); ranCleanly: pdfinfo ended normally with exit code 0. Raises
    // LeaflineError for a page count or size that is present but not a number.
    InfoResult InterpretInfo(const QString& output, const QString& password, bool pageSizes, bool ranCleanly = true);

    // Longest run of one converter in seconds (0: none); config.cfg's limit unless set.
    void SetTimeLimit(int seconds) { m_timeLimit = seconds; }

    // Folder of the converter programs (AppDir unless set; for tests).
    void SetToolFolder(const QString& folder);
    QString ToolPath(const QString& program) const;

    static QString PngPathFor(const QString& swfFile);

private:
    CapturedOutput run(const QString& program, const QStringList& arguments, bool captureErrors, bool inToolFolder,
                       const QByteArray& input = QByteArray(), const QString& outputFile = QString());
    InfoResult runInfo(const QString& password, bool pageSizes);
    bool runSwfConverter(const QString& swfFile, int page, int quality, bool internalLinks, SwfMode mode);
    void renderSwf(const QString& swfFile, const QString& pngFile, int width, int height);

    StopToken m_stop;
    int m_timeLimit = Config().ConverterTimeLimit;
    QString m_toolFolder;
    QString m_fileName;
    QString m_password;
    int m_pageCount = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    QStringList m_pageSizes;
    std::unique_ptr<PdfPageService> m_pageService;
};

} // namespace leafline
