#pragma once

#include "common/Message.h"

#include <string>
#include <string_view>
#include <vector>

// The satellites.xml list satellite receivers and their editors exchange: a <satellites> root
// of <sat name position flags> elements (position in tenths of a degree, negative for West)
// with <transponder frequency symbol_rate polarization fec_inner system modulation/> children
// (frequency in kHz, symbol rate in symbols per second, polarization 0 horizontal, 1
// vertical, 2 left, 3 right; fec_inner 0 auto, 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8, 6 8/9, 7
// 3/5, 8 4/5, 9 9/10, 15 none; system 0 DVB-S, 1 DVB-S2; modulation 0 auto, 1 QPSK, 2 8PSK,
// 3 QAM16, 4 16APSK, 5 32APSK).
//
// Import adds what the database lacks: a satellite of the file is matched with one of the
// database at its position (by name among several there), else by name; an unmatched one is
// added. Its transponders are matched by frequency (MHz) and polarisation; one that is
// missing is added, one that is there with another symbol rate or FEC is reported and left as
// it is, so channels keep their transponders. Values go into the box's units and codes
// (MHz, kS/s, "Horizon"/"Vertical", the FEC masks); a transponder the box cannot take
// (circular polarisation, a DVB-S2 only modulation, a FEC it has no code for, values beyond
// its fields) is reported and left out. One added outside the band its satellite's LNB
// receives (db/LnbBands.h) gets a remark. A full table stops the import of what would not fit,
// naming the limit.

struct SatellitesImport {
    bool ok = false;
    // The file could not be read or parsed: one sentence with the line and the reason.
    std::string error;
    // One line for each satellite added or matched and each transponder left out or
    // differing, in file order (UTF-8).
    std::vector<std::string> report;
    int satellitesAdded = 0;
    int transpondersAdded = 0;
    int transpondersPresent = 0;
    int transpondersDiffering = 0;
    int transpondersLeftOut = 0;
    // Of those added, the ones outside the band their satellite's LNB receives (each with a
    // line in the report).
    int transpondersOutOfBand = 0;
};

// Imports satellites.xml text into the database in memory; only the satellites whose names
// are in `only` when it is not empty. A file that cannot be parsed changes nothing.
SatellitesImport ImportSatellitesXml(std::string_view text, const std::vector<std::string>& only);
SatellitesImport ImportSatellitesFile(const std::string& path,
                                      const std::vector<std::string>& only);

// The satellites and their transponders as satellites.xml text; `notes` gets a line for each
// transponder whose polarisation or FEC the format has no code for (written as auto / left
// out as said there).
std::string BuildSatellitesXml(std::vector<std::string>& notes);
CResult<> ExportSatellitesFile(const std::string& path, std::vector<std::string>& notes);
