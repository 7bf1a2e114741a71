// Not a benchmark: holds a file's bytes on the clipboard under a MIME type, as
// another program would, until it is ended; bench/open-pings pastes from it.
//
//   clipboard_holder MIME-TYPE FILE

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: clipboard_holder MIME-TYPE FILE\n");
        return 2;
    }
    QFile file(arguments[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[2]));
        return 1;
    }
    auto contents = std::make_unique<QMimeData>();
    contents->setData(arguments[1], file.readAll());
    // The clipboard owns what it is given.
    QGuiApplication::clipboard()->setMimeData(contents.release());
    // The harness pastes only once the clipboard is ours.
    std::printf("holding\n");
    std::fflush(stdout);
    return application.exec();
}
