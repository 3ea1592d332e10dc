#pragma once

#include "link/Comm.h"
#include "link/LinkTiming.h"
#include "link/Packet.h"
#include "link/StopFlag.h"
#include "link/TransferEstimate.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct DatabaseImages;

// Supplies the main image the two main image procedures send: its bytes, or false with a
// sentence for the status line. The link does not read image files itself; whoever knows
// the file's format (the hex scanner) hands the procedure a reader. Called on the worker, at
// the moment the procedure needs the image.
using MainImageReader = std::function<bool(std::vector<uint8_t>& image, std::string& error)>;

// How a transfer procedure tells the world what it does. The progress dialog turns these
// into queued calls on the UI thread, the command line tool into a text bar, tests record
// them. `result` is the procedure's report; whoever receives it sets the stop flag (the
// dialog does so on its own thread, so the procedure waits a moment for it). `overall` follows
// the whole transfer (every table of a database together) where `range` and `position` follow
// one image.
struct LinkReports {
    std::function<void(const std::string& text)> status;
    std::function<void(int low, int high)> range;
    std::function<void(int position)> position;
    std::function<void(bool success)> result;
    std::function<void()> close;
    std::function<void(const TransferFigures& figures)> overall;
};

// What a transfer procedure works with: the open port, the job's stop flag, the timing, the
// reports, and the data some operations send. The procedure ends at its next stop check once
// the job is stopped or its result has been claimed (`claimed`, set by the receiver of a
// report); the job's stop also ends every wait at once (the port's reads and the pauses),
// while a claimed result leaves the pauses as they are.
class LinkContext {
  public:
    LinkContext(CComm& comm, const CStopFlag& stop, const LinkTiming& timing, LinkReports reports,
                const std::atomic<int>* claimed = nullptr);

    CComm& comm() { return m_Comm; }
    const LinkTiming& timing() const { return m_Timing; }

    // The main image (both main image operations) and the image length (Neotion and
    // background); unused by the others.
    MainImageReader mainImage;
    // The database images a download sends and an upload fills; the transfer touches no
    // other database.
    DatabaseImages* database = nullptr;
    const uint32_t* size = nullptr;

    bool Stopped() const { return m_Stop.IsSet() || (m_pClaimed && m_pClaimed->load() != 0); }
    // The procedure is about to send the first bytes that change what the box holds (a data
    // block, an image chunk); a stop before this left the box as it was.
    void DataSending() { m_DataSent.store(true); }
    bool DataSent() const { return m_DataSent.load(); }

    // True when the stop flag is set; the procedure has then finished and must return.
    bool StopCheck();
    // Pause, then ask the dialog to close.
    void Finish();
    // Reports the result and gives the receiver the report pause to set the stop flag.
    // True when it did: the procedure has finished and must return.
    bool Report(bool success);

    void Status(const std::string& text);
    void Range(int low, int high);
    void Position(int position);
    // A pause of the procedure; a stop of the job ends it at once.
    void Sleep(int milliseconds);

    // Waits for a valid reply packet with `code`, one port read per attempt; from attempt
    // limit + 1 on every failed attempt reports failure. False when the procedure has
    // finished (stopped) and must return.
    bool AwaitReply(uint8_t code, int limit, Packet& reply);

    // Progress of an image sent or received in blocks. Without an announced whole transfer,
    // the image is the whole transfer.
    void StartImage(ImageKind kind, uint32_t size);
    void BlockDone(uint32_t blocksDone);

    // The bytes of the whole transfer, when it travels as several images (the tables of a
    // database); the images then follow each other within it.
    void StartTransfer(uint64_t totalBytes);
    // The bytes of the whole transfer moved so far, for an image that does not move in
    // blocks (the boot loader's chunks).
    void TransferDone(uint64_t bytes);
    // The clock of the rate and time-left figures.
    void SetClock(CTransferEstimate::Clock clock) { m_Estimate.SetClock(std::move(clock)); }

  private:
    CComm& m_Comm;
    const CStopFlag& m_Stop;
    const std::atomic<int>* m_pClaimed;
    std::atomic<bool> m_DataSent{false};
    LinkTiming m_Timing;
    LinkReports m_Reports;
    ImageKind m_ImageKind = ImageKind::Main;
    uint32_t m_ImageSize = 0;
    uint32_t m_BlockCount = 0;
    CTransferEstimate m_Estimate;
    bool m_TransferStarted = false;
    uint64_t m_ImageBase = 0; // bytes of the transfer before the current image
    uint64_t m_NextImageBase = 0;

    void BeginTransfer(uint64_t totalBytes);
};
