// Printer DCs and their jobs: CreateDC, the escapes, and the end of a job with its DC.
#include "foundation/win/print.h"

#include "foundation/win/gdi_qt.h"
#include "foundation/win/print_qt.h"

#include <QFile>

#include <cstring>
#include <map>
#include <memory>

namespace {

// A job goes from Created to Started in JobStart, then to Ended in JobEnd or Abandoned in
// JobAbandon, and never back, so a DC carries at most one started job. A STARTDOC that fails
// leaves it Created.
enum class JobStage { Created, Started, Ended, Abandoned };

struct PrintJob {
    // The order of these three matters: members are destroyed in reverse, so the painter goes
    // before the recorder it draws on, and the recorder before the target whose metrics it points
    // to.
    std::unique_ptr<PrintTarget> target;
    std::unique_ptr<PageRecorder> recorder;
    std::unique_ptr<QPainter> painter;  // the DC's, on the recorder
    PRINTABORTPROC abortProc = nullptr;
    JobStage stage = JobStage::Created;
    PageRecording current;             // the page being drawn
    std::vector<PageRecording> ended;  // ended, kept for a target that does not stream
    int delivered = 0;                 // pages given to the target
    bool released = false;             // its DC is gone
};

// Escape keeps its own reference, so a DC deleted from inside the abort procedure leaves
// the job alive until the escape has returned.
std::map<HDC, std::shared_ptr<PrintJob>>& Jobs()
{
    static std::map<HDC, std::shared_ptr<PrintJob>> jobs;
    return jobs;
}

std::shared_ptr<PrintJob> JobFind(HDC hdc)
{
    auto it = Jobs().find(hdc);
    return it == Jobs().end() ? nullptr : it->second;
}

// Does nothing unless the job is started, so it can be called on any way out. The recorder is
// detached first, so later drawing on the DC goes nowhere.
void JobAbandon(PrintJob& job)
{
    if (job.stage != JobStage::Started)
        return;
    job.recorder->setPage(nullptr);
    job.current.clear();
    job.ended.clear();
    job.target->discard();
    job.stage = JobStage::Abandoned;
}

void JobRelease(HDC hdc)
{
    auto it = Jobs().find(hdc);
    if (it == Jobs().end())
        return;
    // This copy keeps the job alive once the map entry is erased, since the lines below still use
    // it.
    std::shared_ptr<PrintJob> job = it->second;
    Jobs().erase(it);
    job->released = true;
    JobAbandon(*job);
}

bool JobRunning(const PrintJob& job) { return !job.released && job.stage == JobStage::Started; }

// False when the abort procedure stops the job (it is then abandoned) or the job ended
// while the procedure ran.
bool JobGoOn(HDC hdc, PrintJob& job)
{
    // With no abort procedure the job goes on. The procedure may delete the DC or send ABORTDOC,
    // so the stage is checked again after it returns.
    const bool goOn = !job.abortProc || job.abortProc(hdc, 0) != 0;
    if (!goOn)
        JobAbandon(job);
    return goOn && JobRunning(job);
}

// Paints one page on the target; asks the abort procedure now and then on the way when
// `ask` is set.
int JobDeliver(HDC hdc, PrintJob& job, const PageRecording& page, bool ask)
{
    QPainter* painter = job.delivered == 0 ? job.target->firstPage() : job.target->nextPage();
    if (!painter)
        return SP_ERROR;
    ++job.delivered;
    // A page of 1200 commands asks after the 512th and the 1024th, so Cancel works during a long
    // page without a call per command.
    constexpr size_t kAskEvery = 512;
    for (size_t i = 0; i < page.size(); ++i) {
        page[i](*painter);
        if (ask && (i + 1) % kAskEvery == 0 && !JobGoOn(hdc, job))
            return SP_APPABORT;
    }
    return job.target->failed() ? SP_ERROR : 1;
}

int JobStart(PrintJob& job, int count, LPCSTR name)
{
    if (job.stage != JobStage::Created)
        return SP_ERROR;
    // A positive count caps the length, but a terminator found earlier ends the name; zero or less
    // takes the whole string, and a null name has length 0.
    const size_t length = !name ? 0 : count > 0 ? strnlen(name, size_t(count)) : strlen(name);
    if (!job.target->open(QString::fromUtf8(name, qsizetype(length))))
        return SP_ERROR;
    job.stage = JobStage::Started;
    job.recorder->setPage(&job.current);
    return 1;
}

int JobEndPage(HDC hdc, PrintJob& job)
{
    if (!JobRunning(job))
        return SP_ERROR;
    if (job.target->failed()) {
        JobAbandon(job);
        return SP_ERROR;
    }
    // The page is moved out before the abort procedure runs, so an abandon, which clears
    // job.current, cannot empty the page in hand, and anything the procedure draws lands on the
    // next page.
    PageRecording page = std::move(job.current);
    job.current.clear();
    job.recorder->setPage(&job.current);
    if (!JobGoOn(hdc, job))
        return SP_APPABORT;
    if (!job.target->streams()) {
        job.ended.push_back(std::move(page));
        return 1;
    }
    const int result = JobDeliver(hdc, job, page, true);
    if (result < 0)
        JobAbandon(job);
    return result;
}

int JobEnd(HDC hdc, PrintJob& job)
{
    if (!JobRunning(job))
        return SP_ERROR;
    // Drawing after the last NEWFRAME still makes a page; if nothing was recorded, no blank one is
    // added. For a streaming target this is the only page left to deliver.
    job.recorder->setPage(nullptr);
    if (!job.current.empty())
        job.ended.push_back(std::move(job.current));
    // The abort procedure is not asked here, so nothing can clear job.ended during the walk. On an
    // error JobAbandon clears it, hence the return right after.
    for (const PageRecording& page : job.ended) {
        const int result = JobDeliver(hdc, job, page, false);
        if (result < 0) {
            JobAbandon(job);
            return result;
        }
    }
    job.ended.clear();
    // Set before finish(), so deleting the DC later does not discard a job that has had its end,
    // well or not.
    job.stage = JobStage::Ended;
    return job.target->finish() ? 1 : SP_ERROR;
}

bool EscapeSupported(int escape)
{
    switch (escape) {
    case NEWFRAME:
    case ABORTDOC:
    case QUERYESCSUPPORT:
    case SETABORTPROC:
    case STARTDOC:
    case ENDDOC:
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: return true;
    default: return false;
    }
}

int EscapeQuery(int count, LPCSTR in)
{
    if (!in)
        return 0;
    int asked = 0;
    // A count of 2 means a 16-bit number, which is widened to int before the lookup.
    if (count == int(sizeof(int16_t))) {
        int16_t small = 0;
        std::memcpy(&small, in, sizeof small);
        asked = small;
    } else {
        std::memcpy(&asked, in, sizeof asked);
    }
    return EscapeSupported(asked) ? 1 : 0;
}

int EscapePagePoint(const PrintJob& job, int escape, void* out)
{
    if (!out)
        return SP_ERROR;
    const QPageLayout layout = job.target->layout();
    const int dpi = job.target->resolution();
    // The sheet's size comes from the full rectangle, the offset from the corner of the paintable
    // one, both in printer pixels.
    const QPoint p = escape == GETPHYSPAGESIZE ? QPoint(layout.fullRectPixels(dpi).width(),
                                                        layout.fullRectPixels(dpi).height())
                                               : layout.paintRectPixels(dpi).topLeft();
    *static_cast<POINT*>(out) = POINT{p.x(), p.y()};
    return 1;
}

}  // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void*)
{
    if (!driver || !*driver)
        return 0;
    auto job = std::make_shared<PrintJob>();
    job->target =
        PrintTargetCreate(QString::fromLatin1(driver), QString::fromUtf8(device ? device : ""),
                          QFile::decodeName(port ? port : ""));
    if (!job->target)
        return 0;
    job->recorder = std::make_unique<PageRecorder>(job->target->metrics());
    job->painter = std::make_unique<QPainter>();
    // If this or a later step fails, the local pointer is the only owner and frees the whole job.
    if (!job->painter->begin(job->recorder.get()))
        return 0;
    const HDC hdc = DcCreateOnPainter(job->painter.get(), DcKind::Printer);
    if (!hdc)
        return 0;
    // The job is in the map before the hook is set, because JobRelease looks it up by its DC. The
    // hook holds only the handle, so it does not keep the job alive.
    Jobs()[hdc] = job;
    DcSetReleaseHook(hdc, [hdc] { JobRelease(hdc); });
    return hdc;
}

int Escape(HDC hdc, int escape, int count, LPCSTR inData, void* outData)
{
    const std::shared_ptr<PrintJob> job = JobFind(hdc);
    if (!job)
        return 0;
    switch (escape) {
    case QUERYESCSUPPORT: return EscapeQuery(count, inData);
    case SETABORTPROC:
        job->abortProc = reinterpret_cast<PRINTABORTPROC>(const_cast<char*>(inData));
        return 1;
    case STARTDOC: return JobStart(*job, count, inData);
    case NEWFRAME: return JobEndPage(hdc, *job);
    case ENDDOC: return JobEnd(hdc, *job);
    case ABORTDOC:
        // ABORTDOC without a running job is an error, also when the job has already ended or been
        // abandoned.
        if (!JobRunning(*job))
            return SP_ERROR;
        JobAbandon(*job);
        return 1;
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: return EscapePagePoint(*job, escape, outData);
    default: return 0;
    }
}

int SetAbortProc(HDC hdc, PRINTABORTPROC proc)
{
    const std::shared_ptr<PrintJob> job = JobFind(hdc);
    if (!job)
        return SP_ERROR;
    job->abortProc = proc;
    return 1;
}
