// mkhelp HELP.html OUT.pdf: typesets the help text as an A4 PDF.
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    // Laying out text needs the font system, which Qt sets up with a QGuiApplication, so this
    // object must exist before the document is typeset.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: mkhelp HELP.html OUT.pdf\n", stderr);
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkhelp: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QTextDocument document;
    // The bytes are decoded as UTF-8 here, whatever character set the HTML itself declares.
    document.setHtml(QString::fromUtf8(source.readAll()));
    QPdfWriter writer(args[2]);
    // print takes its page from the writer, so the size and margins have to be set before that
    // call.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Leafline Maker Help"));
    writer.setCreator(QStringLiteral("Leafline Maker"));
    document.print(&writer);
    if (!QFile::exists(args[2])) {
        std::fprintf(stderr, "mkhelp: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
