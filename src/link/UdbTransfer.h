#pragma once

#include "common/Message.h"

class LinkContext;
struct DatabaseImages;

// The status line of a database transfer that was given no images to send or fill.
constexpr const char* NO_DATABASE_GIVEN =
    SOVREK_TEXT("Messages", "The transfer was given no database.");

// Fetches the five table images from the box into the images the context was given
// (ctx.database); the database in memory is not touched. An image that arrives intact is kept
// and marked so; the images are complete, with the box's data version, only when every image
// arrived intact, and only then is success reported. Sizes above a table's capacity fail the
// whole transfer before anything is kept.
void UploadUdbThread(LinkContext& ctx);

// After an upload, whatever its result: what arrived is the database now (StoreUploadedImages,
// data version source 2) and the satellites' transponder index is rebuilt for it. The first
// form is the last step alone, for a database already in memory.
void AdoptUploadedDatabase(const DatabaseImages& images);
void AdoptUploadedDatabase();

// Sends the five table images the context was given (ctx.database), each after the box's
// ready reply, then waits until the box has stored them.
void DownloadUdbThread(LinkContext& ctx);
