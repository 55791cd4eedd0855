// Where print jobs go: a PDF file through QPdfWriter, or a printer through QPrinter.
#include "foundation/win/print_qt.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace {

constexpr int kPdfResolution = 300;
constexpr qreal kPdfMarginPoints = 18;  // a quarter inch, as a laser printer leaves

QPageSize LocalePaper()
{
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(us ? QPageSize::Letter : QPageSize::A4);
}

// Hands every byte on to the file or fails for good. A file that takes only part of a
// write (a full disk) reports no error of its own, so the PDF would come out cut short.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QSaveFile& file) : file_(file) {}
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        for (qint64 done = 0; done < length;) {
            const qint64 written = failed_ ? -1 : file_.write(data + done, length - done);
            if (written <= 0) {
                failed_ = true;
                return -1;
            }
            done += written;
        }
        return length;
    }

private:
    QSaveFile& file_;
    bool failed_ = false;
};

// The file appears at its path only when the job ends well; until then it is written
// beside it, and an existing file of that name stays untouched.
class PdfTarget : public PrintTarget {
public:
    explicit PdfTarget(const QString& path) : file_(path), out_(file_), writer_(&out_)
    {
        writer_.setResolution(kPdfResolution);
        const qreal m = kPdfMarginPoints;
        writer_.setPageLayout(QPageLayout(LocalePaper(), QPageLayout::Portrait,
                                          QMarginsF(m, m, m, m), QPageLayout::Point));
    }
    ~PdfTarget() override { discard(); }

    const QPaintDevice* metrics() const override { return &writer_; }
    QPageLayout layout() const override { return writer_.pageLayout(); }
    int resolution() const override { return writer_.resolution(); }
    bool streams() const override { return true; }

    bool open(const QString& docName) override
    {
        writer_.setTitle(docName);
        writer_.setCreator(QCoreApplication::applicationName());
        return file_.open(QIODevice::WriteOnly) && out_.open(QIODevice::WriteOnly);
    }
    QPainter* firstPage() override
    {
        if (!file_.isOpen() || !painter_.begin(&writer_))
            return nullptr;
        return failed() ? nullptr : &painter_;
    }
    QPainter* nextPage() override
    {
        if (!painter_.isActive() || !writer_.newPage() || failed())
            return nullptr;
        return &painter_;
    }
    bool failed() const override { return out_.failed() || file_.error() != QFileDevice::NoError; }
    bool finish() override
    {
        if (!file_.isOpen())
            return false;
        if (!painter_.isActive() && !painter_.begin(&writer_)) {
            discard();
            return false;
        }
        painter_.end();
        // The last bytes reach the disk only now; commit would not notice their failure.
        if (!file_.flush() || failed()) {
            discard();
            return false;
        }
        return file_.commit();
    }
    void discard() override
    {
        if (painter_.isActive())
            painter_.end();
        if (file_.isOpen()) {
            file_.cancelWriting();
            file_.commit();
        }
    }

private:
    QSaveFile file_;
    WholeWrites out_;
    QPdfWriter writer_;
    QPainter painter_;
};

// The print system takes a job for good once its painter ends, so the whole job is kept
// until ENDDOC and only then painted.
class PrinterTarget : public PrintTarget {
public:
    explicit PrinterTarget(const QPrinterInfo& info) : printer_(info, QPrinter::HighResolution) {}
    ~PrinterTarget() override { discard(); }

    const QPaintDevice* metrics() const override { return &printer_; }
    QPageLayout layout() const override { return printer_.pageLayout(); }
    int resolution() const override { return printer_.resolution(); }
    bool streams() const override { return false; }

    bool open(const QString& docName) override
    {
        printer_.setDocName(docName);
        return printer_.isValid() && printer_.printerState() != QPrinter::Error;
    }
    QPainter* firstPage() override { return painter_.begin(&printer_) ? &painter_ : nullptr; }
    QPainter* nextPage() override
    {
        return painter_.isActive() && printer_.newPage() ? &painter_ : nullptr;
    }
    bool failed() const override { return printer_.printerState() == QPrinter::Error; }
    bool finish() override
    {
        if (!painter_.isActive() && !painter_.begin(&printer_))
            return false;
        return painter_.end() && !failed();
    }
    void discard() override
    {
        // Once begun the job belongs to the print system, which has no way to take it back.
        if (painter_.isActive())
            printer_.abort();
    }

private:
    QPrinter printer_;
    QPainter painter_;
};

}  // namespace

std::unique_ptr<PrintTarget> PrintTargetCreate(const QString& driver, const QString& device,
                                               const QString& port)
{
    if (driver.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0) {
        if (port.isEmpty())
            return nullptr;
        return std::make_unique<PdfTarget>(port);
    }
    if (device.isEmpty())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(device);
    if (info.isNull())
        return nullptr;
    return std::make_unique<PrinterTarget>(info);
}
