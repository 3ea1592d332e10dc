#pragma once

#include "db/DatabaseImage.h"
#include "link/LinkOperation.h"
#include "link/LinkRun.h"

// A database transfer of a test works on the database in memory, the way the commands use it:
// a download sends the images of the database in memory; an upload's images arrive apart and
// go into memory once the run has ended (Store), as the window's Upload adopts them.
class MemoryDatabase {
  public:
    explicit MemoryDatabase(int operation) : m_Upload(operation == LINK_UPLOAD_UDB) {
        if (operation == LINK_DOWNLOAD_UDB)
            m_Images = ImagesInMemory();
    }
    DatabaseImages* get() { return &m_Images; }
    const DatabaseImages& images() const { return m_Images; }
    // After the run: what an upload brought, into memory.
    void Store() const {
        if (m_Upload)
            StoreUploadedImages(m_Images);
    }

  private:
    bool m_Upload;
    DatabaseImages m_Images;
};

// RunLinkOperation with the database in memory given as above.
inline LinkRunResult RunWithMemoryDatabase(LinkRunOptions options, CStopFlag& stop) {
    MemoryDatabase database(options.operation);
    options.database = database.get();
    const LinkRunResult r = RunLinkOperation(options, stop);
    database.Store();
    return r;
}
