#pragma once
// Small PDFs made by the tests themselves: pages with a red box and a line of text, a
// hand-written PDF with an outline and odd page boxes, encrypted and cut-off copies.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace leafline::test {

// The red box every page of MakeBoxPdf carries, in points from the top left corner.
inline QRectF RedBoxPt() { return QRectF(50, 60, 200, 100); }
// Where every page of MakeBoxPdf shows its picture (a green raster image).
inline QRectF PicturePt() { return QRectF(300, 60, 80, 80); }

// One page per entry of sizes (points); each page has the red box, the green picture and the
// text "Page N of the test".
inline void MakeBoxPdf(const QString& path, const QList<QSizeF>& sizes)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(sizes.first(), QPageSize::Point));
    QPainter painter(&writer);
    for (int i = 0; i < sizes.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(sizes[i], QPageSize::Point));
            writer.newPage();
        }
        painter.fillRect(RedBoxPt(), Qt::red);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(QColor(0, 160, 0));
        painter.drawImage(PicturePt(), picture);
        painter.setPen(Qt::black);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        painter.drawText(QPointF(50, 220), QStringLiteral("Page %1 of the test").arg(i + 1));
    }
}

// A PDF written object by object: objects[i] is object number i + 1 (without "obj"/"endobj").
inline QByteArray AssemblePdf(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\n";
    pdf += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

inline QByteArray StreamObject(const QByteArray& content)
{
    return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// A page tree that counts three pages of 300 x 400 points with a red box, but whose second
// entry names an object that is no page: Poppler finds two pages and cannot read a third.
inline QByteArray PdfWithUnreadablePage()
{
    return AssemblePdf({
        /* 1 */ "<< /Type /Catalog /Pages 2 0 R >>",
        /* 2 */ "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        /* 3 */ "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 6 0 R >>",
        /* 4 */ "null",
        /* 5 */ "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 6 0 R >>",
        /* 6 */ StreamObject("1 0 0 rg 20 20 100 50 re f"),
    });
}

// Three pages: page 1 letter size turned by 90 degrees, page 2 a media box that does not start
// at 0 0 with a smaller crop box (200 x 100 visible), page 3 letter size. The outline:
//   "Part One" -> page 1, with "Section A" -> page 2 and "Sektion Ü" -> page 3; "Part Two" -> page 3
// (through a named destination, as most PDF makers write them).
inline void MakeOutlinePdf(const QString& path)
{
    const QByteArray box = StreamObject("1 0 0 rg 20 20 100 50 re f");
    const QList<QByteArray> objects = {
        /* 1 */ "<< /Type /Catalog /Pages 2 0 R /Outlines 9 0 R /Dests << /last [5 0 R /Fit] >> >>",
        /* 2 */ "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        /* 3 */ "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate 90 /Contents 6 0 R >>",
        /* 4 */
        "<< /Type /Page /Parent 2 0 R /MediaBox [100 100 400 300] /CropBox [150 150 350 250] /Contents 7 0 R >>",
        /* 5 */ "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R >>",
        /* 6 */ box,
        /* 7 */ StreamObject("0 0 1 rg 150 150 200 100 re f"),
        /* 8 */ box,
        /* 9 */ "<< /Type /Outlines /First 10 0 R /Last 13 0 R /Count 2 >>",
        /* 10 */
        "<< /Title (Part One) /Parent 9 0 R /Next 13 0 R /First 11 0 R /Last 12 0 R /Count 2 /Dest [3 0 R /Fit] >>",
        /* 11 */ "<< /Title (Section A) /Parent 10 0 R /Next 12 0 R /Dest [4 0 R /Fit] >>",
        /* 12 */
        "<< /Title <FEFF00530065006B00740069006F006E002000DC> /Parent 10 0 R /Prev 11 0 R /Dest [5 0 R /Fit] >>",
        /* 13 */ "<< /Title (Part Two) /Parent 9 0 R /Prev 10 0 R /Dest /last >>",
    };
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(AssemblePdf(objects));
}

// qpdf's AES-256 encryption with a user and an owner password. False when qpdf failed.
inline bool EncryptPdf(const QString& source, const QString& target, const QString& userPassword,
                       const QString& ownerPassword)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, ownerPassword, QStringLiteral("256"),
                                        QStringLiteral("--"), source, target});
    return qpdf.waitForFinished(60000) && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

// The first bytes of source (a fraction of its length).
inline void TruncateCopy(const QString& source, const QString& target, double fraction)
{
    QFile in(source);
    QFile out(target);
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
        const QByteArray all = in.readAll();
        out.write(all.left(qsizetype(all.size() * fraction)));
    }
}

inline void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace leafline::test
