#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DatabaseTables;

// The database travels to and from the box as five images, one per table, in this order; the
// order is also the table number the blocks of each image carry on the wire. ("List" is the
// editor's word for the four lists on screen; "image" is the byte image of one table.)
enum class TableImage : uint8_t {
    Satellites = 0,
    Transponders = 1,
    TvChannels = 2,
    RadioChannels = 3,
    SystemConfig = 4,
};

constexpr size_t TABLE_IMAGE_COUNT = 5;

constexpr std::array<TableImage, TABLE_IMAGE_COUNT> kTableImages = {
    TableImage::Satellites, TableImage::Transponders, TableImage::TvChannels,
    TableImage::RadioChannels, TableImage::SystemConfig};

// Position of an image in the transfer order (and in arrays of sizes).
constexpr size_t ImageIndex(TableImage image) {
    return static_cast<size_t>(image);
}

// The channel images may be left out when they are empty; the others always travel.
constexpr bool IsChannelImage(TableImage image) {
    return image == TableImage::TvChannels || image == TableImage::RadioChannels;
}

// Image capacities in bytes (a full table), in transfer order.
extern const std::array<uint32_t, TABLE_IMAGE_COUNT> TABLE_IMAGE_CAPACITY;

// The size in bytes of one record of the image's table; 0 for the configuration block, which
// has no records.
uint32_t ImageRecordSize(TableImage image);

// The five image sizes of the database in memory, in transfer order.
void DatabaseImageSizes(uint32_t sizes[TABLE_IMAGE_COUNT]);

// Where image `image` starts in memory.
uint8_t* DatabaseImage(TableImage image);

// After `size` bytes of an image have been stored at DatabaseImage(image): the table's record
// count follows them (nothing for the configuration block).
void SetImageRecordCount(TableImage image, uint32_t size);

// A database as it travels to and from the box, held apart from the database in memory: the
// bytes of its five table images (a table's valid records, the configuration block whole). A
// download sends them; an upload fills them image by image and says what arrived.
struct DatabaseImages {
    std::array<std::vector<uint8_t>, TABLE_IMAGE_COUNT> bytes;
    // Upload: the box's sizes were accepted and the images began to arrive.
    bool announced = false;
    // Upload: the image arrived whole, its CRC right.
    std::array<bool, TABLE_IMAGE_COUNT> intact{};
    // Upload: every image arrived intact; `dataVersion` is then the box's data version.
    bool complete = false;
    std::string dataVersion;

    std::vector<uint8_t>& operator[](TableImage image) { return bytes[ImageIndex(image)]; }
    const std::vector<uint8_t>& operator[](TableImage image) const {
        return bytes[ImageIndex(image)];
    }
};

// The database in memory as images (what a download of it sends).
DatabaseImages ImagesInMemory();
// The images of held tables, and back (a configuration image of another size than the block
// becomes a block of zeros).
DatabaseImages ImagesOfTables(const DatabaseTables& tables);
DatabaseTables TablesOfImages(const DatabaseImages& images);

// What an upload brought, into the database in memory: each intact image's table (its record
// count with it); the current data version "0" once the images began to arrive, the box's when
// every image arrived. Images that did not arrive leave their tables as they were.
void StoreUploadedImages(const DatabaseImages& images);
