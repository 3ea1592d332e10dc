/*
 * Registers the compiled resource once, however often this is called.
 */
#include "uibase/Resources.h"

#include <QtGlobal>

static void InitOnce() {
    Q_INIT_RESOURCE(sovrek);
}

void InitSovrekResources() {
    static const bool done = (InitOnce(), true);
    (void)done;
}
