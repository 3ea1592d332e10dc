#pragma once

// Command identifiers of the menu, toolbar and accelerators. Each QAction carries its
// identifier as data, so code and tests find actions by number.
enum CommandId : int {
    ID_MPEG_ENCODE = 163,
    ID_SET_COM_PORT = 32771,
    ID_DOWNLOAD_MAIN = 32772,
    ID_DOWNLOAD_UDB = 32773,
    ID_UPLOAD_UDB = 32774,
    ID_CONNECT = 32775,
    ID_CREATE_FDB = 32785,
    ID_DOWNLOAD_BOOT = 32793,
    ID_DOWNLOAD_CASKEY = 32800,
    ID_DOWNLOAD_NEOTION = 32812,
    ID_DOWNLOAD_PICTURE = 32814,
    ID_CHECK_DATABASE = 32850,
    ID_RESTORE_BACKUP = 32851,
    ID_VERIFY_WRITES = 32852,
    ID_OPEN_LAST_LOG = 32870,
    ID_SHOW_LOGS_FOLDER = 32871,
    ID_EXPORT_CSV = 32880,
    ID_IMPORT_CSV = 32881,
    ID_COMPARE_WITH = 32895,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FIRST = 57616,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
};
