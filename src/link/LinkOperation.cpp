/*
 * Maps each operation code to its titles, result texts and transfer procedure, and opens the
 * serial port the same way for every transfer. FindLinkOperation scans the fixed table in order
 * and returns the first entry whose code matches. Callers then run that entry's procedure on a
 * port that OpenLinkPort has set up.
 */
#include "link/LinkOperation.h"

#include "link/Connect.h"
#include "link/ImageTransfer.h"
#include "link/MainImage.h"
#include "link/UdbTransfer.h"

namespace {

// One entry per operation code. Only the connect has no success text, so it shows no box on
// success.
const LinkOperationInfo kOperations[] = {
    {LINK_CONNECT, "Connecting STB", "Connection Error", nullptr,
     "Error! Connect with the SetTopBox.", ConnectThread},
    {LINK_MAIN_VIA_MAIN, "Download MainImage via Main", "Upgrade",
     "The software upgraded successfully!", "The software upgrade error!", MainViaMainThread},
    {LINK_MAIN_VIA_BOOT, "Download MainImage via Boot", "Upgrade",
     "The software upgraded successfully!", "The software upgrade error!", MainViaBootThread},
    {LINK_UPLOAD_UDB, "Upload User Database", "Transfer UDB Data",
     "The UDB Data transfer successfully!", "The UDB Data transfer error!", UploadUdbThread},
    {LINK_DOWNLOAD_UDB, "Download User Database", "Transfer UDB Data",
     "The UDB Data transfer successfully!", "The UDB Data transfer error!", DownloadUdbThread},
    {LINK_CAS_KEY, "Download Cas key Image", "Transfer CasKey Image",
     "The CasKey Image transfer successfully!", "The CasKey Image transfer error!", CasKeyThread},
    {LINK_NEOTION, "Download Neotion Image", "Transfer Neotion Image",
     "The Neotion Image transfer successfully!", "The Neotion Image transfer error!",
     NeotionThread},
    {LINK_BACKGROUND, "Download User Background Image", "Transfer User Background Image",
     "The User Background Image transfer successfully!",
     "The User Background Image transfer error!", BackgroundThread},
};

} // namespace

const LinkOperationInfo* FindLinkOperation(int code) {
    for (const auto& op : kOperations) {
        if (op.code == code)
            return &op;
    }
    return nullptr;
}

bool OpenLinkPort(CComm& comm, const LinkPort& port, const LinkTiming& timing) {
    comm.SetPort(port.number, LINK_QUEUE_SIZE, LINK_QUEUE_SIZE);
    comm.SetDevice(port.device);
    comm.SetPollStep(static_cast<uint32_t>(timing.pollStepMs));
    comm.BuildDcb(LINK_MODE);
    // The results of this first open and close are ignored. The mode string is built again below,
    // and only that second refusal ends the setup.
    comm.Open();
    comm.Close();
    if (!comm.BuildDcb(LINK_MODE))
        return false;
    comm.SetIoTimeout(static_cast<uint32_t>(timing.ioTimeoutMs));
    comm.SetTimeouts(0xFFFFFFFFu, 0, 0, 100, 0);
    return comm.Open() != 0;
}
