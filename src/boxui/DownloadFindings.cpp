/*
 * Before a database is written to a box, asks whether to go on despite Check Database's findings,
 * showing their count and their CP949-decoded summary. With no findings it returns true without
 * asking.
 */
#include "boxui/DownloadFindings.h"

#include "uibase/Cp949Text.h"
#include "uibase/Prompts.h"

#include <QCoreApplication>

bool ConfirmDownloadDespiteFindings(Prompts& prompts,
                                    const std::vector<DatabaseFinding>& findings) {
    if (findings.empty())
        return true;
    // The count reads "1 finding" for one and otherwise fills "%1 findings", e.g. "3 findings".
    const QString text =
        QCoreApplication::translate(
            "DownloadFindings", "Check Database has %1 for this database:\n\n%2\n\nDownload it to "
                                "the STB all the same?")
            .arg(findings.size() == 1
                     ? QCoreApplication::translate("DownloadFindings", "1 finding")
                     : QCoreApplication::translate("DownloadFindings", "%1 findings")
                           .arg(findings.size()),
                 FromCp949(FindingsSummary(findings)));
    // The last button is the one Return, Escape and closing the box choose.
    return prompts.Choose(text, QCoreApplication::translate("DownloadFindings", "Check Database"),
                          {QCoreApplication::translate("DownloadFindings", "Download anyway"),
                           QCoreApplication::translate("DownloadFindings", "Cancel")},
                          Prompts::Icon::Warning) == 0;
}
