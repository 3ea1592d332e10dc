/*
 * Builds every row of the fault matrix once and hands out the same vector on each call. Each Add
 * function appends its transfer's rows to one shared vector: Row sets what the simulated box is
 * told and how fast the link runs, then the chained MatrixRow setters record the expectations. The
 * three image transfers that follow one pattern share AddImage, which takes an ImageSend holding
 * their letter, progress line and final-wait status. Rows calls the adders in a fixed order,
 * FaultMatrixRows caches the result, and TransferName gives each transfer its display name.
 */
#include "FaultMatrix.h"

// The data every row works with (set up by the test): the box holds a small database of
// 6 satellites, 48 transponders, 120 TV and 30 radio channels (table images of 144, 768,
// 5760, 1440 and 4892 bytes); the PC holds another one of 5, 40, 100 and 20 (120, 640, 4800,
// 960 and 4892 bytes). The main image has 10000 bytes (5000 through the boot loader), the CAS
// key 10000, the Neotion image 12000, the background picture 30000.
//
// Replies are counted from 1 as the box sends them: the connect answers each P; the upload
// sends its sizes reply, then the tables; the download gets a q before each of its five
// tables and the r at the end (reply 6); an image gets its q (reply 1) and its r (reply 2).

namespace {

// Rows that give up wait out their time-outs: at 1/100 a port time-out is 120 ms, the time
// each block of an upload has to arrive in.
constexpr double QUICK = 100;
// Rows that give up where every reply the PC needs has several attempts to arrive in (six
// port time-outs for a q): at 1/400 a port time-out is 30 ms.
constexpr double RETRIED = 400;
// Rows whose replies must arrive within one port time-out even when the box delays them by
// 300 ms, or that wait for the box to reach a point before the user cancels: at 1/20 a port
// time-out is 600 ms.
constexpr double STEADY = 20;
// The connect reads with a shorter time-out (800 ms at the box's timing): 200 ms at 1/4.
constexpr double CONNECT_STEADY = 4;

using O = Outcome;
using V = Version;
using B = BoxKeeps;

// Makes a row that carries only its identity, the box's arguments and the scale. Every expectation
// keeps the default set in MatrixRow (no cancel, success, "KKKKK", Kept, Unused) until a chained
// setter replaces it.
MatrixRow Row(std::string id, Transfer transfer, std::string what, std::vector<std::string> box,
              double scale) {
    // The expectation fields take their member defaults here. The status line stays empty, so each
    // row must still call Ends to get one.
    MatrixRow row;
    row.id = std::move(id);
    row.transfer = transfer;
    row.what = std::move(what);
    row.box = std::move(box);
    row.scale = scale;
    return row;
}

// Returns one option pair for stb-sim. Rows that need several faults build the vector by hand, as
// everyReplyBad does.
std::vector<std::string> Fault(const std::string& fault) {
    return {"--fault", fault};
}

// Every connect row expects the same status line, because the connect writes only that one. The
// rows therefore differ in outcome and in the data version the STB info shows afterwards.
void AddConnect(std::vector<MatrixRow>& rows) {
    // The reply carries the box's identification; any valid reply will do.
    const Transfer T = Transfer::Connect;
    const std::string line = "Connect with Get STB Information....";
    // Collects one --fault pair for each reply number from 1 to 7, so the vector ends up with 14
    // arguments, "--fault", "bad-crc:1" through "--fault", "bad-crc:7".
    std::vector<std::string> everyReplyBad;
    for (int n = 1; n <= 7; ++n)
        everyReplyBad.insert(everyReplyBad.end(), {"--fault", "bad-crc:" + std::to_string(n)});
    // V::Box here means the STB info's Data Ver shows the box's version, because a connect fills
    // in the STB info rather than the database.
    rows.push_back(Row("Connect_None", T, "none", {}, CONNECT_STEADY)
                       .Ends(O::Success, line)
                       .Holds("KKKKK", V::Box));
    // Uses QUICK, not CONNECT_STEADY, because a silent box only fails once its time-outs run out.
    // At 1/100 that wait stays short.
    rows.push_back(Row("Connect_Silence", T, "silence", Fault("silence"), QUICK)
                       .Ends(O::Failure, line)
                       .Holds("KKKKK", V::Dots));
    // Only the first reply is corrupted. The row expects success, so a single bad CRC must not end
    // the connect.
    rows.push_back(Row("Connect_BadCrcFirstReply", T,
                       "bad-crc:1 (the first reply; P is sent again)", Fault("bad-crc:1"),
                       CONNECT_STEADY)
                       .Ends(O::Success, line)
                       .Holds("KKKKK", V::Box));
    rows.push_back(Row("Connect_BadCrcEveryReply", T, "bad-crc:1 to 7 (every reply)", everyReplyBad,
                       CONNECT_STEADY)
                       .Ends(O::Failure, line)
                       .Holds("KKKKK", V::Dots));
    rows.push_back(Row("Connect_WrongCode", T, "wrong-code:1 (any code is accepted)",
                       Fault("wrong-code:1"), CONNECT_STEADY)
                       .Ends(O::Success, line)
                       .Holds("KKKKK", V::Box));
    // At 1/4 the 800 ms port time-out shrinks to 200 ms. A 100 ms delay still fits inside it.
    rows.push_back(Row("Connect_Delay", T, "delay:100 (within the 800 ms port time-out)",
                       Fault("delay:100"), CONNECT_STEADY)
                       .Ends(O::Success, line)
                       .Holds("KKKKK", V::Box));
    // The 300 ms delay is longer than the 200 ms time-out at this scale. The row still expects
    // success and the box's version.
    rows.push_back(Row("Connect_LateReply", T,
                       "delay:300 (a reply later than the 800 ms port time-out)",
                       Fault("delay:300"), CONNECT_STEADY)
                       .Ends(O::Success, line)
                       .Holds("KKKKK", V::Box));
    rows.push_back(Row("Connect_Garbage", T, "garbage:100 before every reply", Fault("garbage:100"),
                       CONNECT_STEADY)
                       .Ends(O::Failure, line)
                       .Holds("KKKKK", V::Dots));
    // LosesLine expects the port to report the lost line exactly once. The version then reads
    // "..." like any other failed connect.
    rows.push_back(Row("Connect_AdapterPulled", T, "adapter pulled (hangup:100, inside the reply)",
                       Fault("hangup:100"), CONNECT_STEADY)
                       .Ends(O::Failure, line)
                       .LosesLine()
                       .Holds("KKKKK", V::Dots));
    // A cancelled connect expects V::Kept, not the failed connect's "..." mark. The cancel fires
    // as the procedure writes its only status line.
    rows.push_back(
        Row("Connect_CancelBeforeReply", T, "cancel before the first reply", {}, CONNECT_STEADY)
            .CancelOn(CancelAt::Status, line)
            .Ends(O::Cancelled, line)
            .Holds("KKKKK", V::Kept));
    // Waits until the box's log records the silence fault on reply 2, so the cancel lands while
    // the PC is sending P again.
    rows.push_back(Row("Connect_CancelWhileRetrying", T,
                       "cancel while retrying (silent box, after P 2)", Fault("silence"),
                       CONNECT_STEADY)
                       .CancelOn(CancelAt::BoxLog, "fault silence reply 2")
                       .Ends(O::Cancelled, line)
                       .Holds("KKKKK", V::Kept));
}

// Status lines here quote the box's table sizes (5760 and 4892), because an upload reads the box's
// database into the PC.
void AddUpload(std::vector<MatrixRow>& rows) {
    // Every table image whose CRC checks out is stored; success, and the box's data version,
    // only when all five arrived intact.
    const Transfer T = Transfer::Upload;
    const std::string connecting = "Connecting...";
    const std::string done = "System Config Image Transfer Success!";
    const std::string tvHalf = "TV CH Image Size [5760 Byte] : 50 % Complete";
    const std::string configHalf = "System Config Image Size [4892 Byte] : 50 % Complete";
    rows.push_back(
        Row("Upload_None", T, "none", {}, STEADY).Ends(O::Success, done).Holds("BBBBB", V::Box));
    rows.push_back(Row("Upload_Silence", T, "silence", Fault("silence"), QUICK)
                       .Ends(O::Failure, connecting)
                       .Holds("KKKKK", V::Kept));
    // Rows that corrupt the sizes reply expect "KKKKK" with the version kept, because no table has
    // been read at that point. The last status is still "Connecting...".
    rows.push_back(
        Row("Upload_BadCrcSizes", T, "bad-crc:1 (the sizes reply)", Fault("bad-crc:1"), QUICK)
            .Ends(O::Failure, connecting)
            .Holds("KKKKK", V::Kept));
    rows.push_back(Row("Upload_WrongCodeSizes", T, "wrong-code:1 (the sizes reply)",
                       Fault("wrong-code:1"), QUICK)
                       .Ends(O::Failure, connecting)
                       .Holds("KKKKK", V::Kept));
    // Cutting block 2, the TV table, leaves the satellites and transponders from the box and the
    // other three tables as they were. Version "0" marks the mixed database.
    rows.push_back(Row("Upload_ShortBlockTv", T, "short-block:2 (TV table cut, nothing after it)",
                       Fault("short-block:2"), QUICK)
                       .Ends(O::Failure, tvHalf)
                       .Holds("BBKKK", V::Zero));
    rows.push_back(Row("Upload_ShortBlockConfig", T, "short-block:4 (configuration cut)",
                       Fault("short-block:4"), QUICK)
                       .Ends(O::Failure, configHalf)
                       .Holds("BBBBK", V::Zero));
    // Only the damaged transponder image is refused, so the pattern is "BKBBB". The run reaches
    // the final status line and still fails, with version "0".
    rows.push_back(Row("Upload_TableCrcTransponders", T, "table-crc:1 (transponder image damaged)",
                       Fault("table-crc:1"), STEADY)
                       .Ends(O::Failure, done)
                       .Holds("BKBBB", V::Zero));
    // Here the damaged table is the last one, so the last status is its 100% line rather than the
    // success line.
    rows.push_back(Row("Upload_TableCrcConfig", T, "table-crc:4 (configuration image damaged)",
                       Fault("table-crc:4"), STEADY)
                       .Ends(O::Failure, "System Config Image Size [4892 Byte] : 100% Complete")
                       .Holds("BBBBK", V::Zero));
    // From the box's 144 bytes for 6 satellites, each satellite takes 24 bytes. So 6120 = 255 × 24
    // and the 6096-byte limit is 254 × 24. Nothing is read, and the status line states both
    // numbers.
    rows.push_back(
        Row("Upload_SizeAboveCapacity", T, "size:0:6120 (255 satellites announced)",
            Fault("size:0:6120"), STEADY)
            .Ends(O::Failure, "The box announces 6120 bytes for table 0; it holds at most 6096.")
            .Holds("KKKKK", V::Kept));
    // An announced radio size of 0 leaves the radio table as it was ('K'). The row still expects
    // success and the box's version.
    rows.push_back(Row("Upload_SizeZeroRadio", T, "size:3:0 (no radio channels announced)",
                       Fault("size:3:0"), STEADY)
                       .Ends(O::Success, done)
                       .Holds("BBBKB", V::Box));
    rows.push_back(
        Row("Upload_Delay", T, "delay:300 (within the port time-out)", Fault("delay:300"), STEADY)
            .Ends(O::Success, done)
            .Holds("BBBBB", V::Box));
    rows.push_back(
        Row("Upload_Garbage", T, "garbage:100 before the sizes reply", Fault("garbage:100"), QUICK)
            .Ends(O::Failure, connecting)
            .Holds("KKKKK", V::Kept));
    // The line drops inside the TV table, so the stored tables and the last status line match
    // Upload_ShortBlockTv.
    rows.push_back(Row("Upload_AdapterPulled", T,
                       "adapter pulled (hangup:13995, inside the TV table)", Fault("hangup:13995"),
                       QUICK)
                       .Ends(O::Failure, tvHalf)
                       .LosesLine()
                       .Holds("BBKKK", V::Zero));
    rows.push_back(Row("Upload_CancelBeforeSizes", T, "cancel before the sizes reply", {}, STEADY)
                       .CancelOn(CancelAt::Status, connecting)
                       .Ends(O::Cancelled, connecting)
                       .Holds("KKKKK", V::Kept));
    // Cancelling right after the transponder table's success line keeps exactly the two tables
    // already stored.
    rows.push_back(
        Row("Upload_CancelBetweenTables", T, "cancel after the transponder table", {}, STEADY)
            .CancelOn(CancelAt::Status, "TP Image Transfer Success!")
            .Ends(O::Cancelled, "TP Image Transfer Success!")
            .Holds("BBKKK", V::Zero));
    rows.push_back(Row("Upload_CancelInsideTable", T, "cancel inside the TV table", {}, STEADY)
                       .CancelOn(CancelAt::Status, tvHalf)
                       .Ends(O::Cancelled, tvHalf)
                       .Holds("BBKKK", V::Zero));
    rows.push_back(Row("Upload_CancelInLastTable", T, "cancel inside the configuration", {}, STEADY)
                       .CancelOn(CancelAt::Status, configHalf)
                       .Ends(O::Cancelled, configHalf)
                       .Holds("BBBBK", V::Zero));
}

// Status lines here quote the PC's table sizes (640 for transponders, 4800 for TV), because a
// download sends the PC's database to the box.
void AddDownload(std::vector<MatrixRow>& rows) {
    // The box stores the database only when all five tables arrived intact, and says so with r.
    const Transfer T = Transfer::Download;
    const std::string connecting = "Connecting ...";
    const std::string flash = "Wait for writing Image to Flash...";
    const std::string tpDone = "TP Image Size [640 Byte] : 100% Complete";
    const std::string tvHalf = "TV CH Image Size [4800 Byte] : 50 % Complete";
    rows.push_back(
        Row("Download_None", T, "none", {}, STEADY).Ends(O::Success, flash).Keeps(B::Complete));
    // Download rows that give up use RETRIED, because every q gets several port time-outs and
    // would take too long at 1/100.
    rows.push_back(Row("Download_Silence", T, "silence", Fault("silence"), RETRIED)
                       .Ends(O::Failure, connecting)
                       .Keeps(B::Nothing));
    // Reply 1 is the q before the satellites. The download goes no further than "Connecting ..."
    // and the box keeps nothing.
    rows.push_back(Row("Download_BadCrcFirstReady", T, "bad-crc:1 (q before the satellites)",
                       Fault("bad-crc:1"), RETRIED)
                       .Ends(O::Failure, connecting)
                       .Keeps(B::Nothing));
    // Reply 6 is the final r. The box has already stored the database, so the row expects a
    // failure together with B::Complete.
    rows.push_back(
        Row("Download_BadCrcStored", T, "bad-crc:6 (the final r)", Fault("bad-crc:6"), RETRIED)
            .Ends(O::Failure, flash)
            .Keeps(B::Complete));
    // Reply 3 is the q before the TV table. The last status is the transponders' 100% line,
    // because that table already went out.
    rows.push_back(Row("Download_WrongCodeReady", T, "wrong-code:3 (q before the TV table)",
                       Fault("wrong-code:3"), RETRIED)
                       .Ends(O::Failure, tpDone)
                       .Keeps(B::Nothing));
    rows.push_back(Row("Download_WrongCodeStored", T, "wrong-code:6 (the final r)",
                       Fault("wrong-code:6"), RETRIED)
                       .Ends(O::Failure, flash)
                       .Keeps(B::Complete));
    rows.push_back(
        Row("Download_Delay", T, "delay:300 (within the port time-out)", Fault("delay:300"), STEADY)
            .Ends(O::Success, flash)
            .Keeps(B::Complete));
    rows.push_back(
        Row("Download_Garbage", T, "garbage:100 before every reply", Fault("garbage:100"), RETRIED)
            .Ends(O::Failure, connecting)
            .Keeps(B::Nothing));
    // Fails with the transponders' 100% line as its last status and the box storing nothing.
    rows.push_back(Row("Download_AdapterPulled", T,
                       "adapter pulled (hangup:526, after the q of the transponders)",
                       Fault("hangup:526"), RETRIED)
                       .Ends(O::Failure, tpDone)
                       .LosesLine()
                       .Keeps(B::Nothing));
    rows.push_back(Row("Download_CancelBeforeReady", T, "cancel before the first q", {}, STEADY)
                       .CancelOn(CancelAt::Status, connecting)
                       .Ends(O::Cancelled, connecting)
                       .Keeps(B::Nothing));
    rows.push_back(
        Row("Download_CancelBetweenTables", T, "cancel after the transponder table", {}, STEADY)
            .CancelOn(CancelAt::Status, tpDone)
            .Ends(O::Cancelled, tpDone)
            .Keeps(B::Nothing));
    rows.push_back(Row("Download_CancelInsideTable", T, "cancel inside the TV table", {}, STEADY)
                       .CancelOn(CancelAt::Status, tvHalf)
                       .Ends(O::Cancelled, tvHalf)
                       .Keeps(B::Nothing));
    // Reply 6 carries a wrong code, so the PC never sees r and keeps waiting. The cancel fires
    // once the box's log shows the database stored, so the box keeps it all while the dialog
    // reports a cancel.
    rows.push_back(Row("Download_CancelInFinalWait", T,
                       "cancel in the final wait (stored, r lost: wrong-code:6)",
                       Fault("wrong-code:6"), STEADY)
                       .CancelOn(CancelAt::BoxLog, "stored downloaded.UDB")
                       .Ends(O::Cancelled, flash)
                       .Keeps(B::Complete));
}

// An image exchanges only two replies: q is reply 1 and the final r is reply 2. That is why the
// fault numbers here are 1 and 2.
void AddViaMain(std::vector<MatrixRow>& rows) {
    // The ready reply is looked for unchecked; the final r must be valid.
    const Transfer T = Transfer::ViaMain;
    // The two spaces before "%" are part of the status text. A cancel text or expectation that
    // drops one no longer matches.
    const std::string start = "Main Image Size [10000 Byte] : 0  % Complete";
    const std::string oneBlock = "Main Image Size [10000 Byte] : 33 % Complete";
    const std::string flash = "Wait for writing Image to Flash...";
    rows.push_back(
        Row("ViaMain_None", T, "none", {}, STEADY).Ends(O::Success, flash).Keeps(B::Complete));
    rows.push_back(Row("ViaMain_Silence", T, "silence", Fault("silence"), RETRIED)
                       .Ends(O::Failure, start)
                       .Keeps(B::Nothing));
    // A corrupted q still counts as ready because its CRC is not checked. This is the only bad-crc
    // row in the group that expects success.
    rows.push_back(Row("ViaMain_BadCrcReady", T, "bad-crc:1 (q; its CRC is not checked)",
                       Fault("bad-crc:1"), STEADY)
                       .Ends(O::Success, flash)
                       .Keeps(B::Complete));
    rows.push_back(
        Row("ViaMain_BadCrcStored", T, "bad-crc:2 (the final r)", Fault("bad-crc:2"), RETRIED)
            .Ends(O::Failure, flash)
            .Keeps(B::Complete));
    // The code of q is checked even though its CRC is not, so a wrong code fails before any block
    // is sent.
    rows.push_back(
        Row("ViaMain_WrongCodeReady", T, "wrong-code:1 (q)", Fault("wrong-code:1"), RETRIED)
            .Ends(O::Failure, start)
            .Keeps(B::Nothing));
    rows.push_back(Row("ViaMain_WrongCodeStored", T, "wrong-code:2 (the final r)",
                       Fault("wrong-code:2"), RETRIED)
                       .Ends(O::Failure, flash)
                       .Keeps(B::Complete));
    rows.push_back(
        Row("ViaMain_Delay", T, "delay:300 (within the port time-out)", Fault("delay:300"), STEADY)
            .Ends(O::Success, flash)
            .Keeps(B::Complete));
    rows.push_back(
        Row("ViaMain_Garbage", T, "garbage:100 before every reply", Fault("garbage:100"), RETRIED)
            .Ends(O::Failure, start)
            .Keeps(B::Nothing));
    rows.push_back(Row("ViaMain_NoReady", T, "no-ready:S", Fault("no-ready:S"), RETRIED)
                       .Ends(O::Failure, start)
                       .Keeps(B::Nothing));
    // The box stores the image but never sends r, so the PC fails in the flash wait while the box
    // holds the image.
    rows.push_back(Row("ViaMain_NoStored", T, "no-stored:S", Fault("no-stored:S"), RETRIED)
                       .Ends(O::Failure, flash)
                       .Keeps(B::Complete));
    // The box answers with another final reply instead of r and stores nothing. The PC ignores
    // that reply and fails in the flash wait.
    rows.push_back(Row("ViaMain_OtherFinal", T, "other-final:S (ignored; no r)",
                       Fault("other-final:S"), RETRIED)
                       .Ends(O::Failure, flash)
                       .Keeps(B::Nothing));
    // The image arrives but fails the box's check. The PC reaches the flash wait and the box keeps
    // nothing.
    rows.push_back(
        Row("ViaMain_BadImageCrc", T, "bad-image-crc:S", Fault("bad-image-crc:S"), RETRIED)
            .Ends(O::Failure, flash)
            .Keeps(B::Nothing));
    rows.push_back(Row("ViaMain_AdapterPulled", T, "adapter pulled (hangup:263, after q)",
                       Fault("hangup:263"), RETRIED)
                       .Ends(O::Failure, flash)
                       .LosesLine()
                       .Keeps(B::Nothing));
    rows.push_back(Row("ViaMain_CancelBeforeReady", T, "cancel before q", {}, STEADY)
                       .CancelOn(CancelAt::Status, start)
                       .Ends(O::Cancelled, start)
                       .Keeps(B::Nothing));
    rows.push_back(Row("ViaMain_CancelInsideImage", T, "cancel after the first block", {}, STEADY)
                       .CancelOn(CancelAt::Status, oneBlock)
                       .Ends(O::Cancelled, oneBlock)
                       .Keeps(B::Nothing));
    // no-stored:S keeps the box from answering, so the cancel lands once its log shows the fault.
    // The box keeps the full image even so.
    rows.push_back(Row("ViaMain_CancelInFinalWait", T, "cancel in the final wait (no-stored:S)",
                       Fault("no-stored:S"), STEADY)
                       .CancelOn(CancelAt::BoxLog, "fault no-stored S")
                       .Ends(O::Cancelled, flash)
                       .Keeps(B::Complete));
}

// The image sent through the boot loader has 5000 bytes, so every status line here quotes that
// size.
void AddViaBoot(std::vector<MatrixRow>& rows) {
    // A byte protocol driven by the box; only the flash wait has no limit of its own.
    const Transfer T = Transfer::ViaBoot;
    const std::string start = "Main Image Size [5000 Byte] : 0  % Complete";
    const std::string oneChunk = "Main Image Size [5000 Byte] : 50 % Complete";
    const std::string allChunks = "Main Image Size [5000 Byte] : 100% Complete";
    const std::string flash = "Wait for writing Image to Flash...";
    rows.push_back(
        Row("ViaBoot_None", T, "none", {}, STEADY).Ends(O::Success, flash).Keeps(B::Complete));
    rows.push_back(Row("ViaBoot_Silence", T, "silence", Fault("silence"), QUICK)
                       .Ends(O::Failure, start)
                       .Keeps(B::Nothing));
    rows.push_back(Row("ViaBoot_BootSilent", T, "boot-silent", Fault("boot-silent"), QUICK)
                       .Ends(O::Failure, start)
                       .Keeps(B::Nothing));
    rows.push_back(
        Row("ViaBoot_Delay", T, "delay:300 (within the port time-out)", Fault("delay:300"), STEADY)
            .Ends(O::Success, flash)
            .Keeps(B::Complete));
    // Unlike the other transfers, a 100-byte boot message before each byte does not stop this
    // protocol. The row expects success.
    rows.push_back(Row("ViaBoot_Garbage", T, "garbage:100 (a boot message) before every byte",
                       Fault("garbage:100"), STEADY)
                       .Ends(O::Success, flash)
                       .Keeps(B::Complete));
    // The line drops after the data request, so every chunk line up to 100% was already written
    // when the transfer fails.
    rows.push_back(Row("ViaBoot_AdapterPulledInData", T,
                       "adapter pulled (hangup:3, after the data request)", Fault("hangup:3"),
                       QUICK)
                       .Ends(O::Failure, allChunks)
                       .LosesLine()
                       .Keeps(B::Nothing));
    // Dropping the line after the checksum request leaves the flash wait as the last status and
    // the box with nothing.
    rows.push_back(Row("ViaBoot_AdapterPulledInFlashWait", T,
                       "adapter pulled (hangup:5, after the checksum request)", Fault("hangup:5"),
                       QUICK)
                       .Ends(O::Failure, flash)
                       .LosesLine()
                       .Keeps(B::Nothing));
    // boot-silent keeps the box from starting, so the cancel fires from the box's log while the PC
    // is still in the start wait.
    rows.push_back(Row("ViaBoot_CancelInStartWait", T, "cancel in the start wait (boot-silent)",
                       Fault("boot-silent"), STEADY)
                       .CancelOn(CancelAt::BoxLog, "fault boot-silent")
                       .Ends(O::Cancelled, start)
                       .Keeps(B::Nothing));
    rows.push_back(
        Row("ViaBoot_CancelInsideImage", T, "cancel after the first 2048-byte chunk", {}, STEADY)
            .CancelOn(CancelAt::Status, oneChunk)
            .Ends(O::Cancelled, oneChunk)
            .Keeps(B::Nothing));
    // boot-no-flash leaves the flash wait open. That wait has no limit of its own, so only the
    // cancel ends this row.
    rows.push_back(Row("ViaBoot_CancelInFlashWait", T, "cancel in the flash wait (boot-no-flash)",
                       Fault("boot-no-flash"), STEADY)
                       .CancelOn(CancelAt::BoxLog, "fault boot-no-flash")
                       .Ends(O::Cancelled, flash)
                       .Keeps(B::Nothing));
}

// CAS key, Neotion image and background picture share one pattern and differ in their final
// wait: the CAS key takes any valid reply as the answer, the other two wait for r only (16
// attempts for the Neotion image, 6 for the background).
struct ImageSend {
    // A const char* so that braced initialisers in Rows can pass a string literal. AddImage turns
    // it into a std::string before appending suffixes.
    const char* id;
    Transfer transfer;
    // This letter completes every fault name and box-log text, as in "no-ready:" + letter and
    // "fault no-stored " + letter.
    std::string letter;
    std::string line;     // progress line up to the percentage
    // Holds the trailing space too, so "33 " gives "… : 33 % Complete" in the same layout as the
    // main image lines.
    std::string oneBlock; // the percentage after the first block
    std::string storing;  // status in the final wait
    // Only the descriptions read this flag. The expectations of the WrongCodeStored and OtherFinal
    // rows are the same either way.
    bool otherCodeFails;  // a valid reply with another code than r ends the wait
};

// Each call appends 15 rows. They mirror AddViaMain without the NoReady and CRC-unchecked q cases,
// because here a bad CRC on q is a failure.
void AddImage(std::vector<MatrixRow>& rows, const ImageSend& k) {
    // Converted to std::string so id + "_None" concatenates; two const char* operands would not
    // compile.
    const std::string id = k.id;
    const Transfer T = k.transfer;
    const std::string& L = k.letter;
    // For the background image this yields "User Background Image Size [30000 Byte] : 0  %
    // Complete", in the same form as the main image's start line.
    const std::string start = k.line + "0  % Complete";
    // With line "CAS Key Image Size [10000 Byte] : " and oneBlock "33 ", the cancel waits for "CAS
    // Key Image Size [10000 Byte] : 33 % Complete".
    const std::string oneBlock = k.line + k.oneBlock + "% Complete";
    const std::string& storing = k.storing;
    rows.push_back(
        Row(id + "_None", T, "none", {}, STEADY).Ends(O::Success, storing).Keeps(B::Complete));
    rows.push_back(Row(id + "_Silence", T, "silence", Fault("silence"), RETRIED)
                       .Ends(O::Failure, start)
                       .Keeps(B::Nothing));
    // Reply 1 is q. A bad CRC on it fails before the first block, so the last status is the start
    // line.
    rows.push_back(Row(id + "_BadCrcReady", T, "bad-crc:1 (q)", Fault("bad-crc:1"), RETRIED)
                       .Ends(O::Failure, start)
                       .Keeps(B::Nothing));
    rows.push_back(
        Row(id + "_BadCrcStored", T, "bad-crc:2 (the final r)", Fault("bad-crc:2"), RETRIED)
            .Ends(O::Failure, storing)
            .Keeps(B::Complete));
    // Whichever way otherCodeFails points, the row expects failure in the final wait with the
    // image stored. Only the description differs.
    rows.push_back(Row(id + "_WrongCodeStored", T,
                       k.otherCodeFails
                           ? "wrong-code:2 (the final r; another code is a failure at once)"
                           : "wrong-code:2 (the final r; other codes are ignored)",
                       Fault("wrong-code:2"), RETRIED)
                       .Ends(O::Failure, storing)
                       .Keeps(B::Complete));
    rows.push_back(
        Row(id + "_Delay", T, "delay:300 (within the port time-out)", Fault("delay:300"), STEADY)
            .Ends(O::Success, storing)
            .Keeps(B::Complete));
    rows.push_back(
        Row(id + "_Garbage", T, "garbage:100 before every reply", Fault("garbage:100"), RETRIED)
            .Ends(O::Failure, start)
            .Keeps(B::Nothing));
    rows.push_back(Row(id + "_NoReady", T, "no-ready:" + L, Fault("no-ready:" + L), RETRIED)
                       .Ends(O::Failure, start)
                       .Keeps(B::Nothing));
    rows.push_back(Row(id + "_NoStored", T, "no-stored:" + L, Fault("no-stored:" + L), RETRIED)
                       .Ends(O::Failure, storing)
                       .Keeps(B::Complete));
    // The box answers with something other than r and stores nothing, so B::Nothing holds whether
    // the PC fails at once or keeps waiting.
    rows.push_back(
        Row(id + "_OtherFinal", T,
            "other-final:" + L + (k.otherCodeFails ? " (failure at once)" : " (ignored)"),
            Fault("other-final:" + L), RETRIED)
            .Ends(O::Failure, storing)
            .Keeps(B::Nothing));
    rows.push_back(
        Row(id + "_BadImageCrc", T, "bad-image-crc:" + L, Fault("bad-image-crc:" + L), RETRIED)
            .Ends(O::Failure, storing)
            .Keeps(B::Nothing));
    // This uses the same hangup point as ViaMain_AdapterPulled and expects the final-wait status
    // with nothing stored.
    rows.push_back(Row(id + "_AdapterPulled", T, "adapter pulled (hangup:263, after q)",
                       Fault("hangup:263"), RETRIED)
                       .Ends(O::Failure, storing)
                       .LosesLine()
                       .Keeps(B::Nothing));
    rows.push_back(Row(id + "_CancelBeforeReady", T, "cancel before q", {}, STEADY)
                       .CancelOn(CancelAt::Status, start)
                       .Ends(O::Cancelled, start)
                       .Keeps(B::Nothing));
    rows.push_back(Row(id + "_CancelInsideImage", T, "cancel after the first block", {}, STEADY)
                       .CancelOn(CancelAt::Status, oneBlock)
                       .Ends(O::Cancelled, oneBlock)
                       .Keeps(B::Nothing));
    // The box never answers after storing, so the cancel keys on its log entry for the fault. The
    // box keeps the full image although the dialog reports a cancel.
    rows.push_back(Row(id + "_CancelInFinalWait", T,
                       "cancel in the final wait (no-stored:" + L + ")", Fault("no-stored:" + L),
                       STEADY)
                       .CancelOn(CancelAt::BoxLog, "fault no-stored " + L)
                       .Ends(O::Cancelled, storing)
                       .Keeps(B::Complete));
}

// The order of the adders fixes the order of the rows in the returned vector.
std::vector<MatrixRow> Rows() {
    std::vector<MatrixRow> rows;
    AddConnect(rows);
    AddUpload(rows);
    AddDownload(rows);
    AddViaMain(rows);
    AddViaBoot(rows);
    // The CAS key is the one image whose final wait ends on any valid reply, so otherCodeFails is
    // true here.
    AddImage(rows, {"CasKey", Transfer::CasKey, "U", "CAS Key Image Size [10000 Byte] : ", "33 ",
                    "Wait for write to CAS Key Image...", true});
    AddImage(rows, {"Neotion", Transfer::Neotion, "^", "NEOTION Image Size [12000 Byte] : ", "33 ",
                    "Wait for write to NEOTION Image...", false});
    // The 30000-byte picture uses "12 " as its first-block percentage, while the two smaller
    // images use "33 ".
    AddImage(rows, {"Background", Transfer::Background, "_",
                    "User Background Image Size [30000 Byte] : ", "12 ",
                    "Wait for write to User Background Image...", false});
    return rows;
}

} // namespace

// The function-local static is built once, on the first call; C++ makes that initialisation
// thread-safe. The returned reference stays valid for the rest of the program.
const std::vector<MatrixRow>& FaultMatrixRows() {
    static const std::vector<MatrixRow> rows = Rows();
    return rows;
}

// The switch has one case for each of the eight enumerators, and each returns a string literal, so
// the pointer never dangles.
const char* TransferName(Transfer transfer) {
    switch (transfer) {
    case Transfer::Connect:
        return "Connect";
    case Transfer::Upload:
        return "Upload database";
    case Transfer::Download:
        return "Download database";
    case Transfer::ViaMain:
        return "Main image via main";
    case Transfer::ViaBoot:
        return "Main image via boot";
    case Transfer::CasKey:
        return "CAS key";
    case Transfer::Neotion:
        return "Neotion image";
    case Transfer::Background:
        return "Background picture";
    }
    // Reached only for a value outside the enumerators, for example one cast from an integer.
    return "?";
}
