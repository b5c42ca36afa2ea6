/*
 * Implements Spooler over a libcups that is loaded at run time. openPrinter connects to the
 * scheduler, checks that the queue exists and hands out a heap CupsPrinter as the handle.
 * startDocPrinter creates a job and opens its single raw document, and writePrinter streams bytes
 * into that request. endDocPrinter finishes the document and polls the job until it completes,
 * fails or reaches the limit. The printer calls record their outcome in m_lastError through fail()
 * or succeed(), and cancelUnfinishedJob is the cleanup shared by the start, end and close paths.
 */
#include "platform/spooler_cups.h"

#include "platform/cups_library.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

namespace {

// One open printer: its connection to the scheduler and the job in progress.
struct CupsPrinter
{
    // Refers to the library that SpoolerCups holds in m_library, so a printer must not outlive the
    // SpoolerCups that opened it.
    const CupsLibrary &cups;
    std::string queue;
    // Owned by this printer and closed only in closePrinter.
    http_t *http = nullptr;
    // 0 means no job. A nonzero id makes startDocPrinter refuse a second document on the same
    // handle.
    int jobId = 0;
    bool documentOpen = false;
    bool pageOpen = false;
};

// Handles are the CupsPrinter pointers that openPrinter stores in the caller's cell.
CupsPrinter *printerOf(SpoolerHandle handle)
{
    return static_cast<CupsPrinter *>(handle);
}

// Converts a NUL-terminated UTF-16 text to UTF-8, and text must not be null. U+00E9 gives 0xC3
// 0xA9 (233>>6 = 3, 233&0x3F = 0x29). The pair D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 =
// 0x1F600, which takes four bytes.
std::string toUtf8(const char16_t *text)
{
    std::string out;
    for (const char16_t *p = text; *p; ++p) {
        char32_t c = *p;
        // A high surrogate at the very end sees the terminating 0 in p[1], which fails the range
        // test, so the loop never reads past the text.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isRaw(const char16_t *dataType)
{
    if (!dataType)
        return false;
    const std::string type = toUtf8(dataType);
    // Compared without case, so "raw" and "Raw" are accepted as well.
    return strcasecmp(type.c_str(), "RAW") == 0;
}

// The scheduler's last answer as the code the Windows spooler would give.
std::uint32_t errorFromCups(const CupsLibrary &cups)
{
    switch (cups.cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
        return SpoolerError::InvalidPrinterName;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:
        return SpoolerError::ServerUnavailable;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return SpoolerError::InvalidDataType;
    default:
        return SpoolerError::GenFailure;
    }
}

// Why the scheduler refused a document at its end.
std::uint32_t finishError(const CupsLibrary &cups, http_t *http)
{
    // A refusal for size can show up either as HTTP 413 on the connection or as the IPP
    // request-entity status, so both are checked.
    if (cups.httpGetStatus(http) == HTTP_STATUS_REQUEST_TOO_LARGE
        || cups.cupsLastError() == IPP_STATUS_ERROR_REQUEST_ENTITY)
        return SpoolerError::FileTooLarge;
    return errorFromCups(cups);
}

struct JobStatus
{
    // Stays false when the request fails or the reply has no job-state. waitForJob then looks at
    // cupsLastError to decide.
    bool known = false;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    bool printerStopped = false;
};

JobStatus jobStatus(const CupsLibrary &cups, http_t *http, int jobId)
{
    ipp_t *request = cups.ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(), "/jobs/%d",
                     jobId);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
    static const char *const wanted[] = { "job-state", "job-state-reasons" };
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);

    JobStatus status;
    ipp_t *response = cups.cupsDoRequest(http, request, "/jobs/");
    // IPP statuses up to successful-ok-events-complete are the successful range, and anything
    // above it is an error.
    if (response && cups.cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t *state = cups.ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
            status.known = true;
            status.state = ipp_jstate_t(cups.ippGetInteger(state, 0));
        }
        if (ipp_attribute_t *reasons = cups.ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
            status.printerStopped = cups.ippContainsString(reasons, "printer-stopped") != 0;
    }
    cups.ippDelete(response);
    return status;
}

// Success once the job is completed; otherwise the code of why it will not
// print (or has not printed within the limit).
std::uint32_t waitForJob(const CupsLibrary &cups, http_t *http, int jobId, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    std::chrono::milliseconds pause(20);
    for (;;) {
        const JobStatus status = jobStatus(cups, http, jobId);
        if (!status.known) {
            // A finished job the scheduler keeps no history of is gone at once.
            return cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? SpoolerError::Success : errorFromCups(cups);
        }
        switch (status.state) {
        case IPP_JSTATE_COMPLETED:
            return SpoolerError::Success;
        case IPP_JSTATE_CANCELED:
            return SpoolerError::PrintCancelled;
        case IPP_JSTATE_ABORTED:
            return SpoolerError::GenFailure;
        case IPP_JSTATE_HELD:
        case IPP_JSTATE_STOPPED:
            return SpoolerError::NotReady;
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_PROCESSING:
            // A job that is pending or processing on a stopped printer would not finish before the
            // limit, so it fails at once.
            if (status.printerStopped)
                return SpoolerError::NotReady;
            break;
        }
        // The deadline is tested after the query, so even a zero limit gets one status reading.
        if (Clock::now() >= deadline)
            return SpoolerError::Timeout;
        std::this_thread::sleep_for(pause);
        // Exponential backoff, capped: the pauses are 20, 40, 80, 160, 200, 200 ms and so on.
        pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
}

// Ends any open document request first, because the cancel request goes over the same connection.
void cancelUnfinishedJob(CupsPrinter *printer)
{
    const CupsLibrary &cups = printer->cups;
    if (printer->documentOpen) {
        cups.cupsFinishDocument(printer->http, printer->queue.c_str());
        printer->documentOpen = false;
    }
    if (printer->jobId)
        cups.cupsCancelJob2(printer->http, printer->queue.c_str(), printer->jobId, 0);
    // Cleared even when no job existed, which leaves the handle ready for a new startDocPrinter.
    printer->jobId = 0;
}

}

SpoolerCups::SpoolerCups(std::chrono::milliseconds jobWaitLimit, std::string libraryFile)
    : m_jobWaitLimit(jobWaitLimit)
    , m_libraryFile(std::move(libraryFile))
{
}

SpoolerCups::~SpoolerCups() = default;

// Loaded once and kept. When the load fails, m_library stays null, so the next openPrinter tries
// again, and the reason text is discarded.
const CupsLibrary *SpoolerCups::library()
{
    if (!m_library) {
        std::string reason;
        m_library = CupsLibrary::load(m_libraryFile.c_str(), &reason);
    }
    return m_library.get();
}

// Returns 0, which is also the failure value of startDocPrinter's job id.
int SpoolerCups::fail(std::uint32_t code)
{
    m_lastError = code;
    return 0;
}

int SpoolerCups::succeed()
{
    m_lastError = SpoolerError::Success;
    return 1;
}

int SpoolerCups::openPrinter(const char16_t *printerName, SpoolerHandle *handle, void *)
{
    // The handle cell is cleared first, so every later failure leaves a null handle.
    if (!printerName || !handle)
        return fail(SpoolerError::InvalidParameter);
    *handle = nullptr;
    const CupsLibrary *loaded = library();
    if (!loaded)
        return fail(SpoolerError::ModuleNotFound);
    const CupsLibrary &cups = *loaded;
    const std::string queue = toUtf8(printerName);

    // Blocking connection to the default server with a 30000 ms timeout.
    http_t *http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1, 30000,
                                nullptr);
    if (!http)
        return fail(SpoolerError::ServerUnavailable);
    // Used only to check that the queue exists; the destination itself is freed right away.
    cups_dest_t *dest = cups.cupsGetNamedDest(http, queue.c_str(), nullptr);
    if (!dest) {
        const std::uint32_t code = errorFromCups(cups);
        cups.httpClose(http);
        return fail(code);
    }
    cups.cupsFreeDests(1, dest);

    // The job id and the flags keep their defaults (no job, nothing open).
    auto *printer = new CupsPrinter{cups, queue, http};
    *handle = printer;
    return succeed();
}

std::uint32_t SpoolerCups::startDocPrinter(SpoolerHandle handle, std::uint32_t level,
                                           const SpoolerDocInfo *docInfo)
{
    CupsPrinter *printer = printerOf(handle);
    if (!printer)
        return fail(SpoolerError::InvalidHandle);
    if (level != 1)
        return fail(SpoolerError::InvalidLevel);
    if (!docInfo)
        return fail(SpoolerError::InvalidParameter);
    if (!isRaw(docInfo->dataType))
        return fail(SpoolerError::InvalidDataType);
    // A job that has not been ended still holds its id, so a second document on the same handle is
    // refused.
    if (printer->jobId)
        return fail(SpoolerError::InvalidParameter);

    const CupsLibrary &cups = printer->cups;
    const std::string title = docInfo->docName ? toUtf8(docInfo->docName) : std::string("job");
    const int jobId = cups.cupsCreateJob(printer->http, printer->queue.c_str(), title.c_str(), 0, nullptr);
    if (jobId <= 0)
        return fail(errorFromCups(cups));
    printer->jobId = jobId;
    // The final argument marks this as the job's last document. HTTP_STATUS_CONTINUE means the
    // scheduler is ready for data.
    if (cups.cupsStartDocument(printer->http, printer->queue.c_str(), jobId, title.c_str(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        const std::uint32_t code = errorFromCups(cups);
        // Cancels the job created just above, so an empty job is not left queued.
        cancelUnfinishedJob(printer);
        return fail(code);
    }
    printer->documentOpen = true;
    // The job id, not succeed()'s 1, is the result.
    succeed();
    return std::uint32_t(jobId);
}

int SpoolerCups::startPagePrinter(SpoolerHandle handle)
{
    CupsPrinter *printer = printerOf(handle);
    if (!printer)
        return fail(SpoolerError::InvalidHandle);
    if (!printer->documentOpen)
        return fail(SpoolerError::NoStartDoc);
    printer->pageOpen = true;
    return succeed();
}

int SpoolerCups::writePrinter(SpoolerHandle handle, const void *buffer, std::uint32_t length,
                              std::uint32_t *written)
{
    // Zeroed first, so every failure path reports 0 bytes written.
    if (written)
        *written = 0;
    CupsPrinter *printer = printerOf(handle);
    if (!printer)
        return fail(SpoolerError::InvalidHandle);
    // A null buffer is accepted only with length 0, which succeeds and writes nothing.
    if (!written || (!buffer && length))
        return fail(SpoolerError::InvalidParameter);
    if (!printer->documentOpen)
        return fail(SpoolerError::NoStartDoc);
    const CupsLibrary &cups = printer->cups;
    if (length && cups.cupsWriteRequestData(printer->http, static_cast<const char *>(buffer), length)
                      != HTTP_STATUS_CONTINUE)
        return fail(SpoolerError::WriteFault);
    *written = length;
    return succeed();
}

int SpoolerCups::endPagePrinter(SpoolerHandle handle)
{
    CupsPrinter *printer = printerOf(handle);
    if (!printer)
        return fail(SpoolerError::InvalidHandle);
    // Pages mean nothing to CUPS here, so only the flag changes.
    printer->pageOpen = false;
    return succeed();
}

int SpoolerCups::endDocPrinter(SpoolerHandle handle)
{
    CupsPrinter *printer = printerOf(handle);
    if (!printer)
        return fail(SpoolerError::InvalidHandle);
    if (!printer->documentOpen)
        return fail(SpoolerError::NoStartDoc);
    // Cleared before finishing, so the cleanup after a refusal does not try to finish the document
    // a second time.
    printer->documentOpen = false;
    printer->pageOpen = false;
    const CupsLibrary &cups = printer->cups;
    const ipp_status_t status = cups.cupsFinishDocument(printer->http, printer->queue.c_str());
    // A finish status above the success range is explained by finishError. Otherwise the job is
    // polled until it completes, fails or reaches m_jobWaitLimit.
    const std::uint32_t code = status > IPP_STATUS_OK_EVENTS_COMPLETE
        ? finishError(cups, printer->http)
        : waitForJob(cups, printer->http, printer->jobId, m_jobWaitLimit);
    if (code != SpoolerError::Success) {
        // Whatever is left of a refused job must not print later on its own.
        cancelUnfinishedJob(printer);
        return fail(code);
    }
    // On success the handle can take the next document. The failure path clears the id through
    // cancelUnfinishedJob.
    printer->jobId = 0;
    return succeed();
}

int SpoolerCups::closePrinter(SpoolerHandle handle)
{
    CupsPrinter *printer = printerOf(handle);
    if (!printer)
        return fail(SpoolerError::InvalidHandle);
    // A job left open is not printed half-way.
    cancelUnfinishedJob(printer);
    printer->cups.httpClose(printer->http);
    // The handle is dangling after this and must not be used again.
    delete printer;
    return succeed();
}

std::uint32_t SpoolerCups::lastError() const
{
    return m_lastError;
}

// The system spooler on this backend is a function-static SpoolerCups with the default 10 s limit
// and library file.
Spooler &Spooler::system()
{
    static SpoolerCups spooler;
    return spooler;
}
