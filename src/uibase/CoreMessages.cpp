/*
 * Holds the English source texts that the window translates, in four lists: whole messages, column
 * headings, patterns with %1-style markers, and short names and sentences that are put into
 * patterns or shown alone. QT_TRANSLATE_NOOP only marks each literal for extraction in the
 * "Messages" context and leaves the literal itself in the array, so nothing is translated here.
 * The lists sit in an unnamed namespace and are reachable only through the four accessors at the
 * end, each of which returns a span over one static array.
 */
#include "uibase/CoreMessages.h"

#include <QtGlobal>

namespace {

// Texts of the core layers that reach the window whole: operation titles and results,
// transfer status lines, refusals, the MPEG conversion's and the transfer checks' messages.
// The window shows them through TranslateMessage (app/Translations.h); a core message made
// with a name or a number in it stays as the core wrote it.
const char* const kMessages[] = {
    QT_TRANSLATE_NOOP("Messages", "Connecting STB"),
    QT_TRANSLATE_NOOP("Messages", "Connection Error"),
    QT_TRANSLATE_NOOP("Messages", "Error! Connect with the SetTopBox."),
    QT_TRANSLATE_NOOP("Messages", "Download MainImage via Main"),
    QT_TRANSLATE_NOOP("Messages", "Upgrade"),
    QT_TRANSLATE_NOOP("Messages", "The software upgraded successfully!"),
    QT_TRANSLATE_NOOP("Messages", "The software upgrade error!"),
    QT_TRANSLATE_NOOP("Messages", "Download MainImage via Boot"),
    QT_TRANSLATE_NOOP("Messages", "Upload User Database"),
    QT_TRANSLATE_NOOP("Messages", "Transfer UDB Data"),
    QT_TRANSLATE_NOOP("Messages", "The UDB Data transfer successfully!"),
    QT_TRANSLATE_NOOP("Messages", "The UDB Data transfer error!"),
    QT_TRANSLATE_NOOP("Messages", "Download User Database"),
    QT_TRANSLATE_NOOP("Messages", "Download Cas key Image"),
    QT_TRANSLATE_NOOP("Messages", "Transfer CasKey Image"),
    QT_TRANSLATE_NOOP("Messages", "The CasKey Image transfer successfully!"),
    QT_TRANSLATE_NOOP("Messages", "The CasKey Image transfer error!"),
    QT_TRANSLATE_NOOP("Messages", "Download Neotion Image"),
    QT_TRANSLATE_NOOP("Messages", "Transfer Neotion Image"),
    QT_TRANSLATE_NOOP("Messages", "The Neotion Image transfer successfully!"),
    QT_TRANSLATE_NOOP("Messages", "The Neotion Image transfer error!"),
    QT_TRANSLATE_NOOP("Messages", "Download User Background Image"),
    QT_TRANSLATE_NOOP("Messages", "Transfer User Background Image"),
    QT_TRANSLATE_NOOP("Messages", "The User Background Image transfer successfully!"),
    QT_TRANSLATE_NOOP("Messages", "The User Background Image transfer error!"),
    QT_TRANSLATE_NOOP("Messages", "Serial Communication Device Error"),
    QT_TRANSLATE_NOOP("Messages", "Connect with Get STB Information...."),
    QT_TRANSLATE_NOOP("Messages", "Connecting ..."),
    QT_TRANSLATE_NOOP("Messages", "No image length was given."),
    QT_TRANSLATE_NOOP("Messages", "Wait for write to CAS Key Image..."),
    QT_TRANSLATE_NOOP("Messages", "The CAS key is not loaded."),
    QT_TRANSLATE_NOOP("Messages", "Wait for write to NEOTION Image..."),
    QT_TRANSLATE_NOOP("Messages", "Wait for write to User Background Image..."),
    QT_TRANSLATE_NOOP("Messages", "No main image file."),
    QT_TRANSLATE_NOOP("Messages", "Initialize Protocol......"),
    QT_TRANSLATE_NOOP("Messages", "Wait for writing Image to Flash..."),
    QT_TRANSLATE_NOOP("Messages", "Satellite Image Transfer Success!"),
    QT_TRANSLATE_NOOP("Messages", "TP Image Transfer Success!"),
    QT_TRANSLATE_NOOP("Messages", "TV CH Image Transfer Success!"),
    QT_TRANSLATE_NOOP("Messages", "Radio CH Image Transfer Success!"),
    QT_TRANSLATE_NOOP("Messages", "System Config Image Transfer Success!"),
    QT_TRANSLATE_NOOP("Messages", "Connecting..."),
    QT_TRANSLATE_NOOP("Messages", "The new order does not name every record once."),
    QT_TRANSLATE_NOOP("Messages", "There is no such list."),
    QT_TRANSLATE_NOOP("Messages", "Only channels are deleted this way."),
    QT_TRANSLATE_NOOP("Messages", "Only channels are duplicated this way."),
    QT_TRANSLATE_NOOP("Messages", "Channels go into the TV or the radio list."),
    QT_TRANSLATE_NOOP("Messages", "Choose the satellite the new transponder belongs to."),
    QT_TRANSLATE_NOOP("Messages", "The box's database could not be read, so no backup was made."),
    QT_TRANSLATE_NOOP("Messages", "The database could not be read back from the box."),
    QT_TRANSLATE_NOOP("Messages", "The file is empty."),
    QT_TRANSLATE_NOOP("Messages",
                      "Different from image file version, \n\nNeed to Sovrek of STB image file!!"),
    QT_TRANSLATE_NOOP("Messages",
                      "Differnt the STB Infomation.   \n\nPlease check to file name.    "),
    QT_TRANSLATE_NOOP("Messages", "Invalid MPG file length"),
    QT_TRANSLATE_NOOP("Messages",
                      "Fail create MPG file!!\nTiff File Format is Uncompressed and RGB!!"),
    QT_TRANSLATE_NOOP("Messages", "Create File"),
    QT_TRANSLATE_NOOP("Messages", "Error!! Cannot found file 'MENC.EXE' "),
    QT_TRANSLATE_NOOP("Messages", "Error"),
    QT_TRANSLATE_NOOP("Messages", "Fail process exit"),
    QT_TRANSLATE_NOOP("Messages", "Process still Active"),
    QT_TRANSLATE_NOOP("Messages", "Fail!! create MPG Encode file"),
    QT_TRANSLATE_NOOP("Messages", "Fail!! File Create"),
    QT_TRANSLATE_NOOP(
        "Messages",
        "Cannot download UDB data to the STB!\n\nConnected The STB LoaderVersion is different "
        "from Sovrek LoaderVersion."),
    QT_TRANSLATE_NOOP(
        "Messages",
        "Cannot download UDB data to the STB!\n\nConnected The STB Data-version is different from "
        "File Data-version."),
    QT_TRANSLATE_NOOP("Messages", "Cannot download data!\n\nNeed to New STB-Software.    "),
    QT_TRANSLATE_NOOP("Messages", "The image file is damaged: it holds no image bytes."),
    QT_TRANSLATE_NOOP("Messages", "The image file changed while it was read."),
    // The in-place editors' range warnings (code page 949's "∼" shown as Unicode).
    QT_TRANSLATE_NOOP("Messages", "Warning!!\n\nBeyond the bounds of number. (0∼29999)"),
    QT_TRANSLATE_NOOP("Messages", "Warning!!\n\nBeyond the bounds of number. (0∼6000)"),
    QT_TRANSLATE_NOOP("Messages", "Warning!!\n\nBeyond the bounds of number. (0∼63)"),
    QT_TRANSLATE_NOOP("Messages", "Warning!!\n\nBeyond the bounds of number. (0∼8191)"),
    QT_TRANSLATE_NOOP("Messages", "same"),
    QT_TRANSLATE_NOOP("Messages", "changed"),
    QT_TRANSLATE_NOOP("Messages", "moved"),
    QT_TRANSLATE_NOOP("Messages", "only in A"),
    QT_TRANSLATE_NOOP("Messages", "only in B"),
    // What a stop means for the box (link/LinkRun.h).
    QT_TRANSLATE_NOOP("Messages", "Cancelled."),
    QT_TRANSLATE_NOOP("Messages", "Cancelled: nothing was written to the box."),
    QT_TRANSLATE_NOOP("Messages",
                      "Cancelled after the write had ended: the box holds what was written."),
    QT_TRANSLATE_NOOP("Messages",
                      "Cancelled during the write: the box's software may now be incomplete. "
                      "Write the image again, through the boot loader if the box no longer "
                      "starts."),
    QT_TRANSLATE_NOOP("Messages",
                      "Cancelled during the write: the box's software may now be incomplete. "
                      "Write the image again through the boot loader."),
    QT_TRANSLATE_NOOP("Messages", "Cancelled during the write: the box may now hold only part of "
                                  "the CAS key. Write it again."),
    QT_TRANSLATE_NOOP("Messages", "Cancelled during the write: the box may now hold only part of "
                                  "the Neotion image. Write it again."),
    QT_TRANSLATE_NOOP("Messages", "Cancelled during the write: the box may now hold only part of "
                                  "the background picture. Write it again."),
    QT_TRANSLATE_NOOP("Messages", "Cancelled during the write: the box may now hold only part of "
                                  "the database. Write it again."),
};

// The lists' column headings.
const char* const kColumns[] = {
    QT_TRANSLATE_NOOP("Messages", "No"),
    QT_TRANSLATE_NOOP("Messages", "Sat Name"),
    QT_TRANSLATE_NOOP("Messages", "Sat Information"),
    QT_TRANSLATE_NOOP("Messages", "LNB Type"),
    QT_TRANSLATE_NOOP("Messages", "LNB Set"),
    QT_TRANSLATE_NOOP("Messages", "High Local"),
    QT_TRANSLATE_NOOP("Messages", "Low Local"),
    QT_TRANSLATE_NOOP("Messages", "DiSEqC"),
    QT_TRANSLATE_NOOP("Messages", "Polarity"),
    QT_TRANSLATE_NOOP("Messages", "0/12V Switch"),
    QT_TRANSLATE_NOOP("Messages", "0/22KHz Switch"),
    QT_TRANSLATE_NOOP("Messages", "Link Search"),
    QT_TRANSLATE_NOOP("Messages", "Moter Position"),
    QT_TRANSLATE_NOOP("Messages", "Moter State"),
    QT_TRANSLATE_NOOP("Messages", "TP ID"),
    QT_TRANSLATE_NOOP("Messages", "Freq"),
    QT_TRANSLATE_NOOP("Messages", "Symbol"),
    QT_TRANSLATE_NOOP("Messages", "Skew"),
    QT_TRANSLATE_NOOP("Messages", "Polar"),
    QT_TRANSLATE_NOOP("Messages", "FEC"),
    QT_TRANSLATE_NOOP("Messages", "FineTune"),
    QT_TRANSLATE_NOOP("Messages", "CH ID"),
    QT_TRANSLATE_NOOP("Messages", "Service Name"),
    QT_TRANSLATE_NOOP("Messages", "Program No"),
    QT_TRANSLATE_NOOP("Messages", "Program ID"),
    QT_TRANSLATE_NOOP("Messages", "Video PID"),
    QT_TRANSLATE_NOOP("Messages", "Audio PID"),
    QT_TRANSLATE_NOOP("Messages", "PCR PID"),
    QT_TRANSLATE_NOOP("Messages", "data PID"),
    QT_TRANSLATE_NOOP("Messages", "Subtitle PID"),
    QT_TRANSLATE_NOOP("Messages", "Free/CA Mode"),
    QT_TRANSLATE_NOOP("Messages", "Favorite"),
    QT_TRANSLATE_NOOP("Messages", "Audio Mode"),
    QT_TRANSLATE_NOOP("Messages", "Service Type"),
    QT_TRANSLATE_NOOP("Messages", "Lock"),
    QT_TRANSLATE_NOOP("Messages", "Hide CH"),
};

// Messages the core makes from a fixed pattern (its %d and %s here %1, %2, ...): found by
// their pattern and shown with the translated one, the values kept (themselves translated
// where they are one of the fixed texts). The names in the transfer's progress lines are here
// too. A pattern's English must stay the core's.
const char* const kPatterns[] = {
    QT_TRANSLATE_NOOP("Messages", "%1 Image Size [%2 Byte] : %3% Complete"),
    QT_TRANSLATE_NOOP("Messages", "Whole transfer: %1% (%2 of %3 bytes), %4"),
    QT_TRANSLATE_NOOP("Messages", "Whole transfer: %1% (%2 of %3 bytes)"),
    QT_TRANSLATE_NOOP("Messages", "%1 B/s, %2"),
    QT_TRANSLATE_NOOP("Messages", "%1 kB/s, %2"),
    // (Tried in this order: "59 min 59 s left" is no "%1 s left".)
    QT_TRANSLATE_NOOP("Messages", "%1 h %2 min left"),
    QT_TRANSLATE_NOOP("Messages", "%1 min %2 s left"),
    QT_TRANSLATE_NOOP("Messages", "%1 s left"),
    // Files that cannot be read or written (the reason is the system's, in its language, or
    // one of the fixed ones below).
    QT_TRANSLATE_NOOP("Messages",
                      "Cannot read %1: %2 bytes is more than a %3 can be (at most %4 bytes)."),
    QT_TRANSLATE_NOOP("Messages", "Cannot write '%1': it is the file '%2' being read."),
    QT_TRANSLATE_NOOP("Messages", "Cannot write '%1': not a file name."),
    QT_TRANSLATE_NOOP("Messages", "Cannot create a file in the folder of '%1': %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot open '%1': %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot read '%1': %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot write '%1': %2"),
    // Check Database's findings (their lines one by one) and the consistency check's.
    QT_TRANSLATE_NOOP("Messages", "Satellite %1 has no name."),
    QT_TRANSLATE_NOOP("Messages", "%1 channel %2 has no name."),
    QT_TRANSLATE_NOOP("Messages", "%1 channel %2 (\"%3\") has %4 %5, beyond %6."),
    QT_TRANSLATE_NOOP("Messages", "%1 channel %2 (\"%3\") repeats %4 channel %5 (\"%6\"): the "
                                  "same transponder (TP ID %7) and service ID (Program No %8)."),
    QT_TRANSLATE_NOOP("Messages", "%1 channel %2 has the same name (\"%3\") as %4 channel %5 "
                                  "on transponder TP ID %6."),
    QT_TRANSLATE_NOOP("Messages", "and %1 more."),
    // A compare's bytes that no column shows (offsets in the record).
    QT_TRANSLATE_NOOP("Messages", "other bytes %1-%2"),
    QT_TRANSLATE_NOOP("Messages", "other byte %1"),
    QT_TRANSLATE_NOOP("Messages", "Transponder slot %1 has TP ID %2; the editor expects %3."),
    QT_TRANSLATE_NOOP("Messages", "Transponder slot %1 belongs to satellite %2, which does not "
                                  "exist (%3 satellites)."),
    QT_TRANSLATE_NOOP("Messages", "Satellite %1 has more than %2 transponders; the rest are left "
                                  "out of its transponder index."),
    QT_TRANSLATE_NOOP("Messages", "%1 channel %2 has CH ID %3; the editor expects %4."),
    QT_TRANSLATE_NOOP("Messages", "%1 channel %2 (\"%3\") names transponder slot %4, beyond the "
                                  "%5 transponders."),
    QT_TRANSLATE_NOOP("Messages",
                      "%1 channel %2 (\"%3\") names transponder slot %4, which is empty."),
    // A port that cannot be used: the system's reason, the port and what to do about it.
    QT_TRANSLATE_NOOP("Messages", "%1 (%2).\n%3"),
    // Why this user cannot open a port (the reason, then the remedy) and the remedies made
    // with a name.
    QT_TRANSLATE_NOOP("Messages", "%1 does not exist. %2"),
    QT_TRANSLATE_NOOP("Messages", "No device answers behind %1. %2"),
    QT_TRANSLATE_NOOP("Messages",
                      "%1 may be read and written by its owner '%2' only (mode %3). %4"),
    QT_TRANSLATE_NOOP("Messages", "The system refuses %1 although you are in its group '%2'. %3"),
    QT_TRANSLATE_NOOP("Messages", "Your user '%1' is in group '%2', but this login session "
                                  "started before that. %3"),
    QT_TRANSLATE_NOOP("Messages", "%1 belongs to group '%2' and your user '%3' is not in it. %4"),
    QT_TRANSLATE_NOOP("Messages", "%1 is held by another program; the system does not tell which "
                                  "(it may run as another user). %2"),
    QT_TRANSLATE_NOOP("Messages", "%1 is held by %2. %3"),
    QT_TRANSLATE_NOOP("Messages", "%1 gives an input/output error: the adapter may have been "
                                  "pulled out, or no serial chip is behind this port. %2"),
    QT_TRANSLATE_NOOP("Messages", "%1 is not a terminal device. %2"),
    QT_TRANSLATE_NOOP("Messages", "Serial ports there are: %1."),
    // Why a connect failed, under its failure text.
    QT_TRANSLATE_NOOP("Messages", "Nothing came back on %1 to %2 requests."),
    QT_TRANSLATE_NOOP("Messages",
                      "%1 bytes came back on %2 to %3 requests, but no valid reply of the box."),
    QT_TRANSLATE_NOOP("Messages", "The box may hang on another port. %1"),
    QT_TRANSLATE_NOOP("Messages", "Log out and in again (or start Sovrek from 'newgrp %1')."),
    QT_TRANSLATE_NOOP("Messages",
                      "Add it with 'sudo usermod -aG %1 %2', then log out and in again."),
    QT_TRANSLATE_NOOP("Messages", "The image length %1 is more than the %2 bytes at hand."),
    QT_TRANSLATE_NOOP("Messages", "The image has %1 bytes; the boot loader needs at least %2."),
    QT_TRANSLATE_NOOP("Messages",
                      "Waiting for the box to write its flash (giving up after %1 s)..."),
    QT_TRANSLATE_NOOP("Messages", "The box did not finish writing its flash within %1 s."),
    QT_TRANSLATE_NOOP("Messages", "The box announces %1 bytes for table %2; it holds at most %3."),
    QT_TRANSLATE_NOOP("Messages", "Successful!! Create MPEG Data[%1] File.  "),
    QT_TRANSLATE_NOOP("Messages", "Error! \n\nCouldn't open source file: %1"),
    QT_TRANSLATE_NOOP("Messages", "Sorry!! \n\nTransfer Fail.\n\nPlease check to The STB "
                                  "Loader Version.\n\nNeed to Sovrek Loader Version : %1   "),
    // Import Satellites' and Export Satellites' report lines: what was matched, added, left
    // out or differs, each reason, and the remark on a transponder outside its LNB's band.
    QT_TRANSLATE_NOOP("Messages", "No satellite \"%1\" in the file."),
    QT_TRANSLATE_NOOP("Messages", "%1: left out: the position is beyond 180 degrees."),
    QT_TRANSLATE_NOOP("Messages", "%1: transponder %2 MHz %3 %4 kS/s (line %5): %6"),
    QT_TRANSLATE_NOOP("Messages", "%1: added as satellite %2 \"%3\"."),
    QT_TRANSLATE_NOOP("Messages", "%1: satellite %2 \"%3\"."),
    QT_TRANSLATE_NOOP("Messages", "%1: not added: %2"),
    QT_TRANSLATE_NOOP("Messages", "not added: %1"),
    QT_TRANSLATE_NOOP("Messages", "left out: %1."),
    QT_TRANSLATE_NOOP("Messages", "differs from TP ID %1 (%2 kS/s, FEC %3 there, %4 kS/s, FEC %5 "
                                  "here); left as it is."),
    QT_TRANSLATE_NOOP("Messages", "added, but outside its LNB's band (%1, local oscillators %2 "
                                  "MHz: %3 MHz)."),
    QT_TRANSLATE_NOOP("Messages", "added, but outside its LNB's band (%1, local oscillator %2 "
                                  "MHz: %3 MHz)."),
    QT_TRANSLATE_NOOP("Messages", "circular polarisation (%1) the box has no code for"),
    QT_TRANSLATE_NOOP("Messages", "polarization %1 is none of 0-3"),
    QT_TRANSLATE_NOOP("Messages", "modulation %1 is DVB-S2 only"),
    QT_TRANSLATE_NOOP("Messages", "modulation %1 is unknown"),
    QT_TRANSLATE_NOOP("Messages", "FEC %1 has no code in the box"),
    QT_TRANSLATE_NOOP("Messages", "the frequency is beyond 1-%1 MHz"),
    QT_TRANSLATE_NOOP("Messages", "the symbol rate is beyond 1-%1 kS/s"),
    QT_TRANSLATE_NOOP(
        "Messages", "%1: TP ID %2 (%3 MHz): left out: polarisation %4 has no code in the format."),
    QT_TRANSLATE_NOOP("Messages", "%1: TP ID %2 (%3 MHz): FEC %4 has no code in the format; "
                                  "written as auto."),
    QT_TRANSLATE_NOOP("Messages", "No room for %1 more %2: the database holds at most %3 %4, and "
                                  "has %5."),
    QT_TRANSLATE_NOOP("Messages", "Satellite %1 already has %2 transponders, the most one "
                                  "satellite can have."),
    // A port error as the command line tool writes it, and how a box's job ended without a
    // result of its own (the service bench).
    QT_TRANSLATE_NOOP("Messages", "Serial Communication Device Error: %1 (%2)."),
    QT_TRANSLATE_NOOP("Messages", "exit status %1"),
    // Why a port cannot be used without its remedy (the service bench's port list shows the
    // remedy apart); after the patterns above, which take the two together.
    QT_TRANSLATE_NOOP("Messages", "%1 does not exist."),
    QT_TRANSLATE_NOOP("Messages", "No device answers behind %1."),
    QT_TRANSLATE_NOOP("Messages", "%1 may be read and written by its owner '%2' only (mode %3)."),
    QT_TRANSLATE_NOOP("Messages", "The system refuses %1 although you are in its group '%2'."),
    QT_TRANSLATE_NOOP("Messages", "Your user '%1' is in group '%2', but this login session "
                                  "started before that."),
    QT_TRANSLATE_NOOP("Messages", "%1 belongs to group '%2' and your user '%3' is not in it."),
    QT_TRANSLATE_NOOP("Messages", "%1 is held by another program; the system does not tell which "
                                  "(it may run as another user)."),
    QT_TRANSLATE_NOOP("Messages", "%1 is held by %2."),
    QT_TRANSLATE_NOOP("Messages", "%1 gives an input/output error: the adapter may have been "
                                  "pulled out, or no serial chip is behind this port."),
    QT_TRANSLATE_NOOP("Messages", "%1 is not a terminal device."),
    QT_TRANSLATE_NOOP("Messages", "%1 cannot be opened: %2."),
};

// Despite its name, this list holds every fixed text that may stand as a value inside a kPatterns
// text, along with texts shown alone. Examples are the remedies port errors end with, the reasons
// a path is no file, and the kinds of file size limits name. Traced: in "Cannot read %1: %2 bytes
// is more than a %3 can be (at most %4 bytes).", %3 may be "database file" from here. In "No room
// for %1 more %2: the database holds at most %3 %4, and has %5.", %2 and %4 may be "satellites" or
// "transponders".
const char* const kProgressNames[] = {
    QT_TRANSLATE_NOOP("Messages", "Main"),
    QT_TRANSLATE_NOOP("Messages", "Satellite"),
    QT_TRANSLATE_NOOP("Messages", "TP"),
    QT_TRANSLATE_NOOP("Messages", "TV CH"),
    QT_TRANSLATE_NOOP("Messages", "Radio CH"),
    QT_TRANSLATE_NOOP("Messages", "System Config"),
    QT_TRANSLATE_NOOP("Messages", "CAS Key"),
    QT_TRANSLATE_NOOP("Messages", "NEOTION"),
    QT_TRANSLATE_NOOP("Messages", "User Background"),
    // The kinds of channel the findings name.
    QT_TRANSLATE_NOOP("Messages", "Radio"),
    // What to do about a port that cannot be used.
    QT_TRANSLATE_NOOP("Messages", "There is no such port on this computer: choose another one "
                                  "with Set COM Port, or plug in the USB-serial adapter."),
    QT_TRANSLATE_NOOP("Messages", "Your user may not use serial ports: add it to the 'dialout' "
                                  "group (sudo usermod -aG dialout $USER), then log in again."),
    QT_TRANSLATE_NOOP("Messages", "Another program holds this port: close it and try again."),
    QT_TRANSLATE_NOOP("Messages",
                      "The line to the box was lost: is the USB-serial adapter still plugged in?"),
    QT_TRANSLATE_NOOP("Messages", "This is not a serial port."),
    QT_TRANSLATE_NOOP("Messages", "No serial port is there now: plug in the USB-serial adapter."),
    QT_TRANSLATE_NOOP("Messages", "Check that the box is switched on and in standby, and that the "
                                  "serial cable is plugged in firmly at both ends."),
    QT_TRANSLATE_NOOP("Messages", "Check that it is the box that hangs on this port, switched on "
                                  "and in standby, and that the serial cable is sound and plugged "
                                  "in firmly."),
    QT_TRANSLATE_NOOP("Messages", "Plug in the adapter again, or choose a port that is there."),
    QT_TRANSLATE_NOOP("Messages", "Give it to the 'dialout' group with read and write for the "
                                  "group (a udev rule with GROUP=\"dialout\", MODE=\"0660\")."),
    QT_TRANSLATE_NOOP("Messages",
                      "A security module or a sandbox may keep this program from serial ports."),
    QT_TRANSLATE_NOOP("Messages", "ModemManager tries every new adapter and lets go after a few "
                                  "seconds; if it keeps the port, stop it ('sudo systemctl stop "
                                  "ModemManager')."),
    QT_TRANSLATE_NOOP("Messages", "Close that program (or end it) and try again."),
    QT_TRANSLATE_NOOP("Messages", "Close the program that uses the port (a terminal program, "
                                  "another Sovrek) and try again."),
    QT_TRANSLATE_NOOP("Messages", "Plug the adapter in again, or choose another port."),
    QT_TRANSLATE_NOOP("Messages", "Choose a serial port such as /dev/ttyUSB0."),
    QT_TRANSLATE_NOOP("Messages", "ModemManager is running: it tries every newly plugged adapter "
                                  "for a modem and holds the port for a few seconds meanwhile. If "
                                  "it keeps yours, stop it ('sudo systemctl stop ModemManager') or "
                                  "keep it off the adapter with a udev rule "
                                  "(ENV{ID_MM_DEVICE_IGNORE}=\"1\")."),
    QT_TRANSLATE_NOOP("Messages", "brltty is running: it takes some USB-serial adapters (CH340, "
                                  "CP210x) for braille displays, and their port vanishes once "
                                  "plugged in. Without a braille display, remove it ('sudo apt "
                                  "remove brltty')."),
    // Why a file is no file, and the kinds of file the size limits name.
    QT_TRANSLATE_NOOP("Messages", "it is a folder, not a file."),
    QT_TRANSLATE_NOOP("Messages", "it is a pipe, not a file."),
    QT_TRANSLATE_NOOP("Messages", "it is a character device, not a file."),
    QT_TRANSLATE_NOOP("Messages", "it is a block device, not a file."),
    QT_TRANSLATE_NOOP("Messages", "it is a socket, not a file."),
    QT_TRANSLATE_NOOP("Messages", "it is not a regular file."),
    QT_TRANSLATE_NOOP("Messages", "database file"),
    QT_TRANSLATE_NOOP("Messages", "CSV file"),
    QT_TRANSLATE_NOOP("Messages", "satellite list"),
    QT_TRANSLATE_NOOP("Messages", "main image file"),
    QT_TRANSLATE_NOOP("Messages", "CAS key file"),
    QT_TRANSLATE_NOOP("Messages", "Neotion image"),
    QT_TRANSLATE_NOOP("Messages", "The port could not be opened."),
    QT_TRANSLATE_NOOP("Messages", "Nothing was saved."),
    // The values of Import Satellites' report lines.
    QT_TRANSLATE_NOOP("Messages", "Universal"),
    QT_TRANSLATE_NOOP("Messages", "Single"),
    QT_TRANSLATE_NOOP("Messages", "Wideband"),
    QT_TRANSLATE_NOOP("Messages", "left"),
    QT_TRANSLATE_NOOP("Messages", "right"),
    QT_TRANSLATE_NOOP("Messages", "satellites"),
    QT_TRANSLATE_NOOP("Messages", "transponders"),
    QT_TRANSLATE_NOOP("Messages", "cancelled"),
    QT_TRANSLATE_NOOP("Messages", "the command was killed"),
    // What the port finder calls a port that has no product name.
    QT_TRANSLATE_NOOP("Messages", "built-in serial port"),
    QT_TRANSLATE_NOOP("Messages", "pseudo-terminal"),
};

} // namespace

// Each port reason appears twice in this list: first with a trailing marker for its remedy, later
// without it. Traced: "/dev/ttyUSB0 does not exist. Plug in the adapter again, or choose a port
// that is there." meets "%1 does not exist. %2" first. That gives %1 = "/dev/ttyUSB0" and %2 = a
// remedy listed in kProgressNames, so the remedy is translated as well.
std::span<const char* const> CorePatterns() {
    // The span views the static array itself, so it stays valid for the whole run, keeps the
    // listed order and takes its length from the array at compile time.
    return kPatterns;
}

// Values put into patterns come from here. In "TV CH Image Size [2048 Byte] : 50% Complete", read
// against "%1 Image Size [%2 Byte] : %3% Complete", %1 is "TV CH" (listed here), %2 is 2048 and %3
// is 50. The percent sign after %3 is the text's own.
std::span<const char* const> CoreProgressNames() {
    // The remedies here end in a full stop because the patterns that carry them, such as "%1 is
    // held by %2. %3", put nothing after their last marker.
    return kProgressNames;
}

// The refusal constants of prep/TransferChecks.h appear in this list verbatim, line breaks and
// trailing spaces included. The text UploadLoaderRefusal formats appears in kPatterns, with %1
// where its %s is. Traced: with the loader version filled in, that message is found by the
// pattern, and the version is kept as %1. A Qt catalog keys each entry on its exact source text,
// so changing one of these texts in only one place leaves it shown in English.
std::span<const char* const> CoreMessages() {
    // Near-twins such as "Connecting ..." and "Connecting..." are separate source texts, and each
    // needs its own entry, because a lookup of one never finds the other. Spellings such as
    // "Differnt" and "Infomation" likewise stay, being part of the key.
    return kMessages;
}

// Headings are fixed texts with no values in them, kept in their own list apart from the messages.
// They keep their spelling, "Moter Position" and "data PID" included, since that spelling is what
// each translation is found by.
std::span<const char* const> CoreColumnHeadings() {
    // Like the other accessors, this returns a view of the static array rather than a copy, so
    // adding a heading above lengthens it with no other change here.
    return kColumns;
}
