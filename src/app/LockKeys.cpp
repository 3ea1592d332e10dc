#include "app/LockKeys.h"

#include <QGuiApplication>

#if defined(SOVREK_HAVE_X11) && QT_CONFIG(xcb)
// After every Qt header: Xlib defines macros (None, Bool, Status) that Qt's names would meet.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

int LockKeyState() {
#if defined(SOVREK_HAVE_X11) && QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return 0;
    // Indicators by name: which LED a lock uses is the keyboard map's business.
    const struct {
        const char* name;
        int bit;
    } kIndicators[] = {
        {"Caps Lock", LOCK_CAPS}, {"Num Lock", LOCK_NUM}, {"Scroll Lock", LOCK_SCROLL}};
    int state = 0;
    for (const auto& indicator : kIndicators) {
        const Atom atom = XInternAtom(display, indicator.name, True);
        Bool on = False;
        if (atom != 0 && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on)
            state |= indicator.bit;
    }
    return state;
#else
    return 0;
#endif
}
