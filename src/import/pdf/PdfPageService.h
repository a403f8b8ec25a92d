#pragma once
// A page converter (pdfpages) kept running for one document: it makes every file of a page
// in one go, so an import does not start a converter program for each file of each page.
//
// One object per thread; it starts the converter on the first page and must be closed by
// the thread that used it. A stop kills the converter and makes the running page fail.
#include "formats/converter/PageFileJob.h"
#include "foundation/Worker.h"

#include <QString>

#include <memory>

class QProcess;

namespace leafline {

class PdfPageService {
public:
    // program: the converter; textSettings: pdftotext's settings file; timeLimitSeconds: the
    // longest a page may take (0: no limit), after which the converter is ended.
    PdfPageService(QString program, QString pdf, QString password, QString textSettings, StopToken stop,
                   int timeLimitSeconds = 0);
    ~PdfPageService();
    PdfPageService(const PdfPageService&) = delete;
    PdfPageService& operator=(const PdfPageService&) = delete;

    // True when every file of the page was written; placeholder is set when the document's
    // data could not draw the page and its files show a white page (error says why).
    // Otherwise error says why: the page could not be made, the converter could not start
    // or does not open the document, it ended during the page (it is started again for the
    // next one), or the stop came.
    bool convert(const PageFileJob& job, QString* error, bool* placeholder = nullptr);
    // Ends the converter (it finishes nothing more).
    void close();

private:
    bool start(QString* error);
    // The converter's next answer line; empty when it ended or the stop came first.
    QByteArray readAnswer();
    void kill();

    QString m_program, m_pdf, m_password, m_textSettings;
    StopToken m_stop;
    int m_timeLimitSeconds = 0;
    bool m_timedOut = false; // the last answer did not come in time
    std::unique_ptr<QProcess> m_process;
    bool m_unusable = false; // it could not start or does not open the document: no further tries
};

} // namespace leafline
