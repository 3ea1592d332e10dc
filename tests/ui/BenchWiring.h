#pragma once

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "boxui/BenchCommands.h"

#include <QAction>

// The service bench's command on a bare frame, wired as the application wires it: the menu
// command opens the bench, whose writes follow "Verify After Writing".
inline CBenchCommands* BenchCommandsOn(CMainFrame& frame, Prompts& prompts) {
    auto* commands = new CBenchCommands(
        prompts, frame, [&frame] { return frame.Action(ID_VERIFY_WRITES)->isChecked(); });
    QObject::connect(frame.Action(ID_SERVICE_BENCH), &QAction::triggered, commands,
                     &CBenchCommands::OnServiceBench);
    return commands;
}
