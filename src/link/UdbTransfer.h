#pragma once

class LinkContext;

// Fetches the five table images from the box into the database in memory. A table whose
// image arrives intact is stored; the box's data version becomes the database's only when
// every image arrived intact, and only then is success reported. Sizes above a table's
// capacity fail the whole transfer before anything is stored.
void UploadUdbThread(LinkContext& ctx);

// After an upload, whatever its result: what arrived is the database now (data version
// source 2) and the satellites' transponder index is rebuilt for it.
void AdoptUploadedDatabase();

// Sends the five table images of the database in memory, each after the box's ready reply,
// then waits until the box has stored them.
void DownloadUdbThread(LinkContext& ctx);
