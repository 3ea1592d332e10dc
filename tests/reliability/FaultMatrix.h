#pragma once

#include <string>
#include <vector>

// The fault matrix: every transfer against every fault the simulated box can put on the line
// where it means something, a cancel at each stage of each transfer, and the adapter pulled
// out in the middle. Each row says what the user must get: the outcome, the result box, the
// status line left in the dialog, what the PC's database and the box hold afterwards.

enum class Transfer { Connect, Upload, Download, ViaMain, ViaBoot, CasKey, Neotion, Background };

enum class Outcome {
    Success,   // the procedure reported success: the success box (none for a connect)
    Failure,   // the procedure reported failure: the failure box
    Cancelled, // the user's cancel came first: the failure box, shown by the dialog
};

// When the user presses Cancel.
enum class CancelAt {
    Never,
    Status, // as the procedure writes this status line
    BoxLog, // once the box's log holds this text
};

// What the box keeps of what the PC sent (downloads and images).
enum class BoxKeeps {
    Nothing,  // the box stored nothing
    Complete, // the box stored exactly what the PC sent
    Unused,   // connect and upload: the box is only read
};

// What the data version reads afterwards. Connect: the STB info's Data Ver; every other
// transfer: the version of the database in memory.
enum class Version {
    Kept, // as before the transfer
    Box,  // the box's data version
    Zero, // "0": the database holds part of the box's tables
    Dots, // "...": the failed connect's mark
};

struct MatrixRow {
    std::string id;   // test name
    std::string what; // the fault or the cancel, for the table
    Transfer transfer;
    std::vector<std::string> box; // stb-sim arguments beyond the database and the boot switch
    double scale;                 // every link time divided by this
    CancelAt cancelAt = CancelAt::Never;
    std::string cancelText;

    Outcome outcome = Outcome::Success;
    std::string lastStatus; // the last status line the transfer writes
    bool lineLost = false;  // the port reported the line to the box lost, once
    // Upload: per table (satellites, transponders, TV, radio, configuration) 'B' for the
    // box's image, 'K' for the table kept as it was. Every other transfer keeps all five.
    const char* tables = "KKKKK";
    Version version = Version::Kept;
    BoxKeeps boxKeeps = BoxKeeps::Unused;

    // The expectations, for writing the rows as one line each.
    MatrixRow& Ends(Outcome o, std::string status) {
        outcome = o;
        lastStatus = std::move(status);
        return *this;
    }
    MatrixRow& CancelOn(CancelAt at, std::string text) {
        cancelAt = at;
        cancelText = std::move(text);
        return *this;
    }
    MatrixRow& LosesLine() {
        lineLost = true;
        return *this;
    }
    MatrixRow& Holds(const char* t, Version v) {
        tables = t;
        version = v;
        return *this;
    }
    MatrixRow& Keeps(BoxKeeps k) {
        boxKeeps = k;
        return *this;
    }
};

const std::vector<MatrixRow>& FaultMatrixRows();

const char* TransferName(Transfer transfer);
