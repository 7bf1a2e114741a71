/*
 * Runs work on a worker thread while the calling main thread turns an event loop, then joins the
 * worker and passes on its exception.
 */
#include "platform/appkit/KeepWindowsPainted.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <exception>
#include <memory>

void runKeepingWindowsPainted(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    // An exception leaving the thread's function would end the program, so it is carried across
    // and rethrown to the caller.
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Delivered through this thread's event queue, so even work that ends before exec() starts
    // still stops the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    const bool gui = qobject_cast<QGuiApplication*>(application) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
}
