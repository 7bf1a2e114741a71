#include <QApplication>
#include <QImageReader>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qor"));
    QApplication::setApplicationName(QStringLiteral("com.qor.lumavista"));
    QApplication::setApplicationDisplayName(QStringLiteral("qo/r luma vista"));
    // 100-megapixel photos and 12000 x 12000 pages must open.
    QImageReader::setAllocationLimit(2048);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Untitled"));
    window.resize(900, 650);
    window.show();
    return app.exec();
}
