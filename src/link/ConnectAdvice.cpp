/*
 * Composes the advice shown after a failed connect. It picks one of two texts by whether any byte
 * at all came back, and always ends with the serial ports from PresentPortsText.
 */
#include "link/ConnectAdvice.h"

#include "common/Format.h"
#include "link/PortAccess.h"

std::string ConnectFailureAdvice(const std::string& device, uint64_t bytesReceived, int tries,
                                 const std::vector<std::string>& presentPorts) {
    std::string text;
    // Zero bytes means a silent line, so the advice points at power and cable; any count above
    // zero means something answered, but never with a valid packet.
    if (bytesReceived == 0) {
        text = Format("Nothing came back on %s to %d requests.", device.c_str(), tries);
        text += "\nCheck that the box is switched on and in standby, and that the serial cable "
                "is plugged in firmly at both ends.";
    } else {
        // Bytes without a valid reply: a device at another speed, a wrong cable or noise.
        text = Format("%llu bytes came back on %s to %d requests, but no valid reply of the box.",
                      static_cast<unsigned long long>(bytesReceived), device.c_str(), tries);
        text += "\nCheck that it is the box that hangs on this port, switched on and in standby, "
                "and that the serial cable is sound and plugged in firmly.";
    }
    text += "\nThe box may hang on another port. " + PresentPortsText(presentPorts);
    return text;
}
