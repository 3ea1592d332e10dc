#pragma once

#include "link/LinkOperation.h"

#include <functional>
#include <optional>

class CMainFrame;
class Prompts;

// The commands that talk to the box from the window. The port comes from a callback (the
// stored setting, asking when there is none, or the --port of this run).
class CLinkCommands {
  public:
    using PortSource = std::function<std::optional<LinkPort>()>;

    CLinkCommands(Prompts& prompts, CMainFrame& frame, PortSource readPort)
        : m_Prompts(prompts), m_Frame(frame), m_ReadPort(std::move(readPort)) {}

    // Every pause and time-out of the link (tests divide them).
    void SetTiming(const LinkTiming& timing) { m_Timing = timing; }

    // Connects afresh and shows the outcome in the information bar; true when connected.
    bool ConnectBox(const LinkPort& port);
    // "&Connection to STB": asks first (connecting puts the box in standby).
    void OnConnection();

  private:
    Prompts& m_Prompts;
    CMainFrame& m_Frame;
    PortSource m_ReadPort;
    LinkTiming m_Timing;
};
