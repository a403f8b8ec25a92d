/*
 * Opens a PDF in stages and reports the first stage that fails. The file is checked for
 * readability and a header before Poppler sees it, then loaded, unlocked if need be, and tested
 * for having pages. The result carries a document only together with the status Ok.
 */
#include "converters/PdfSource.h"

#include <QFile>
#include <QVariant>

namespace leafline {

namespace {

void dropPopplerMessage(const QString&, const QVariant&) { }

// A PDF header must appear within the first kilobyte.
bool hasPdfHeader(QFile& f) { return f.read(1024).contains("%PDF-"); }

} // namespace

PdfOpenResult OpenPdf(const QString& path, const QString& password)
{
    // Set before loading, because loading already reports problems; the function applies to the
    // whole process.
    Poppler::setDebugErrorFunction(dropPopplerMessage, QVariant());
    PdfOpenResult result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.status = PdfOpenStatus::Unreadable;
        return result;
    }
    if (!hasPdfHeader(f)) {
        result.status = PdfOpenStatus::NotPdf;
        return result;
    }
    f.close();

    const QByteArray utf8 = password.toUtf8();
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path, utf8, utf8);
    // A wrong password does not end up here: Poppler then returns a document that is still locked.
    if (!doc) {
        result.status = PdfOpenStatus::Damaged;
        return result;
    }
    if (doc->isLocked()) {
        const QByteArray latin1 = password.toLatin1();
        // The way back from Latin-1 must give the same password, as characters outside it are
        // replaced. Plain ASCII has equal bytes in both encodings and needs no second try.
        const bool latin1Differs = latin1 != utf8 && QString::fromLatin1(latin1) == password;
        if (latin1Differs)
            doc->unlock(latin1, latin1);
        if (doc->isLocked()) {
            result.status = PdfOpenStatus::WrongPassword;
            return result;
        }
    }
    if (doc->numPages() <= 0) {
        result.status = PdfOpenStatus::Damaged;
        return result;
    }
    result.status = PdfOpenStatus::Ok;
    result.document = std::move(doc);
    return result;
}

QString PdfOpenMessage(PdfOpenStatus status, const QString& path)
{
    switch (status) {
    case PdfOpenStatus::Ok:
        return {};
    case PdfOpenStatus::Unreadable:
        return QStringLiteral("Error: Couldn't open file '%1'").arg(path);
    case PdfOpenStatus::NotPdf:
        return QStringLiteral("Error: May not be a PDF file");
    case PdfOpenStatus::Damaged:
        return QStringLiteral("Error: PDF file is damaged");
    case PdfOpenStatus::WrongPassword:
        return QStringLiteral("Error: Incorrect password");
    }
    return {};
}

} // namespace leafline
