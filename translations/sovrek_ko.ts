<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>AboutDlg</name>
    <message>
        <source>About Sovrek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sovrek Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loader Version  : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release Version  : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set-top box service tool: channel database editor and serial link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>&amp;Connection to STB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect with The STB
Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Set COM Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM Port Setup
Set COM Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the list of the current tab
Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the pages the list of the current tab prints on
Print Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the list of the current tab as a PDF file
Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Download s/w via Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Program via Main
Download Program via Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download s/w via Boot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Program via Boot
Download Program via Boot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New UDB Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new document
New UDB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open UDB Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing document
Open UDB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save UDB Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the active document
Save UDB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save UDB Data &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the active document with a new name
Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Upload UDB Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload UDB data from the STB
Upload UDB Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Download UDB Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download UDB data to the STB
Download UDB Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chec&amp;k Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find inconsistent, repeated and out-of-range records
Check Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore Box Backup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a backup taken before an earlier write back to the STB
Restore Box Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Verify After Writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the database back after writing it to the STB and compare
Verify After Writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Create FDB Binary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create user data to binary(FDB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the four lists as CSV files into a folder
Export CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the cells of CSV files in a folder onto the database
Import CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Sa&amp;tellites...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the satellites and transponders of a satellites.xml the database lacks
Import Satellites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xport Satellites...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the satellites and transponders as a satellites.xml
Export Satellites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare &amp;With...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the differences between the open database and another file
Compare With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare With &amp;Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the differences between the open database and the box&apos;s
Compare With Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download &amp;Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download UserBackground Image
Download UserBackground Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;MPEG Encode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Download CAS Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dowload CAS Key to the STB
Download CAS Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Download Neotion Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Neotion Image
Download Neotion Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the guide to the technician&apos;s jobs with their steps
User Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Last Transfer Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the log of the last transfer with the box
Open Last Transfer Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Logs Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the folder that keeps the transfer logs
Show Logs Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sovrek Infomation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompareCommands</name>
    <message>
        <source>Compare With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take Selected from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take All Only-in-B from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These records of %1 are needed by the taken ones and come along:%2

Take them too?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompareDock</name>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Differences only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take All Only-in-B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fields (A -&gt; B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare with %1: %2 same, %3 changed, %4 moved, %5 only here, %6 only there</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentBase</name>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditCommands</name>
    <message>
        <source>satellite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>transponder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>radio channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>satellites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>transponders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>radio channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a record: noun and number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>records: count and noun</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dupl&amp;icate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mo&amp;ve Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move To Position...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply This &amp;Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se&amp;lect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Transponder &amp;Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By &amp;Service ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Satellite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Transponder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sort Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the rows to delete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transponder %1 is used by %2 %3.

Delete it with its channels?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These %1 transponders are used by %2 %3.

Delete them with their channels?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete with channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1 with %2 %3 and %4 %5?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the rows to move.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to position (1 - %2):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to position %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the channels to duplicate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add satellite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellites and transponders are added here; channels are duplicated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a satellite first: a transponder belongs to one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellite of the new transponder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add transponder to satellite %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort the list by a column first (click its header).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort %1 by %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>transponder frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>service ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Set %1 on %2 Rows...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit %1...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExchangeCommands</name>
    <message>
        <source>Satellite lists (*.xml)|*.xml| All files (*.*)|*.*||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
(%1 more)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported the four lists to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was imported:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import CSV: nothing to change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import CSV: %1 records changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Satellites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 satellites and %2 transponders added, %3 transponders there already, %4 differing, %5 left out.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Satellites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Written, except:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported the satellites to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Fin&amp;d :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name or service ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV and radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the find bar (Escape)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindingsDock</name>
    <message>
        <source>Findings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Findings (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkCommands</name>
    <message>
        <source>While connect the STB, we will set standby-mode the STB!    

Do you really connect?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really Download UserDatabase data to the STB?    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

The box&apos;s database is read first and kept as a backup (about %1 s more).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Afterwards it is read back and compared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Download UserDatabase the STB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the box&apos;s system configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The box&apos;s database is kept in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

Write to the box all the same, without a backup of what it holds?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write without backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UDB Data transfer error!

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verified: the box holds what was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no backup of this box (%1) in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Box Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1   %2 satellites, %3 transponders, %4 TV, %5 radio   data version %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backups of %1, newest first. The chosen one is written to the box:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really Upload UserDatabase to the STB?    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Upload UserDatabase the STB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLASH-ROM Image Files (*.hex)|*.hex|All files (*.*)|*.*||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really Download Main Image to the STB?    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Download Main Image to the STB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really Download CAS Key values to the STB?    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Download CAS Key values the STB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAS Key Image Files (*.key)|*.key|All files (*.*)|*.*||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really Download NEOTION image to the STB?    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Download NEOTION image the STB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neotion Image Files (*.bin)|*.bin||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tagged Image File Format (*.tif;*.tiff)|*.tif; *.tiff|Truevision Targa (*.tga)|*.tga||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MPEG Encode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting the picture to MPEG...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really Download user background image(720x576) to the STB?    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Download user background image the STB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkDlg</name>
    <message>
        <source>Link Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not switch the box off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The transfer log is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting Closing Connection...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListCtrlEx</name>
    <message>
        <source>Rename %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set %1 on %2 rows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListPrinter</name>
    <message>
        <source>Page %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Movie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>News</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Children</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Family</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Main Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;CAS Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Neotion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Satellite :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Favorite :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Image output bit rate :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STB Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STB Version Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>discon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S/W:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H/W:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAS Ver:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STB Info:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Ver:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files Version Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV CH:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio CH:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incomplete upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find What</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Connecting STB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error! Connect with the SetTopBox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download MainImage via Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The software upgraded successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The software upgrade error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download MainImage via Boot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload User Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer UDB Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UDB Data transfer successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UDB Data transfer error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download User Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Cas key Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer CasKey Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CasKey Image transfer successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CasKey Image transfer error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Neotion Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Neotion Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Neotion Image transfer successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Neotion Image transfer error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download User Background Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer User Background Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The User Background Image transfer successfully!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The User Background Image transfer error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Communication Device Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect with Get STB Information....</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No image length was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for write to CAS Key Image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CAS key is not loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for write to NEOTION Image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for write to User Background Image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No main image file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialize Protocol......</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for writing Image to Flash...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellite Image Transfer Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TP Image Transfer Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV CH Image Transfer Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio CH Image Transfer Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Config Image Transfer Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new order does not name every record once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no such list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only channels are deleted this way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only channels are duplicated this way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels go into the TV or the radio list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the satellite the new transponder belongs to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The box&apos;s database could not be read, so no backup was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database could not be read back from the box.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different from image file version, 

Need to Sovrek of STB image file!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Differnt the STB Infomation.   

Please check to file name.    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid MPG file length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail create MPG file!!
Tiff File Format is Uncompressed and RGB!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error!! Cannot found file &apos;MENC.EXE&apos; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail process exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process still Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail!! create MPG Encode file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail!! File Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot download UDB data to the STB!

Connected The STB LoaderVersion is different from Sovrek LoaderVersion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot download UDB data to the STB!

Connected The STB Data-version is different from File Data-version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot download data!

Need to New STB-Software.    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image file is damaged: it holds no image bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image file changed while it was read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>same</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only in A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only in B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LNB Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LNB Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DiSEqC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polarity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0/12V Switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0/22KHz Switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moter Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moter State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TP ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freq</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skew</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FEC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FineTune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video PID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio PID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCR PID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data PID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitle PID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free/CA Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide CH</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>Satellites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transponders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list could not be printed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)|*.pdf| All files (*.*)|*.*||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrote %1 (%2 pages)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetupDlg</name>
    <message>
        <source>Setup Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Serial Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find my adapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unplug the adapter and plug it in again: the port that appears is chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unplug the USB-serial adapter from the computer, then press OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug the adapter in now. Waiting for its port to appear...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No new port appeared within %1 s. Is the adapter plugged in?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SovrekApp</name>
    <message>
        <source>%1 set on %2 rows; %3 changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (incomplete upload)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STB User Database files (*.txt)|*.txt| All files (*.*)|*.*||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success!   The file &apos;%1&apos; was created.  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No findings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Database has %1 for this database:

%2

Download it to the STB all the same?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 finding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 findings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SovrekDoc</name>
    <message>
        <source>Cannot open &apos;%1&apos;.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database was not saved; the file on disk is as it was.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STB User Database files (*.UDB)|*.UDB| All files (*.*)|*.*||</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning!! 

Cannot open file because different from File format!!  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Format Error!!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SovrekView</name>
    <message>
        <source>Satllite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transponder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Pr&amp;evious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continued from the top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continued from the bottom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransferLogCommands</name>
    <message>
        <source>No program of the desktop opened %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no cache folder for transfer logs: neither XDG_CACHE_HOME nor HOME is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Last Transfer Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No transfer has been logged yet (the logs are kept in %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Logs Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkerDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
