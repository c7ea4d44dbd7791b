/*
 * Sets up one QApplication, a temporary folder and the recording prompts and desktop for the whole
 * test program, through a googletest environment registered at static initialisation. The helpers
 * build on that shared state: every path helper works under the folder, so they only work between
 * the environment's SetUp and TearDown. Counters kept in function statics make each registry file,
 * store file and eBook id differ between calls. WaitFor keeps the event loop running in short
 * slices, so queued window work goes on while a test waits.
 */
#include "ShellTestSupport.h"

#include "common/TestEBook.h"

#include "core/ByteWriter.h"
#include "core/Catalog.h"
#include "shell/browser/EngineSwitches.h"
#include "shell/platform/EventWait.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fw::shell::test {

namespace {

QTemporaryDir* gFolder = nullptr;

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PrepareBrowserEngine();
        // Static because QApplication keeps the argc and argv it is given for its whole life.
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Folioweaver"));
        gFolder = new QTemporaryDir();
        // Comes after gFolder is made, because UseFreshRegistry calls TestFolder, which
        // dereferences it.
        UseFreshRegistry();
        SetPrompts(&TestPrompts());
        SetDesktop(&TestDesktop());
    }
    // Prompts and desktop are unset before the application goes. Deleting the QTemporaryDir then
    // removes the folder and every file written in it.
    void TearDown() override {
        SetPrompts(nullptr);
        SetDesktop(nullptr);
        delete app_;
        app_ = nullptr;
        delete gFolder;
        gFolder = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

// Registered during static initialisation, so googletest runs the environment's SetUp before the
// first test. googletest owns the object from here on.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

bool RecordingPrompts::PrintDialog(QWidget*, QPrinter& printer) {
    const NestedWait up;
    ++printDialogs;
    // Recorded before any answer changes the printer, so it holds what the program offered.
    printSuggestions.append(printer.docName() + " | " + printer.outputFileName());
    if (whilePrintDialog) whilePrintDialog();
    // With no answer left the dialog counts as cancelled and the printer is left as given.
    // Otherwise one answer is consumed.
    if (printAnswers.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printAnswers.takeFirst());
    return true;
}

bool RecordingPrompts::PageSetupDialog(QWidget*, QPrinter& printer) {
    ++pageSetupDialogs;
    if (!pageSetupAnswer) return false;
    pageSetupAnswer(printer);
    return true;
}

RecordingPrompts& TestPrompts() {
    static RecordingPrompts prompts;
    return prompts;
}

RecordingDesktop& TestDesktop() {
    static RecordingDesktop desktop;
    return desktop;
}

std::string TestFolder() {
    return gFolder->path().toStdString();
}

std::string UseFreshRegistry() {
    static int count = 0;
    std::string file = TestFolder() + "/registry-" + std::to_string(++count) + ".db";
    setenv("FOLIOWEAVER_REGISTRY", file.c_str(), 1);
    return file;
}

// One counter serves all stems, so names never repeat: "interface" and then "browser-options" give
// interface-1.db and browser-options-2.db. The file itself is not created.
std::string NewStoreFile(const std::string& stem) {
    static int count = 0;
    return TestFolder() + "/" + stem + "-" + std::to_string(++count) + ".db";
}

void WriteJunkStore(const std::string& file) {
    QFile junk(QString::fromStdString(file));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly)) << file;
    ASSERT_EQ(junk.write(QByteArray(4096, 'J')), 4096) << file;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // A timeout of 0 runs no loop and just reports done(). The final check also counts a condition
    // met during the last 10 ms slice.
    while (!done() && elapsed.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

void WriteTestEBook(const std::string& path, const TestEBookSpec& spec) {
    fw::test::TestEBookSpec written;
    for (const auto& file : spec.files)
        written.files.push_back({.name = file.name,
                                 .content = file.data,
                                 .coded = !file.uncompressed,
                                 .storedAsGiven = true});
    written.tail = spec.tail;
    written.options = spec.options;
    written.id = spec.id;
    written.translation = spec.translation;
    written.driver = std::string("\x7F"
                                 "ELF driver stand-in",
                                 20);
    fw::test::WriteTestEBook(path, written);
}

std::string EncodedImage(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

EBookIdBytes NextEBookId() {
    static uint8_t next = 0;
    // Bytes count up from 0x30 by index. The sixteenth byte then takes the counter, which is 1 on
    // the first call.
    EBookIdBytes id{};
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = uint8_t(0x30 + i);
    id[15] = ++next;
    return id;
}

} // namespace fw::shell::test
