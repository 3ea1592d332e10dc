#pragma once

// Moved: the box identity record lives in the database layer now.
#include "db/StbInfo.h"
