// Typesets the manual's HTML source (first argument) into a PDF (second
// argument). Run through scripts/make-manual; the result is committed.

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    // Fonts and text layout in Qt need an application object, so it comes before the document.
    QGuiApplication app(argc, argv);
    // The exit status is 2 for a wrong call and 1 for a source that cannot be read.
    if (argc < 3) {
        std::fprintf(stderr, "usage: manual-pdf SOURCE.html TARGET.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Nimbus Sans"), 10));
    document.setHtml(QString::fromUtf8(source.readAll()));

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setTitle(QStringLiteral("qo/r luma vista manual"));
    writer.setCreator(QStringLiteral("qo/r luma vista"));
    // Must be set before print(), which breaks the text into pages for this layout. A4 less 20 mm
    // on each side leaves 170 × 257 mm.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    document.print(&writer);
    return 0;
}
