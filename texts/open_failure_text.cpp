// SPDX-License-Identifier: MIT
#include "texts/open_failure_text.h"

#include "os/serial_devices.h"
#include "texts/shell_words.h"

namespace kavlo::texts {

// Turns an OpenFailure into a Slovenian sentence, choosing by its reason and then by which details
// were filled in. DescribePortFailure puts the COM number and device in front of that sentence,
// while DeviceExistsButFailed looks at the reason alone.
std::string DescribeOpenFailure(const OpenFailure& failure) {
    const std::string systemText = !failure.systemText.empty() ? failure.systemText : "neznana napaka";
    switch (failure.reason) {
    case OpenFailure::Reason::None:
        return {};
    case OpenFailure::Reason::NoDevice:
        // This sentence opens with the device name, so without one, or where ports are not COM
        // numbers, the general text below serves.
        if (SystemPortNaming() == PortNaming::ComNumbers && !failure.device.empty())
            return failure.device + " ne obstaja: preverite, ali je vmesnik priključen, in njegovo številko COM v "
                                    "upravitelju naprav (Vrata (COM in LPT))";
        return "naprava ne obstaja";
    case OpenFailure::Reason::Permission:
        if (failure.group.empty()) return "ni dovoljenja za dostop (" + systemText + ")";
        return "ni dovoljenja za dostop (naprava pripada skupini " + failure.group +
               "): dodajte se v skupino z ukazom sudo usermod -aG " + failure.group + " $USER in se znova prijavite";
    case OpenFailure::Reason::InUse:
        // Tested before the lock files, because in this state none of them names the program. The
        // device goes through ShellWord as it becomes an argument of fuser.
        if (failure.exclusiveOnly)
            return "vrata so v izključnem načinu (TIOCEXCL), ki ga je nastavil drug program, a nobena zaklepna "
                   "datoteka ne pove, kateri; način se konča, ko vrata zaprejo vsi programi, ki jih imajo odprta "
                   "(pove jih fuser -v " + ShellWord(failure.device) + "), ali ko vmesnik izključite in znova priključite";
        // A lock file with its process is the most exact answer, so it goes ahead of the stale
        // one.
        if (!failure.lockFile.empty())
            return "vrata uporablja drug program (zaklepna datoteka " + failure.lockFile + ", proces " +
                   std::to_string(failure.lockPid) + ")";
        // With neither kind of lock file known, the sentence can name no culprit.
        if (failure.staleLockFile.empty()) return "vrata uporablja drug program";
        // ShellWord keeps the path one argument of rm, even with a space in it.
        return "vrata so zaklenjena z datoteko " + failure.staleLockFile + " procesa " +
               std::to_string(failure.staleLockPid) + ", ki ne teče več: odstranite jo z ukazom sudo rm " +
               ShellWord(failure.staleLockFile);
    case OpenFailure::Reason::NotTerminal:
        return "ni serijska naprava";
    case OpenFailure::Reason::Other:
        return systemText;
    }
    // Reached when the reason matches no case above.
    return systemText;
}

// None and NoDevice are the reasons that give false.
bool DeviceExistsButFailed(const OpenFailure& failure) {
    return failure.reason == OpenFailure::Reason::Permission || failure.reason == OpenFailure::Reason::InUse ||
           failure.reason == OpenFailure::Reason::NotTerminal || failure.reason == OpenFailure::Reason::Other;
}

std::string DescribePortFailure(int port, const OpenFailure& failure) {
    return "COM" + std::to_string(port) + " (" + failure.device + "): " + DescribeOpenFailure(failure);
}

}  // namespace kavlo::texts
