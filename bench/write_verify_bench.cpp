// SPDX-License-Identifier: MIT
// Prints the wall time of a whole write with verification, from the menu command to the
// result box, against the 257 paced bytes x 15 ms that the upload must take at least.
#include <QAction>
#include <QApplication>

#include <chrono>
#include <cstdio>

#include "app/tform1.h"
#include "app/widgets/notifying_edit.h"
#include "serial/tqccom32.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;

    kavlo::test::SimProcess sim;
    if (!sim.started()) {
        std::fprintf(stderr, "kavlo01-sim did not start\n");
        return 1;
    }
    kavlo::test::SetComPorts({sim.path()});

    kavlo::test::ScriptedDialogs dialogs;
    Clock::time_point resultShown;
    dialogs.onMessage = [&](const kavlo::test::ShownMessage&) { resultShown = Clock::now(); };
    kavlo::TForm1 window(&dialogs);
    window.qCOM->SetPort(1);
    // The panels' boxes by their names, as a user's tool would find them.
    auto box = [&window](const char* name) { return window.findChild<kavlo::NotifyingEdit*>(QLatin1String(name)); };
    box("Edit_GSM1")->setText(QStringLiteral("38641123456"));
    box("Edit_pin")->setText(QStringLiteral("1234"));
    box("Edit_dostop")->setText(QStringLiteral("5678"));
    window.ClearModified();
    window.PrenospodatkovvKAVLO011->setEnabled(true);

    constexpr int kRuns = 3;
    double worst = 0;
    for (int run = 0; run < kRuns; ++run) {
        dialogs.clear();
        const Clock::time_point start = Clock::now();
        window.PrenospodatkovvKAVLO011->trigger();
        if (dialogs.messages.size() != 1 ||
            dialogs.messages[0].kind != kavlo::MessageKind::Information) {
            std::fprintf(stderr, "the write did not succeed: %s\n",
                         qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
            return 1;
        }
        const double seconds = std::chrono::duration<double>(resultShown - start).count();
        const double ratio = seconds / (257 * 0.015);
        std::printf("run %d: write and verify %.3f s, ratio to 257 x 15 ms = %.3f\n", run + 1, seconds, ratio);
        worst = std::max(worst, ratio);
    }
    std::printf("write-and-verify wall time / (257 x 15 ms) = %.3f (worst of %d; target <= 1.10)\n",
                worst, kRuns);
    return 0;
}
