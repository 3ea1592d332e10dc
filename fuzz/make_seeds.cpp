// Makes the seed corpora of the fuzz targets: `fuzz_make_seeds FOLDER` writes FOLDER/<target>/.
// The box's side of each procedure is recorded from the simulated box's own protocol, run in
// this process against the PC's procedure, and checked to replay to a success through the
// scripted box before it is written; the other seeds are small files of each kind (databases
// and main images as the core reads them, pictures as the encoder's header bound reads them).

#include "FuzzCheck.h"
#include "PcSide.h"
#include "ScriptedBox.h"

#include "BootLoader.h"
#include "BoxIdentity.h"
#include "BoxProtocol.h"
#include "common/Endian.h"
#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/UdbFile.h"
#include "link/LinkContext.h"
#include "link/LinkOperation.h"
#include "link/UdbTransfer.h"
#include "prep/HexScanner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where a .UDB header keeps its data version and its four counts.
constexpr int UDB_VERSION_OFFSET = 12;
constexpr int UDB_COUNTS_OFFSET = 28;

// What the simulated box sends, held until the PC reads it.
class Line : public BoxOutput {
  public:
    void send(std::vector<uint8_t> bytes, std::chrono::milliseconds) override {
        queued.insert(queued.end(), bytes.begin(), bytes.end());
    }
    std::deque<uint8_t> queued;
};

// The port of a PC wired straight to the simulated box. Every read is written down as the
// scripted box would have to play it: a short read ends an arrival.
class Loopback : public CComm {
  public:
    Loopback(BoxInput& box, Line& line) : m_Box(box), m_Line(line) {}

    int Read(uint8_t* buffer, uint32_t length, uint32_t& received) override {
        const size_t n = std::min<size_t>(length, m_Line.queued.size());
        std::copy_n(m_Line.queued.begin(), n, buffer);
        m_Line.queued.erase(m_Line.queued.begin(), m_Line.queued.begin() + n);
        arrivals.back().insert(arrivals.back().end(), buffer, buffer + n);
        received = static_cast<uint32_t>(n);
        if (n < length) {
            arrivals.emplace_back();
            // The PC waits for a box that has nothing more to say: a recording ends here.
            FUZZ_CHECK(++m_SilentReads < 64);
            return 0;
        }
        return 1;
    }
    int Write(const uint8_t* buffer, uint32_t length, uint32_t& written) override {
        m_Box.receive(buffer, length, SimClock::now());
        written = length;
        return 1;
    }

    std::vector<std::vector<uint8_t>> arrivals{{}};

  private:
    BoxInput& m_Box;
    Line& m_Line;
    int m_SilentReads = 0;
};

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
}

std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The box's side of one run of the procedure against the simulated box.
std::vector<uint8_t> Record(int index, int preset, const BoxSettings& settings) {
    const PcSide pc = PreparePcSide(index, preset);
    EventLog log;
    Line line;
    BoxProtocol protocol(settings, log, line);
    BootLoader loader(settings, log, line);
    BoxInput& box = settings.boot ? static_cast<BoxInput&>(loader) : protocol;
    Loopback port(box, line);

    CStopFlag stop;
    std::vector<bool> results;
    LinkReports reports;
    reports.result = [&](bool success) {
        results.push_back(success);
        stop.Set();
    };
    LinkTiming timing;
    for (int* ms : {&timing.connectPauseMs, &timing.reportPauseMs, &timing.finishPauseMs,
                    &timing.tablePauseMs, &timing.mainCrcPauseMs})
        *ms = 0;
    LinkContext ctx(port, stop, timing, reports);
    std::FILE* file = pc.imageText.empty() ? nullptr : OpenText(pc.imageText);
    ctx.mainImage = HexImageReader(file);
    ctx.size = &pc.imageSize;
    FindLinkOperation(kProcedureCodes[index])->procedure(ctx);
    if (file)
        std::fclose(file);
    FUZZ_CHECK(results == std::vector<bool>{true});
    while (!port.arrivals.empty() && port.arrivals.back().empty())
        port.arrivals.pop_back();
    const std::vector<uint8_t> script = ScriptedBox::Encode(port.arrivals);

    // The recording plays back to the same success.
    const PcSide again = PreparePcSide(index, preset);
    ScriptedRunOptions options;
    options.size = &again.imageSize;
    if (!again.imageText.empty())
        options.imageFile = OpenText(again.imageText);
    const ScriptedRun run = RunAgainstScript(FindLinkOperation(kProcedureCodes[index])->procedure,
                                             script.data(), script.size(), options);
    if (options.imageFile)
        std::fclose(options.imageFile);
    FUZZ_CHECK(run.results == std::vector<bool>{true});
    return script;
}

void BoxProcedureSeeds(const fs::path& dir) {
    BoxSettings settings;
    settings.featureTag = "NEOTION";
    for (int index = 0; index < PROCEDURE_COUNT; ++index) {
        BoxSettings box = settings;
        box.boot = kProcedureCodes[index] == LINK_MAIN_VIA_BOOT;
        for (int preset = 0; preset < PRESET_COUNT; ++preset) {
            // An upload seed carries every table the box holds: keep the smallest and the
            // largest database (9 and 30 KiB).
            if (kProcedureCodes[index] == LINK_UPLOAD_UDB && (preset == 1 || preset == 2))
                continue;
            const auto byte0 = static_cast<uint8_t>(index | preset << 4);
            const std::vector<uint8_t> seed = Cat({byte0}, Record(index, preset, box));
            Write(dir / "box_procedures" /
                      (std::string(ProcedureName(index)) + "-" + std::to_string(preset)),
                  seed);
        }
    }
}

void UploadSeeds(const fs::path& dir) {
    struct Seed {
        const char* name;
        uint8_t flags;
        uint32_t sizes[TABLE_IMAGE_COUNT];
        uint8_t faults[5];
    };
    const Seed seeds[] = {
        {"small", 0, {144, 768, 5760, 1440, 4892}, {0, 0, 0, 0, 0}},
        {"config-only", 0, {0, 0, 0, 0, 4892}, {0, 0, 0, 0, 0}},
        {"one-each", 0x10, {24, 16, 48, 48, 4892}, {0, 0, 0, 0, 0}},
        {"odd-sizes", 0x20, {25, 17, 4096, 4097, 100}, {0, 0, 0, 0, 0}},
        {"image-crc", 0, {144, 768, 0, 0, 4892}, {0, 1 | 3 << 3, 0, 0, 0}},
        {"cut-block", 0x08, {144, 768, 5760, 0, 4892}, {0, 0, 2 | 9 << 3, 0, 0}},
        {"split", 0x30, {144, 768, 5760, 1440, 4892}, {6 | 31 << 3, 0, 3, 5, 4}},
        {"garbage", 0, {48, 32, 96, 96, 4892}, {0, 0, 0, 7 | 2 << 3, 0}},
        {"too-big", 1, {6097, 0, 0, 0, 4892}, {0, 0, 0, 0, 0}},
    };
    for (const Seed& s : seeds) {
        std::vector<uint8_t> bytes{s.flags};
        for (uint32_t size : s.sizes) {
            uint8_t word[4];
            WriteU32LE(word, size);
            bytes.insert(bytes.end(), word, word + 4);
        }
        bytes.insert(bytes.end(), s.faults, s.faults + 5);
        for (const char* text : {"Astra 1", "News 24\x01\x02\x03", "\x10\x27\xff"})
            bytes.insert(bytes.end(), text, text + std::char_traits<char>::length(text));
        Write(dir / "v_reply_upload" / s.name, bytes);
    }
}

void UdbSeeds(const fs::path& dir) {
    for (int preset = 0; preset < PRESET_COUNT; ++preset) {
        BeforeDatabase(preset);
        Write(dir / "udb_load" / ("sample-" + std::to_string(preset)), BuildUdbImage());
    }
    BeforeDatabase(1);
    std::vector<uint8_t> cut = BuildUdbImage();
    cut.resize(cut.size() - 100);
    Write(dir / "udb_load" / "cut-short", cut);
    Write(dir / "udb_load" / "mark-only", {cut.begin(), cut.begin() + UDB_MARK_SIZE});

    // Each way a file is refused, and a version that fills its field.
    Write(dir / "udb_load" / "empty", {});
    Write(dir / "udb_load" / "header-cut", {cut.begin(), cut.begin() + UDB_HEADER_SIZE - 5});
    BeforeDatabase(0);
    const std::vector<uint8_t> sample = BuildUdbImage();
    std::vector<uint8_t> over = sample;
    WriteU16LE(over.data() + UDB_COUNTS_OFFSET, 0xFFFF); // satellites
    Write(dir / "udb_load" / "count-over-capacity", over);
    Write(dir / "udb_load" / "bytes-after", Cat(sample, {0x00, 0x55, 0xFF}));
    std::vector<uint8_t> version = sample;
    std::fill_n(version.begin() + UDB_VERSION_OFFSET, DATA_VERSION_LEN, 'V');
    Write(dir / "udb_load" / "version-without-end", version);
}

std::vector<uint8_t> Text(uint8_t control, const std::string& text) {
    std::vector<uint8_t> bytes(text.size() + 1, control);
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

void HexSeeds(const fs::path& dir) {
    const std::string image = MainImageText(96);
    Write(dir / "hex_image" / "image", Text(0, image));
    Write(dir / "hex_image" / "image-at-chunk-end", Text(0xC0 | 40, image));
    std::string lower = image;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    Write(dir / "hex_image" / "lower-case", Text(0, lower));
    std::string prefixed = "0x7FF00000\r\n";
    for (int i = 0; i < 90; ++i)
        prefixed += (i % 8 == 0 ? "0X00010000 0x" : "0x") + std::to_string(i % 10) +
                    (i % 16 == 15 ? "\r\n" : "\t");
    Write(dir / "hex_image" / "prefixes-and-words", Text(0, prefixed));
    Write(dir / "hex_image" / "marker-only", Text(0, "7FE00000\n"));
    Write(dir / "hex_image" / "broken", Text(0xC0 | 3, "7FE00000 50 00 0g 12\n"));
    Write(dir / "hex_image" / "long-number",
          Text(0xC0 | 30, "7FE00000 " + std::string(80, '0') + "5 ff 123456789ab 00\n"));

    // What the inspection refuses or takes at its edges: no text, a marker that is not an
    // image's, the other marker, an information block cut short or of size 0, the last number
    // at the end of the file, and a file that is no text at all.
    Write(dir / "hex_image" / "empty", Text(0, ""));
    Write(dir / "hex_image" / "blank", Text(0, " \r\n\t\n"));
    std::string other = image;
    other.replace(0, 8, "7FE00001");
    Write(dir / "hex_image" / "wrong-marker", Text(0, other));
    other.replace(0, 8, "7FF00000");
    Write(dir / "hex_image" / "marker-b", Text(0, other));
    Write(dir / "hex_image" / "block-cut", Text(0, "7FE00000\n50 01 02 03\n"));
    Write(dir / "hex_image" / "block-size-zero", Text(0, "7FE00000\n00 11 22\n"));
    std::string unended = image;
    while (!unended.empty() && std::isspace(static_cast<unsigned char>(unended.back())))
        unended.pop_back();
    Write(dir / "hex_image" / "no-final-newline", Text(0, unended));
    BeforeDatabase(0);
    const std::vector<uint8_t> udb = BuildUdbImage();
    Write(dir / "hex_image" / "binary", Cat({0}, {udb.begin(), udb.begin() + 96}));
}

// A picture file built byte by byte; writing past the end lengthens it.
class Picture {
  public:
    explicit Picture(bool littleEndian = true) : m_Le(littleEndian) {}

    Picture& Put(size_t at, uint64_t value, int size) {
        if (bytes.size() < at + size)
            bytes.resize(at + size);
        for (int i = 0; i < size; ++i)
            bytes[at + (m_Le ? i : size - 1 - i)] = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    Picture& Fill(size_t at, size_t length, unsigned seed) {
        for (size_t i = 0; i < length; ++i)
            Put(at + i, (i * 31 + seed) & 0xFF, 1);
        return *this;
    }
    // A TIFF header pointing at the first image directory.
    Picture& TiffHeader(uint32_t firstDirectory) {
        Put(0, m_Le ? 0x4949 : 0x4D4D, 2);
        return Put(2, 42, 2).Put(4, firstDirectory, 4);
    }
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value; // a SHORT that fits is stored in the first two bytes
    };
    // A TIFF image directory at `at`: its entries and the offset of the next one.
    Picture& Directory(size_t at, const std::vector<Entry>& entries, uint32_t next = 0) {
        Put(at, entries.size(), 2);
        size_t p = at + 2;
        for (const Entry& e : entries) {
            Put(p, e.tag, 2).Put(p + 2, e.type, 2).Put(p + 4, e.count, 4);
            if (e.type == 3 && e.count <= 2)
                Put(p + 8, e.value, 2).Put(p + 10, 0, 2);
            else
                Put(p + 8, e.value, 4);
            p += 12;
        }
        return Put(p, next, 4);
    }

    std::vector<uint8_t> bytes;

  private:
    bool m_Le;
};

// The 18-byte Targa header: ID length, colour map (type, entries, bits), image type, size and
// bits per pixel.
Picture TargaHeader(int idLength, int mapType, int mapEntries, int mapBits, int imageType,
                    int width, int height, int pixelBits) {
    Picture t;
    t.Put(0, idLength, 1).Put(1, mapType, 1).Put(2, imageType, 1);
    t.Put(5, mapEntries, 2).Put(7, mapBits, 1);
    t.Put(12, width, 2).Put(14, height, 2).Put(16, pixelBits, 1).Put(17, 0x20, 1);
    return t;
}

// The Targa 2.0 footer: no extension area, no developer area, the signature.
void TargaFooter(Picture& t) {
    const size_t at = t.bytes.size();
    t.Put(at, 0, 4).Put(at + 4, 0, 4);
    const char signature[] = "TRUEVISION-XFILE.";
    for (size_t i = 0; i < sizeof signature; ++i)
        t.Put(at + 8 + i, static_cast<uint8_t>(signature[i]), 1);
}

void PictureSeeds(const fs::path& dir) {
    const fs::path out = dir / "picture_bound";
    constexpr uint16_t SHORT = 3, LONG = 4;
    {
        // 8x8 true colour, an image ID of 5 bytes.
        Picture t = TargaHeader(5, 0, 0, 0, 2, 8, 8, 24);
        t.Fill(18, 5 + 8 * 8 * 3, 1);
        TargaFooter(t);
        Write(out / "targa-plain", t.bytes);
    }
    {
        // 8x8 of 32 bits run-length coded: each row one run packet, the last row raw.
        Picture t = TargaHeader(0, 0, 0, 0, 10, 8, 8, 32);
        size_t at = 18;
        for (int row = 0; row < 7; ++row, at += 5)
            t.Put(at, 0x80 | 7, 1).Fill(at + 1, 4, row);
        t.Put(at, 7, 1).Fill(at + 1, 8 * 4, 9);
        TargaFooter(t);
        Write(out / "targa-rle", t.bytes);
    }
    {
        // 8x8 of 8-bit indexes into a map of 16 colours of 24 bits.
        Picture t = TargaHeader(0, 1, 16, 24, 1, 8, 8, 8);
        t.Fill(18, 16 * 3 + 64, 3);
        Write(out / "targa-colour-map", t.bytes);
    }
    {
        const std::vector<uint8_t> header = TargaHeader(0, 0, 0, 0, 2, 8, 8, 24).bytes;
        Write(out / "targa-cut-header", {header.begin(), header.end() - 1});
    }
    {
        // 8x8 RGB in two strips of four rows; the sample sizes and strip tables lie outside
        // the directory.
        Picture t;
        t.TiffHeader(8).Directory(8, {{256, SHORT, 1, 8},
                                      {257, SHORT, 1, 8},
                                      {258, SHORT, 3, 200},
                                      {259, SHORT, 1, 1},
                                      {262, SHORT, 1, 2},
                                      {273, LONG, 2, 208},
                                      {277, SHORT, 1, 3},
                                      {278, SHORT, 1, 4},
                                      {279, LONG, 2, 216}});
        t.Put(200, 8, 2).Put(202, 8, 2).Put(204, 8, 2);
        t.Put(208, 224, 4).Put(212, 320, 4).Put(216, 96, 4).Put(220, 96, 4);
        t.Fill(224, 192, 5);
        Write(out / "tiff-strips", t.bytes);
    }
    {
        // Big-endian 16x16 grey in one tile.
        Picture t(false);
        t.TiffHeader(8).Directory(8, {{256, SHORT, 1, 16},
                                      {257, SHORT, 1, 16},
                                      {258, SHORT, 1, 8},
                                      {262, SHORT, 1, 1},
                                      {322, SHORT, 1, 16},
                                      {323, SHORT, 1, 16},
                                      {324, LONG, 1, 128},
                                      {325, LONG, 1, 256}});
        t.Fill(128, 256, 7);
        Write(out / "tiff-tile", t.bytes);
    }
    {
        // A thumbnail and the picture in a chain of directories, and a third directory named
        // by the second's SubIFDs.
        Picture t;
        t.TiffHeader(8);
        t.Directory(8,
                    {{254, LONG, 1, 1},
                     {256, SHORT, 1, 2},
                     {257, SHORT, 1, 2},
                     {273, LONG, 1, 300},
                     {279, LONG, 1, 4}},
                    100);
        t.Directory(100, {{256, SHORT, 1, 8},
                          {257, SHORT, 1, 8},
                          {273, LONG, 1, 304},
                          {279, LONG, 1, 64},
                          {330, LONG, 1, 200}});
        t.Directory(
            200, {{256, SHORT, 1, 4}, {257, SHORT, 1, 4}, {273, LONG, 1, 368}, {279, LONG, 1, 16}});
        t.Fill(300, 4 + 64 + 16, 11);
        Write(out / "tiff-chain", t.bytes);
    }
    {
        // A directory that names itself as the next one.
        Picture t;
        t.TiffHeader(8).Directory(
            8, {{256, SHORT, 1, 4}, {257, SHORT, 1, 4}, {273, LONG, 1, 62}, {279, LONG, 1, 16}}, 8);
        t.Fill(62, 16, 13);
        Write(out / "tiff-loop", t.bytes);
    }
    {
        // The first directory lies beyond the end of the file.
        Picture t(false);
        t.TiffHeader(4096).Fill(8, 24, 17);
        Write(out / "tiff-directory-outside", t.bytes);
    }
}

void ConnectSeeds(const fs::path& dir) {
    BoxSettings settings;
    std::vector<uint8_t> block(80);
    const std::string image = MainImageText(88);
    for (const char* tag : {"", "NEOTION"}) {
        if (*tag)
            settings.featureTag = tag;
        Packet reply = MakeIdentityReply(settings);
        SealPacket(reply);
        Write(dir / "connect_reply" / (std::string("reply") + (*tag ? "-neotion" : "")),
              std::vector<uint8_t>(reply.begin(), reply.end()));
    }
    settings.identity = "STX07BC1";
    settings.dataVersion = "STSP05-2006.12.21";
    Packet reply = MakeIdentityReply(settings);
    SealPacket(reply);
    std::vector<uint8_t> withBlock(reply.begin(), reply.end());
    // The block of MainImageText: the bytes after the marker.
    FUZZ_CHECK(image.compare(0, 9, "7FE00000\n") == 0);
    for (size_t i = 9; i + 2 <= image.size() && withBlock.size() < PACKET_SIZE + 80; i += 3)
        withBlock.push_back(static_cast<uint8_t>(std::stoul(image.substr(i, 2), nullptr, 16)));
    Write(dir / "connect_reply" / "reply-and-block", withBlock);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
        return 2;
    }
    const fs::path dir = argv[1];
    BoxProcedureSeeds(dir);
    UploadSeeds(dir);
    UdbSeeds(dir);
    HexSeeds(dir);
    ConnectSeeds(dir);
    PictureSeeds(dir);
    return 0;
}
