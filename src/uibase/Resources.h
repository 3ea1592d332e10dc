#pragma once

// Registers the icons compiled into the application library; call before the first icon is
// loaded (a static library's resources are not registered by themselves).
void InitSovrekResources();
