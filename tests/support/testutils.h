#pragma once
// Shared test helpers: fixture paths, a sandbox folder, image comparison and
// generated test images.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A file under tests/data/.
QString fixturePath(const QString& name);

// A fresh folder removed when the object goes out of scope.
class Sandbox {
public:
    Sandbox();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A sandbox that is also the user's data and cache location (XDG_DATA_HOME,
// XDG_CACHE_HOME) while it lives, so that support and hand-off folders are made
// inside it.
class XdgSandbox : public Sandbox {
public:
    XdgSandbox();
    ~XdgSandbox();
    XdgSandbox(const XdgSandbox&) = delete;
    XdgSandbox& operator=(const XdgSandbox&) = delete;

private:
    QByteArray oldData_;
    QByteArray oldCache_;
};

// An odd-sized gradient whose alpha varies along x (premultiplied working format).
QImage gradientImage(int width = 47, int height = 33);

// Largest difference of any channel of any pixel, compared in the working
// format; -1 when the sizes differ.
int maxChannelDifference(const QImage& a, const QImage& b);

} // namespace testsupport
