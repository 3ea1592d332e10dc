#pragma once

class LinkContext;

// Sends the main image (read through ctx.mainImage) through the box's running main software:
// S with the length, the blocks after the box is ready, S with the CRC, then the stored reply.
void MainViaMainThread(LinkContext& ctx);

// Sends the main image file through the box's boot loader, whose single command bytes ask
// for the length, the data and the checksum. An image shorter than 88 bytes is refused
// before anything is sent.
void MainViaBootThread(LinkContext& ctx);

// The boot loader's commands and answers.
constexpr unsigned char BOOT_START = 0x05;
constexpr unsigned char BOOT_LENGTH = 0x03;
constexpr unsigned char BOOT_DATA = 0x04;
constexpr unsigned char BOOT_CHECKSUM = 0x05;
constexpr unsigned char BOOT_ASK_ACK = 0x06;
constexpr unsigned char BOOT_ACK = 0x01;
constexpr unsigned char BOOT_FLASHED = 0x01;
constexpr int BOOT_MIN_IMAGE = 88;
constexpr int BOOT_CHUNK = 2048;
