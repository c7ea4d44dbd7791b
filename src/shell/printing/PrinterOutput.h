#pragma once
// The pages of a finished PDF painted onto a printer, on a thread of its own, so that the
// window goes on while a long document is printed. The printer gets each page as a
// picture of the page (as the engine's own printing does), at most 300 dots per inch.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QPrinter;
class QThread;

namespace fw::shell {

// Starts printing `pdf` on `printer`, which must live until the thread returned has
// finished (whoever owns the printer waits for it before letting the printer go). `done`
// runs on the thread of `context`, with no exception on success and the fault otherwise
// (a PrintError, or the temporary folder's error); not at all when `context` is gone by
// then. The thread deletes itself when finished.
QThread* PrintPdfOnPrinter(QByteArray pdf, QPrinter* printer, QObject* context,
                           std::function<void(std::exception_ptr fault)> done);

} // namespace fw::shell
