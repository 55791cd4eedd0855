// Inside the window layer only: how print jobs meet Qt. Rules:
// - A printer DC draws through a painter on a PageRecorder: a paint device with the
//   printer's metrics that keeps each page as the painter calls to make on the real device.
//   So a page goes out only when it is ended, nothing is drawn on the real device before the
//   job has started, and an abandoned job never reaches it.
// - A PrintTarget is where pages go: a PDF file (written beside its final path and put in
//   place only when the job ends well) or a printer of the print system. A target that
//   streams takes each page as it is ended; the others take the whole job at its end, since
//   a job handed to the print system cannot be taken back.
#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

using PageCommand = std::function<void(QPainter&)>;
using PageRecording = std::vector<PageCommand>;

class PageRecordEngine;

class PageRecorder : public QPaintDevice {
public:
    explicit PageRecorder(const QPaintDevice* metrics);
    ~PageRecorder() override;
    // Where the drawing goes from now on (null: nowhere). Each page starts with the whole
    // painter state, so pages replay on their own.
    void setPage(PageRecording* page);
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    const QPaintDevice* metrics_;
    std::unique_ptr<PageRecordEngine> engine_;
};

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // The device whose metrics the DC reports; valid before the job starts.
    virtual const QPaintDevice* metrics() const = 0;
    virtual QPageLayout layout() const = 0;
    virtual int resolution() const = 0;
    virtual bool streams() const = 0;
    // The job starts: false when it cannot (nothing is left behind then).
    virtual bool open(const QString& docName) = 0;
    // A painter on the first page, then on each next page; null on a printer error.
    virtual QPainter* firstPage() = 0;
    virtual QPainter* nextPage() = 0;
    virtual bool failed() const = 0;  // a printer error so far
    // Ends the job well: false when it could not be delivered (nothing is left behind).
    virtual bool finish() = 0;
    // Abandons the job: nothing is delivered.
    virtual void discard() = 0;
};

// "PDF" writes to the file named by the port; other drivers name a printer of the print
// system by its device name. Null when there is no such printer or no port for a file.
std::unique_ptr<PrintTarget> PrintTargetCreate(const QString& driver, const QString& device,
                                               const QString& port);
